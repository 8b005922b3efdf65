// A published player run as a process of its own under SDL's offscreen driver, through real
// frames: its document's first-frame trigger sets a variable and runs a script action, the
// script file's frame handler counts frames and ends the program, which exits with 0; with
// "-debug" its output shows a frame handler's stops as on Windows. One that cannot run says
// why and exits with 1.
#include "tests/player/document/sceneDocumentBytes.h"
#include "player/tools/demoDocument.h"
#include "tests/player/tools/loopCounts.h"
#include "tests/player/tools/publishedProcess.h"
#include "tests/player/tools/quadMesh.h"
#include "tests/player/tools/sceneDocument.h"
#include "tests/player/tools/stoppedHandler.h"

#include "player/actions/CVQActionExecuteJavaScript.h"
#include "player/actions/CVQActionHandler.h"
#include "player/actions/CVQActionSetOrChangeAVariable.h"
#include "player/actions/CVQActionStoreLoadVariable.h"
#include "player/behaviours/CQueltActionTrigger.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/registry.h"
#include "player/shell/SPlayerCommandLine.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/document/heldRegistryLock.h"
#include "tests/player/document/scopedRegistry.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/buildPaths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarn;
using namespace tarn::playertest;

namespace {

// The engine's first log line.
const char ENGINE_VERSION_LINE[] = "Tarnwick Engine version ";

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The 54 bytes that begin a bitmap of side x side pixels of the bits given, its pixels after a
// palette of the size given, with the compression and the size of the pixels given.
std::vector<uint8_t> bitmapHeader(u32 side, u8 bits, u32 paletteBytes, u32 compression, u32 pixelBytes)
{
    std::vector<uint8_t> bytes(54, 0);
    const auto put32 = [&bytes](std::size_t at, u32 value) {
        for (std::size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + paletteBytes + pixelBytes);
    put32(10, 54 + paletteBytes);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    bytes[26] = 1;
    bytes[28] = bits;
    put32(30, compression);
    put32(34, pixelBytes);
    return bytes;
}

// Only a player that never ends waits this long: it is then killed.
const int PATIENCE_MS = 120000;
const int POLL_MS = 20;

struct SProcessEnd
{
    bool Ended;
    int ExitCode; // -1 when a signal ended the process
    std::string Errors;
};

// Starts the program headless, its standard error into the folder's "errors.txt"; -1 when it
// does not start.
pid_t startHeadless(const std::string& program, const std::vector<std::string>& arguments, const TempFolder& folder,
                    const std::vector<std::string>& extraEnvironment = {})
{
    return spawnHeadless(program, arguments, folder.file("errors.txt"), extraEnvironment);
}

// Waits for the child to end; one that does not is killed.
SProcessEnd waitForEnd(pid_t child, const TempFolder& folder, int patienceMs = PATIENCE_MS)
{
    int status = 0;
    bool ended = false;
    for (int waited = 0; !ended && waited < patienceMs; waited += POLL_MS) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended)
            usleep(POLL_MS * 1000);
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    return {ended, WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.read("errors.txt")};
}

SProcessEnd runHeadless(const std::string& program, const std::vector<std::string>& arguments,
                        const TempFolder& folder)
{
    const pid_t child = startHeadless(program, arguments, folder);
    if (child < 0)
        return {false, -1, "could not start " + program};
    return waitForEnd(child, folder);
}

// Whether the signal waits for the process, from /proc/PID/status: for the process as a whole
// or for its main thread.
bool isPending(pid_t process, int signal)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    bool pending = false;
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 7, "ShdPnd:") == 0 || line.compare(0, 7, "SigPnd:") == 0)
            pending = pending || ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) != 0;
    return pending;
}

// Until the process has taken the signal that was sent to it: its handler has run.
bool waitUntilTaken(pid_t process, int signal)
{
    for (int waited = 0; isPending(process, signal); waited += 1) {
        if (waited >= PATIENCE_MS)
            return false;
        usleep(1000);
    }
    return true;
}

// While it lives, this process adopts the processes that its children's ending leaves
// without a parent, so that it learns how they end.
class CAdoptingOrphans
{
public:
    CAdoptingOrphans() : Adopts(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) {}
    ~CAdoptingOrphans()
    {
        if (Adopts)
            prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    CAdoptingOrphans(const CAdoptingOrphans&) = delete;
    CAdoptingOrphans& operator=(const CAdoptingOrphans&) = delete;

    const bool Adopts;
};

// Reaps the process once it has ended, unless its first parent did.
void reapAdopted(pid_t process)
{
    for (int waited = 0; waited < PATIENCE_MS; waited += POLL_MS) {
        const pid_t reaped = waitpid(process, nullptr, WNOHANG);
        if (reaped == process || (reaped < 0 && errno == ECHILD))
            return;
        usleep(POLL_MS * 1000);
    }
}

class HeadlessPublishedPlayer : public SceneDocumentTest
{
protected:
    HeadlessPublishedPlayer() : SceneDocumentTest(video::SColor(0xFF203040)) {}

    // A camera whose first-frame trigger runs the actions.
    void addFirstFrameActions(std::initializer_list<IVQAction*> actions)
    {
        CQueltCameraSceneNode* camera = addCamera(1, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
        auto* trigger = static_cast<scene::CQueltActionTrigger*>(
            createBehaviorAnimator(scene::EBT_ON_FIRST_FRAME, Manager, nullptr, nullptr));
        IVQActionHandler* list = actiontest::makeActionList(actions);
        trigger->setAction(list);
        list->drop();
        camera->addAnimator(trigger);
        trigger->drop();
    }

    static IVQAction* setVariable(const char* name, const char* value)
    {
        CVQActionSetOrChangeAVariable* set = new CVQActionSetOrChangeAVariable();
        set->Terms.VariableName = name;
        set->Terms.Choice = EVO_SET;
        set->Terms.Value = value;
        return set;
    }

    static IVQAction* runScript(const std::string& text)
    {
        CVQActionExecuteJavaScript* script = new CVQActionExecuteJavaScript();
        script->Script = text.c_str();
        return script;
    }

    // A camera whose first-frame trigger sets "fired" to 7 and writes the trigger file.
    std::string writeTriggeredDocument()
    {
        addFirstFrameActions(
            {setVariable("fired", "7"), runScript("vqbWriteFileContent('" + Folder.file("trigger.txt") + "', 'fired');")});
        return writeDocument("Headless", "headless.qelt");
    }

    // A camera whose first-frame trigger runs a script that asks for a gigabyte, one that
    // writes "spinning.txt" and then many that allocate without end, each until the time
    // limit stops it: together far longer than a test waits.
    std::string writeEndlessScriptsDocument()
    {
        CQueltCameraSceneNode* camera = addCamera(1, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
        auto* trigger = static_cast<scene::CQueltActionTrigger*>(
            createBehaviorAnimator(scene::EBT_ON_FIRST_FRAME, Manager, nullptr, nullptr));
        CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
        std::vector<std::string> scripts = {"'x'.repeat(2 ** 30 - 8).indexOf('y');",
                                            "vqbWriteFileContent('" + Folder.file("spinning.txt") + "', 'spinning');"};
        for (int i = 0; i < 60; ++i)
            scripts.push_back("/* " + std::to_string(i) + " */ for (var kept = [];;) {\n"
                              "  kept.push(new ArrayBuffer(4096));\n"
                              "  if (kept.length > 1000) kept.shift();\n"
                              "}");
        for (const std::string& text : scripts) {
            CVQActionExecuteJavaScript* script = new CVQActionExecuteJavaScript();
            script->Script = text.c_str();
            list->addAction(script);
            script->drop();
        }
        trigger->setAction(list);
        list->drop();
        camera->addAnimator(trigger);
        trigger->drop();
        return writeDocument("Endless", "endless.qelt");
    }

    // A camera whose timer adds one to the variable "count", stores it and writes it into the
    // file "count", every 100 ms; with a quad named "quad" when asked.
    std::string writeCountingDocument(bool withQuad = false)
    {
        if (withQuad)
            addMesh(quad(core::vector3df(-1, -1, 0), core::vector3df(-1, 1, 0), core::vector3df(1, 1, 0),
                         core::vector3df(1, -1, 0), video::SColor(0xFFFF0000)))
                ->setName("quad");
        CQueltCameraSceneNode* camera = addCamera(1, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
        auto* timer = static_cast<scene::CQueltAnimatorTimer*>(
            createBehaviorAnimator(scene::EBT_TIMER, Manager, nullptr, nullptr));
        timer->setInterval(100);
        CVQActionSetOrChangeAVariable* add = new CVQActionSetOrChangeAVariable();
        add->Terms.VariableName = "count";
        add->Terms.Choice = EVO_ADD;
        add->Terms.Value = "1";
        CVQActionStoreLoadVariable* store = new CVQActionStoreLoadVariable();
        store->VariableName = "count";
        store->Load = false;
        CVQActionExecuteJavaScript* script = new CVQActionExecuteJavaScript();
        script->Script
            = ("vqbWriteFileContent('" + Folder.file("count") + "', '' + vqbGetVelquardVariable('count'));").c_str();
        IVQActionHandler* list = actiontest::makeActionList({add, store, script});
        timer->setAction(list);
        list->drop();
        camera->addAnimator(timer);
        timer->drop();
        return writeDocument("Counting", "counting.qelt");
    }

    // A camera whose first-frame trigger sets "kept" to 5, stores it and then runs the script,
    // which holds the script's thread.
    std::string writeStoreThenBlockDocument(const std::string& script)
    {
        CVQActionStoreLoadVariable* store = new CVQActionStoreLoadVariable();
        store->VariableName = "kept";
        store->Load = false;
        addFirstFrameActions({setVariable("kept", "5"), store, runScript(script)});
        return writeDocument("Blocking", "blocking.qelt");
    }

    // 1,082 bytes that declare 8192 x 8192 pixels of 8 bits, run-length coded: a palette, then
    // the code that ends the picture. Its texture takes seconds and hundreds of megabytes.
    std::string writeLargeDeclaredBitmap()
    {
        std::vector<uint8_t> bytes = bitmapHeader(8192, 8, 1024, 1, 4);
        bytes.resize(54 + 1024 + 4);
        bytes[54 + 1024 + 1] = 1;
        return Folder.write("large.bmp", bytes);
    }

    // A quad whose texture the document names by the path given, and a camera.
    std::string writeTexturedQuadDocument(const std::string& texturePath)
    {
        video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
        video::ITexture* texture = Driver->addTexture(texturePath.c_str(), image);
        image->drop();
        addMesh(quad(core::vector3df(-1, -1, 0), core::vector3df(-1, 1, 0), core::vector3df(1, 1, 0),
                     core::vector3df(1, -1, 0), video::SColor(0xFFFF0000)))
            ->setMaterialTexture(0, texture);
        addCamera(1, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
        return writeDocument("Textured", "textured.qelt");
    }

    // The player ended with 0 and the registry holds the count it wrote last, or one more (a
    // store whose script the end stopped).
    void expectLastCountStored(const SProcessEnd& end)
    {
        EXPECT_EQ(0, end.ExitCode) << end.Errors;
        c8 stored[16] = {};
        EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "count", stored, sizeof(stored) - 1));
        const int written = std::atoi(Folder.read("count").c_str());
        EXPECT_TRUE(std::atoi(stored) == written || std::atoi(stored) == written + 1)
            << "stored " << stored << ", written " << written;
    }

    // Once the file named has been written and the document has counted three more, asks the
    // player to end and checks that it ended with 0 and its stores.
    void endThreeCountsAfter(pid_t player, const char* written)
    {
        for (int waited = 0; Folder.read(written).empty() && waited < PATIENCE_MS; waited += POLL_MS)
            usleep(POLL_MS * 1000);
        const int countThen = std::atoi(Folder.read("count").c_str());
        for (int waited = 0; std::atoi(Folder.read("count").c_str()) < countThen + 3 && waited < PATIENCE_MS;
             waited += POLL_MS)
            usleep(POLL_MS * 1000);
        kill(player, SIGTERM);
        expectLastCountStored(waitForEnd(player, Folder));
    }

    // The published counting document, once it has counted to three; -1 when it did not start.
    pid_t startCounting(const std::string& program)
    {
        std::remove(Folder.file("count").c_str());
        const pid_t player = startHeadless(program, {"-windowed"}, Folder);
        for (int waited = 0; player > 0 && std::atoi(Folder.read("count").c_str()) < 3 && waited < PATIENCE_MS;
             waited += POLL_MS)
            usleep(POLL_MS * 1000);
        return player;
    }

    // Counts frames and, at the fifth, writes what it saw and ends the program.
    std::string writeFrameScript()
    {
        return Folder.write("frames.js",
                            "var frames = 0;\n"
                            "function onFrame() {\n"
                            "  frames = frames + 1;\n"
                            "  if (frames == 5) {\n"
                            "    vqbWriteFileContent('" + Folder.file("result.txt") + "',\n"
                            "      'frames ' + frames + ', fired ' + vqbGetVelquardVariable('fired'));\n"
                            "    vqbEndProgram();\n"
                            "  }\n"
                            "}\n"
                            "vqbRegisterOnFrameEvent('onFrame');\n");
    }
};

TEST_F(HeadlessPublishedPlayer, DrawsFramesFiresTheTriggerRunsTheScriptAndExitsWithZero)
{
    const std::string program = publishDocument(writeTriggeredDocument());
    const std::string script = "-script:" + writeFrameScript();
    for (const char* mode : {"-windowed", "-debug"}) {
        SCOPED_TRACE(mode);
        std::remove(Folder.file("trigger.txt").c_str());
        std::remove(Folder.file("result.txt").c_str());
        const SProcessEnd end = runHeadless(program, {mode, script}, Folder);
        ASSERT_TRUE(end.Ended) << "the player idled without drawing";
        EXPECT_EQ(0, end.ExitCode) << end.Errors;
        EXPECT_EQ("fired", Folder.read("trigger.txt"));
        EXPECT_EQ("frames 5, fired 7", Folder.read("result.txt"));
    }
}

// A frame handler stopped at the scripts' memory and then for its time: "-debug" shows each
// stop in one line, as on Windows, and the player plays on until it is asked to end.
TEST_F(HeadlessPublishedPlayer, ItsDebugOutputShowsAHandlerStoppedForItsMemoryAndForItsTime)
{
    addCamera(1, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
    const std::string program = publishDocument(writeDocument("Stops", "stops.qelt"));
    const std::string script = "-script:" + Folder.write("stops.js", STOPPED_HANDLER_SCRIPT);
    const int output = ::open(Folder.file("output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(output, 0);
    const pid_t player = spawnHeadless(program, {"-windowed", "-debug", script}, Folder.file("errors.txt"), {},
                                       nullptr, output);
    ::close(output);
    ASSERT_GT(player, 0);
    for (int waited = 0; Folder.read("output.txt").find(STOPPED_HANDLER_LINES.back()) == std::string::npos &&
                         waited < PATIENCE_MS;
         waited += POLL_MS)
        usleep(POLL_MS * 1000);
    kill(player, SIGTERM);
    const SProcessEnd end = waitForEnd(player, Folder);
    EXPECT_EQ(0, end.ExitCode) << end.Errors;
    EXPECT_EQ(STOPPED_HANDLER_LINES, stopLinesOf(Folder.read("output.txt"))) << Folder.read("output.txt");
}

// A program whose file is replaced or removed while it starts plays its own document: it
// reads the file it runs from, not the file its name now leads to. Stopped at once after its
// start, it has read nothing yet when its name moves on.
TEST_F(HeadlessPublishedPlayer, PlaysItsDocumentWhenItsFileIsReplacedWhileItStarts)
{
    const std::string program = publishDocument(writeTriggeredDocument());
    const std::string script = "-script:" + writeFrameScript();
    const struct
    {
        const char* Name;
        std::function<void()> Change;
    } changes[] = {
        {"replaced by the bare player",
         [&] {
             std::filesystem::copy_file(RUNVALE_PROGRAM, program + ".new");
             std::filesystem::rename(program + ".new", program);
         }},
        {"removed", [&] { std::filesystem::remove(program); }},
    };
    for (const auto& change : changes) {
        for (bool slowed : {false, true}) {
            SCOPED_TRACE(std::string(change.Name) + (slowed ? ", its start slowed" : ""));
            publishDocument(writeTriggeredDocument());
            std::remove(Folder.file("result.txt").c_str());
            const pid_t player = startHeadless(program, {"-windowed", script}, Folder);
            ASSERT_GT(player, 0);
            if (slowed)
                kill(player, SIGSTOP);
            change.Change();
            if (slowed)
                kill(player, SIGCONT);
            const SProcessEnd end = waitForEnd(player, Folder);
            ASSERT_TRUE(end.Ended);
            EXPECT_EQ(0, end.ExitCode) << end.Errors;
            EXPECT_EQ("frames 5, fired 7", Folder.read("result.txt")) << end.Errors;
        }
    }
}

// Asked to end while its scripts run, the player stops them and ends as usual, with 0; a
// generous wait, since it ends within seconds even on a busy machine.
TEST_F(HeadlessPublishedPlayer, EndsPromptlyWhileItsScriptsAllocateWithoutEnd)
{
    const std::string program = publishDocument(writeEndlessScriptsDocument());
    const pid_t player = startHeadless(program, {"-windowed"}, Folder);
    ASSERT_GT(player, 0);
    for (int waited = 0; Folder.read("spinning.txt") != "spinning" && waited < PATIENCE_MS; waited += POLL_MS)
        usleep(POLL_MS * 1000);
    kill(player, SIGTERM);
    const SProcessEnd end = waitForEnd(player, Folder, 60000);
    EXPECT_TRUE(end.Ended) << "still running a minute after the request";
    EXPECT_EQ(0, end.ExitCode) << end.Errors;
    EXPECT_EQ("spinning", Folder.read("spinning.txt"));
}

// A regular expression whose backtracking, or whose 6 MB pattern, passes the scripts' memory
// stops its run only: the document goes on counting and storing, and ends with 0 and its stores.
TEST_F(HeadlessPublishedPlayer, ARegularExpressionPastTheScriptsMemoryLosesNoStore)
{
    const std::string program = publishDocument(writeCountingDocument());
    const char* const statements[] = {"/^(?:a|aa)*c$/.test('a'.repeat(3000000));",
                                      "new RegExp('(?:a|b)'.repeat(850000));"};
    for (const char* statement : statements) {
        const CScopedRegistry registry;
        Folder.write("count", "");
        Folder.write("matching", "");
        const std::string written = "  vqbWriteFileContent('" + Folder.file("matching") + "', 'matching');\n  "
                                    + statement + "\n  vqbWriteFileContent('" + Folder.file("matched")
                                    + "', 'matched');\n";
        const std::string script = "-script:" + Folder.write("match.js", "var frames = 0;\n"
                                                                         "function onFrame() {\n"
                                                                         "  if (++frames != 3) return;\n"
                                                                         + written + "}\n"
                                                                         "vqbRegisterOnFrameEvent('onFrame');\n");
        const pid_t player = startHeadless(program, {"-windowed", script}, Folder);
        ASSERT_GT(player, 0);
        endThreeCountsAfter(player, "matching");
        EXPECT_EQ("matching", Folder.read("matching")) << statement;
        EXPECT_EQ("", Folder.read("matched")) << statement;
    }
}

// Promises made in the document's script and in a frame handler run their jobs within their
// run, also rejections that nobody handles: the document goes on counting and storing, and ends
// with 0 and its stores.
TEST_F(HeadlessPublishedPlayer, PromisesInItsScriptAndAFrameHandlerLoseNoStore)
{
    const CScopedRegistry registry;
    const std::string program = publishDocument(writeCountingDocument());
    const std::string script = "-script:" + Folder.write("promises.js",
                                                         "var frames = 0;\n"
                                                         "async function onFrame() {\n"
                                                         "  await Promise.resolve();\n"
                                                         "  if (++frames != 3) return;\n"
                                                         "  var all = await Promise.all([1, Promise.resolve(2)]);\n"
                                                         "  vqbWriteFileContent('" + Folder.file("awaited")
                                                             + "', 'awaited ' + all);\n"
                                                         "  Promise.reject(new Error('nobody handles this'));\n"
                                                         "}\n"
                                                         "Promise.resolve().then();\n"
                                                         "vqbRegisterOnFrameEvent('onFrame');\n");
    const pid_t player = startHeadless(program, {"-windowed", script}, Folder);
    ASSERT_GT(player, 0);
    endThreeCountsAfter(player, "awaited");
    EXPECT_EQ("awaited 1,2", Folder.read("awaited"));
}

// Asked to end, the player writes the stores that wait: the registry then holds the count
// last stored, whenever the request came. (Stores are written at most about once a second, so
// the last of ten a second mostly waits for the end.) The request also stops the scripts: a
// frame that ran after it stored one more than its script could write.
TEST_F(HeadlessPublishedPlayer, AnEndRequestWritesTheStoresThatWait)
{
    const CScopedRegistry registry;
    const std::string program = publishDocument(writeCountingDocument());
    const pid_t player = startHeadless(program, {"-windowed"}, Folder);
    ASSERT_GT(player, 0);
    for (int waited = 0; std::atoi(Folder.read("count").c_str()) < 3 && waited < PATIENCE_MS; waited += POLL_MS)
        usleep(POLL_MS * 1000);
    kill(player, SIGTERM);
    expectLastCountStored(waitForEnd(player, Folder));
}

// Another writer that holds the registry's lock for ever delays the end a bounded time only: the
// player ends with 0 and names the stores it could not write and why. A holder that lets go in
// time loses nothing.
TEST_F(HeadlessPublishedPlayer, AnEndRequestWhileAnotherWriterHoldsTheLock)
{
    const CScopedRegistry registry;
    const std::string lock = registry.Folder.file("tarnwick/registry.lock");
    std::filesystem::create_directories(registry.Folder.file("tarnwick"));
    const std::string program = publishDocument(writeCountingDocument());
    for (const bool letsGo : {false, true}) {
        SCOPED_TRACE(letsGo ? "the holder lets go" : "the holder keeps it");
        CHeldRegistryLock holder(lock);
        ASSERT_TRUE(holder.isHeld());
        const pid_t player = startCounting(program);
        ASSERT_GT(player, 0);
        kill(player, SIGTERM);
        if (letsGo) {
            usleep(200 * 1000);
            holder.release();
        }
        const SProcessEnd end = waitForEnd(player, Folder, 60000);
        EXPECT_TRUE(end.Ended) << "still running a minute after the request";
        EXPECT_EQ(0, end.ExitCode) << end.Errors;
        const std::string refusal = "Variable not stored, " + lock + " stayed locked by another writer: count\n";
        c8 stored[16] = {};
        if (letsGo) {
            EXPECT_EQ(std::string::npos, end.Errors.find("not stored")) << end.Errors;
            EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "count", stored, sizeof(stored) - 1));
            const int written = std::atoi(Folder.read("count").c_str());
            EXPECT_TRUE(std::atoi(stored) == written || std::atoi(stored) == written + 1)
                << "stored " << stored << ", written " << written;
        } else {
            EXPECT_NE(std::string::npos, end.Errors.find(refusal)) << end.Errors;
        }
    }
}

// A hundred plays of a long streamed sound under a small limit on descriptors, while the
// document stores a variable every 100 ms: the sounds keep at most their share of the
// descriptors, so every store reaches the registry, and the script's own file writes and its
// commands work on.
TEST_F(HeadlessPublishedPlayer, AHundredStreamedPlaysUnderASmallDescriptorLimitLoseNoStore)
{
    const CScopedRegistry registry;
    // 8,000 frames a second: more than a minute.
    const std::string sound = Folder.write("long.wav", wavrel_test::wavFile(1, 8000, 16, std::string(1 << 20, '\0')));
    const std::string script = Folder.write(
        "plays.js", "var plays = 0, refused = 0;\n"
                    "function onFrame() {\n"
                    "  if (plays + refused < 100) {\n"
                    "    try { vqbPlaySound('" + sound + "'); plays++; } catch (e) { refused++; }\n"
                    "  } else if (vqbGetVelquardVariable('count') >= 20) {\n"
                    "    system('echo ran > " + Folder.file("system.txt") + "');\n"
                    "    vqbWriteFileContent('" + Folder.file("plays.txt") + "', plays + ' ' + refused);\n"
                    "    vqbEndProgram();\n"
                    "  }\n"
                    "}\n"
                    "vqbRegisterOnFrameEvent('onFrame');\n");
    const pid_t player = spawnHeadless("/bin/sh",
                                       {"-c", "ulimit -n 64 && exec \"$0\" \"$@\"", publishDocument(writeCountingDocument()),
                                        "-windowed", "-script:" + script},
                                       Folder.file("errors.txt"));
    ASSERT_GT(player, 0);
    const SProcessEnd end = waitForEnd(player, Folder);
    EXPECT_EQ(0, end.ExitCode) << end.Errors;
    EXPECT_EQ(std::string::npos, end.Errors.find("not stored")) << end.Errors;
    c8 stored[16] = {};
    EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "count", stored, sizeof(stored) - 1));
    const int written = std::atoi(Folder.read("count").c_str());
    EXPECT_GE(written, 20);
    EXPECT_TRUE(std::atoi(stored) == written || std::atoi(stored) == written + 1)
        << "stored " << stored << ", written " << written;
    EXPECT_EQ("ran\n", Folder.read("system.txt"));
    int plays = 0, refused = 0;
    EXPECT_EQ(2, std::sscanf(Folder.read("plays.txt").c_str(), "%d %d", &plays, &refused));
    EXPECT_GT(plays, 0);
    EXPECT_GT(refused, 0) << "the sounds' share is smaller than a hundred files";
}

// A native that holds the script's thread when the end request comes: a write into a pipe
// nobody reads, which the request interrupts, or the decoding of a picture that declares a huge
// size, which it cannot interrupt and which takes seconds, so that the process ends at once
// after the grace. Either way the stores that wait are written and the player exits with 0.
TEST_F(HeadlessPublishedPlayer, TheEndAtOnceWritesTheStoresThatWaitAndExitsWithZero)
{
    const CScopedRegistry registry;
    const std::string pipe = Folder.file("pipe");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const auto pipeFilled = [reader] {
        int waiting = 0;
        ioctl(reader, FIONREAD, &waiting);
        return waiting >= 65536;
    };
    const struct
    {
        const char* Native;
        std::string Script;
        std::function<bool()> Blocks;
    } cases[] = {
        {"a write into a full pipe", "vqbWriteFileContent('" + pipe + "', 'x'.repeat(1 << 20));", pipeFilled},
        {"a long decode",
         "vqbWriteFileContent('" + Folder.file("decoding") + "', 'yes'); vqbLoadTexture('" + writeLargeDeclaredBitmap()
             + "');",
         [this] { return Folder.read("decoding") == "yes"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Native);
        std::filesystem::remove_all(registry.Folder.file("tarnwick"));
        // Only this case's camera: the last one's native would hold the script first.
        Manager->getRootSceneNode()->removeAll();
        const pid_t player = startHeadless(publishDocument(writeStoreThenBlockDocument(c.Script)), {"-windowed"}, Folder);
        ASSERT_GT(player, 0);
        bool blocks = false;
        for (int waited = 0; !(blocks = c.Blocks()) && waited < PATIENCE_MS; waited += POLL_MS)
            usleep(POLL_MS * 1000);
        kill(player, SIGTERM);
        const SProcessEnd end = waitForEnd(player, Folder, 60000);
        EXPECT_TRUE(blocks) << "the script never reached the native";
        EXPECT_TRUE(end.Ended) << "still running a minute after the request";
        EXPECT_EQ(0, end.ExitCode) << end.Errors;
        c8 stored[16] = {};
        EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "kept", stored, sizeof(stored) - 1)) << end.Errors;
        EXPECT_STREQ("5", stored);
    }
    close(reader);
}

// A registry file that never answers (a fifo, as a hung network folder) delays the end a few
// seconds only: the player ends with 0 and names the stores it could not write. Requests that
// come together (taken as the stopped player goes on) are one. A second request, made a second
// after the first was taken while the end waits, ends it at once, also with 0, before it names
// them; a round in which this process came too late to ask while the end waits is tried again.
TEST_F(HeadlessPublishedPlayer, AnEndRequestWhileTheRegistryDoesNotAnswer)
{
    const CScopedRegistry registry;
    const std::string file = registry.Folder.file("tarnwick/registry");
    std::filesystem::create_directories(registry.Folder.file("tarnwick"));
    ASSERT_EQ(0, mkfifo(file.c_str(), 0600));
    const std::string program = publishDocument(writeCountingDocument());
    const std::string naming = "Variable not stored, " + file + " does not answer: count\n";
    const auto isNamed = [this, &naming] { return Folder.read("errors.txt").find(naming) != std::string::npos; };
    const struct
    {
        const char* Name;
        std::function<bool(pid_t)> Ask; // false when the round came too late
        bool Named;
    } cases[] = {
        {"asked once", [](pid_t player) { return kill(player, SIGTERM) == 0; }, true},
        {"asked twice together",
         [](pid_t player) {
             kill(player, SIGSTOP);
             kill(player, SIGTERM);
             kill(player, SIGINT);
             return kill(player, SIGCONT) == 0;
         },
         true},
        {"asked again a second later",
         [&isNamed](pid_t player) {
             kill(player, SIGTERM);
             const bool taken = waitUntilTaken(player, SIGTERM);
             usleep(1000 * 1000);
             const bool held = taken && !isNamed();
             kill(player, SIGINT);
             return held;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bool asked = false;
        for (int round = 0; round < 3 && !asked; ++round) {
            const pid_t player = startCounting(program);
            ASSERT_GT(player, 0);
            asked = c.Ask(player);
            const SProcessEnd end = waitForEnd(player, Folder, 60000);
            EXPECT_TRUE(end.Ended) << "still running a minute after the request";
            EXPECT_EQ(0, end.ExitCode) << end.Errors;
            EXPECT_TRUE(!asked || c.Named == isNamed()) << end.Errors;
        }
        EXPECT_TRUE(asked) << "every round came too late";
    }
}

// A request that comes while the player ends ends it at once, also with 0.
TEST_F(HeadlessPublishedPlayer, RepeatedRequestsEndThePlayerWithZero)
{
    const CScopedRegistry registry;
    const pid_t player = startCounting(publishDocument(writeCountingDocument()));
    ASSERT_GT(player, 0);
    int status = 0;
    bool ended = false;
    for (int waited = 0; !ended && waited < PATIENCE_MS; waited += 2) {
        kill(player, SIGINT);
        usleep(2000);
        ended = waitpid(player, &status, WNOHANG) == player;
    }
    if (!ended) {
        kill(player, SIGKILL);
        waitpid(player, &status, 0);
    }
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << Folder.read("errors.txt");
}

// Closing a terminal window: the system hangs up the terminal's interactive shell, which hangs
// up its job and ends, and then the system hangs up the job again. The player ends as after one
// hang-up, with 0 and the last count stored, whenever the terminal closes. The job is a shell
// that runs the player and writes its exit code, taking its own hang-ups only after the
// player's end; this process adopts it once the interactive shell is gone.
TEST_F(HeadlessPublishedPlayer, ClosingTheTerminalOfItsShellWritesTheStores)
{
    const CScopedRegistry registry;
    const std::string program = publishDocument(writeCountingDocument());
    const CAdoptingOrphans adopting;
    ASSERT_TRUE(adopting.Adopts);
    std::vector<std::string> settings = headlessEnvironment();
    settings.push_back("HISTFILE=" + Folder.file("history"));
    std::vector<char*> environment = pointersTo(settings);
    std::vector<std::string> arguments = {"/bin/bash", "--norc", "--noprofile", "-i"};
    std::vector<char*> argv = pointersTo(arguments);
    const std::string jobFile = Folder.file("job");
    const std::string codeFile = Folder.file("code");
    const std::string command = "sh -c 'echo $$ > " + jobFile + "; trap : HUP; " + program + " -windowed; echo $? > "
                                + codeFile + ".tmp; mv " + codeFile + ".tmp " + codeFile + "' 2> "
                                + Folder.file("errors.txt") + "\n";
    std::random_device seed;
    std::uniform_int_distribution<int> moment(0, 99);
    for (int round = 0; round < 3; ++round) {
        const int delayMs = moment(seed);
        SCOPED_TRACE("closed " + std::to_string(delayMs) + " ms after the third count");
        for (const std::string& file : {jobFile, codeFile, Folder.file("count")})
            std::remove(file.c_str());
        int master = -1;
        const pid_t shell = forkpty(&master, nullptr, nullptr, nullptr);
        if (shell == 0) {
            execve(argv[0], argv.data(), environment.data());
            _exit(127);
        }
        ASSERT_GT(shell, 0);
        EXPECT_EQ(static_cast<ssize_t>(command.size()), write(master, command.data(), command.size()));
        for (int waited = 0; std::atoi(Folder.read("count").c_str()) < 3 && waited < PATIENCE_MS; waited += POLL_MS)
            usleep(POLL_MS * 1000);
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        const pid_t job = std::atoi(Folder.read("job").c_str());
        close(master);
        EXPECT_TRUE(waitForEnd(shell, Folder).Ended) << "the shell outlived its terminal";
        ASSERT_GT(job, 0) << "the player did not start";
        bool told = false;
        for (int waited = 0; !(told = !Folder.read("code").empty()) && waited < PATIENCE_MS; waited += POLL_MS)
            usleep(POLL_MS * 1000);
        if (!told)
            kill(-job, SIGKILL);
        reapAdopted(job);
        expectLastCountStored({told, told ? std::atoi(Folder.read("code").c_str()) : -1, Folder.read("errors.txt")});
    }
}

// Under a file-size limit smaller than the registry, every write of the stores fails instead of
// ending the player: the end names the store with the system's error, the registry keeps its
// values and no temporary file stays behind.
TEST_F(HeadlessPublishedPlayer, AFileSizeLimitRefusesTheStoresWithoutEndingThePlayer)
{
    const CScopedRegistry registry;
    const std::string large(300000, 'v');
    ASSERT_TRUE(morvik::writeRegistryString(PLAYER_REGISTRY_KEY, "large", large.c_str()));
    const std::string program = publishDocument(writeCountingDocument());
    rlimit unlimited = {};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    rlimit limited = unlimited;
    limited.rlim_cur = 100000;
    // The player takes the limit as it starts; this process writes nothing meanwhile.
    setrlimit(RLIMIT_FSIZE, &limited);
    const pid_t player = startCounting(program);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    ASSERT_GT(player, 0);
    kill(player, SIGTERM);
    const SProcessEnd end = waitForEnd(player, Folder, 60000);
    EXPECT_EQ(0, end.ExitCode) << end.Errors;
    const std::string file = registry.Folder.file("tarnwick/registry");
    const std::string refusal = "Variable not stored, " + file + ": " + std::strerror(EFBIG) + ": count\n";
    EXPECT_NE(std::string::npos, end.Errors.find(refusal)) << end.Errors;
    std::vector<c8> kept(large.size() + 1, 0);
    EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "large", kept.data(), static_cast<u32>(large.size())));
    EXPECT_EQ(large, kept.data());
    for (const auto& entry : std::filesystem::directory_iterator(registry.Folder.file("tarnwick")))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp")) << entry.path();
}

// Without a home folder (HOME=/nonexistent/home, as a system user has, and no XDG_CONFIG_HOME)
// the player makes no folder: its stores are refused with one line that says why, and it plays
// and ends with 0.
TEST_F(HeadlessPublishedPlayer, WithoutAHomeFolderTheStoresAreRefusedAndThePlayerPlays)
{
    const bool nonexistentExisted = std::filesystem::exists("/nonexistent");
    const std::string program = publishDocument(writeCountingDocument());
    pid_t player = -1;
    {
        const ScopedEnvironment home("HOME", "/nonexistent/home");
        const ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
        player = startCounting(program);
    }
    ASSERT_GT(player, 0);
    const int counted = std::atoi(Folder.read("count").c_str());
    for (int waited = 0; std::atoi(Folder.read("count").c_str()) < counted + 3 && waited < PATIENCE_MS;
         waited += POLL_MS)
        usleep(POLL_MS * 1000);
    kill(player, SIGTERM);
    const SProcessEnd end = waitForEnd(player, Folder);
    EXPECT_EQ(0, end.ExitCode) << end.Errors;
    EXPECT_GE(std::atoi(Folder.read("count").c_str()), counted + 3) << "it played on";
    EXPECT_EQ(1u, countOf(end.Errors, "not stored")) << end.Errors;
    EXPECT_NE(std::string::npos,
              end.Errors.find("Variable not stored, the home folder /nonexistent/home does not exist: count\n"))
        << end.Errors;
    EXPECT_EQ(nonexistentExisted, std::filesystem::exists("/nonexistent"));
}

// Frames of 20,000 copies of a quad take long: a request that comes while one is drawn ends the
// player all the same, with 0 and the last count stored, whether or not the frame ends first.
TEST_F(HeadlessPublishedPlayer, AnEndRequestDuringLongFramesWritesTheStores)
{
    const CScopedRegistry registry;
    const std::string program = publishDocument(writeCountingDocument(true));
    const std::string script = Folder.write(
        "copies.js", "var quad = vqbGetSceneNodeFromName('quad');\n"
                     "for (var i = 0; i < 20000; ++i) vqbCloneSceneNode(quad);\n"
                     "vqbWriteFileContent('" + Folder.file("copied") + "', 'yes');\n");
    std::remove(Folder.file("count").c_str());
    const pid_t player = startHeadless(program, {"-windowed", "-script:" + script}, Folder);
    ASSERT_GT(player, 0);
    for (int waited = 0; (Folder.read("copied") != "yes" || std::atoi(Folder.read("count").c_str()) < 1)
                         && waited < PATIENCE_MS;
         waited += POLL_MS)
        usleep(POLL_MS * 1000);
    kill(player, SIGTERM);
    const SProcessEnd end = waitForEnd(player, Folder, 60000);
    EXPECT_TRUE(end.Ended) << "still running a minute after the request";
    EXPECT_EQ(0, end.ExitCode) << end.Errors;
    c8 stored[16] = {};
    EXPECT_TRUE(morvik::readRegistryString(PLAYER_REGISTRY_KEY, "count", stored, sizeof(stored) - 1)) << end.Errors;
    EXPECT_GE(std::atoi(stored), std::atoi(Folder.read("count").c_str()));
}

TEST_F(HeadlessPublishedPlayer, ProgramThatCannotRunSaysWhyAndExitsWithOne)
{
    const std::string scene = writeTriggeredDocument();
    const std::string damaged = Folder.write("damaged.qelt", "qelt but not a document");
    const struct
    {
        std::string Document;
        s32 Width, Height;
        std::string Errors;
        // The lines of its start, the engine's first, come before the reason.
        bool Opened;
    } cases[] = {
        {damaged, 160, 120, "The document is damaged: it is not a scene document.\n", true},
        {scene, 0, 0,
         "The player could not open its window with any video driver.\n"
         "Window size 0 x 0 refused: each side must be 1 to 16384 pixels.\n",
         false},
        {scene, 100000, 100000,
         "The player could not open its window with any video driver.\n"
         "Window size 100000 x 100000 refused: each side must be 1 to 16384 pixels.\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Errors);
        SPublishRequest request;
        request.PlayerPath = RUNVALE_PROGRAM;
        request.DocumentPath = c.Document;
        request.OutputPath = Folder.file("runvale-refused");
        request.Settings = makeDefaultPublishSettings();
        request.Settings.DriverType = video::DRIVER_OPENGL;
        request.Settings.WindowWidth = c.Width;
        request.Settings.WindowHeight = c.Height;
        std::string error;
        ASSERT_TRUE(publishPlayer(request, error)) << error;
        const SProcessEnd end = runHeadless(request.OutputPath, {"-windowed"}, Folder);
        ASSERT_TRUE(end.Ended);
        EXPECT_EQ(1, end.ExitCode);
        const std::size_t reasonAt = end.Errors.size() - std::min(end.Errors.size(), c.Errors.size());
        EXPECT_EQ(c.Errors, end.Errors.substr(reasonAt));
        EXPECT_EQ(c.Opened ? 0 : std::string::npos, end.Errors.find(ENGINE_VERSION_LINE)) << end.Errors;
    }
}

// A player with nothing that moves (no record, or a record cut off, so no document) sleeps
// while it shows its still window: it draws no frame and every turn of its loop sleeps. It says
// once that it holds no document and how to publish one, and names each argument it ignores.
TEST_F(HeadlessPublishedPlayer, PlayerWithNothingToDrawSleeps)
{
    const std::string cutOff = publishDocument(writeTriggeredDocument());
    std::filesystem::resize_file(cutOff, std::filesystem::file_size(cutOff) - 100);
    const std::string countsPath = Folder.file("loop.txt");
    const std::vector<std::string> ignored = {"--debug", "--script=foo.js"};
    for (const std::string& program : {std::string(RUNVALE_PROGRAM), cutOff}) {
        SCOPED_TRACE(program);
        std::remove(countsPath.c_str());
        const pid_t player = startHeadless(program, {"-windowed", ignored[0], ignored[1]}, Folder,
                                           {std::string(LOOP_COUNTS_VARIABLE) + "=" + countsPath});
        ASSERT_GT(player, 0);
        SLoopCounts first;
        SLoopCounts last;
        const bool slept = measureIdleSpan(countsPath, first, last);
        kill(player, SIGTERM);
        const SProcessEnd end = waitForEnd(player, Folder);
        EXPECT_EQ(0, end.ExitCode) << end.Errors;
        ASSERT_TRUE(slept) << "the player did not sleep " << IDLE_SLEEPS_MEASURED << " times";
        expectSleptBetween(first, last);
        EXPECT_EQ(1u, countOf(end.Errors, "This program holds no document (or its end was cut short), so its window "
                                          "stays empty: publish a document into a copy of runvale with "
                                          "runvale_publish (runvale_publish --help lists its options).\n"))
            << end.Errors;
        for (const std::string& argument : ignored)
            EXPECT_EQ(1u, countOf(end.Errors, describeIgnoredArgument(argument) + "\n")) << end.Errors;
    }
}

// A document damaged inside a scene plays, and the player says so; the publisher's check
// refuses it with the player's words for the damage.
TEST_F(HeadlessPublishedPlayer, ThePublisherRefusesWhatThePlayerReportsAsDamaged)
{
    const doctest::SSceneDamage damaged = doctest::sceneDamagedDocument();
    const std::vector<char> bytes(damaged.Document.begin(), damaged.Document.end());
    SPublishRequest request;
    request.PlayerPath = RUNVALE_PROGRAM;
    request.DocumentPath = Folder.write("damaged.qelt", std::string(bytes.begin(), bytes.end()));
    request.OutputPath = Folder.file("runvale-damaged");
    request.Settings = makeDefaultPublishSettings();
    request.Settings.DriverType = video::DRIVER_OPENGL;
    std::string error;
    ASSERT_TRUE(publishPlayer(request, error)) << error;
    const pid_t player = startHeadless(request.OutputPath, {"-windowed"}, Folder);
    ASSERT_GT(player, 0);
    const std::string report = "The document is damaged: " + damaged.Damage + ".\n";
    for (int waited = 0; Folder.read("errors.txt").find(report) == std::string::npos && waited < PATIENCE_MS;
         waited += POLL_MS)
        usleep(POLL_MS * 1000);
    kill(player, SIGTERM);
    const SProcessEnd end = waitForEnd(player, Folder);
    EXPECT_EQ(0, end.ExitCode) << "it played";
    EXPECT_NE(std::string::npos, end.Errors.find(report)) << end.Errors;

    EXPECT_FALSE(checkDocument(bytes, "the document", error));
    EXPECT_EQ("the document is damaged: " + damaged.Damage, error);
}

TEST_F(HeadlessPublishedPlayer, NullDriverSaysItDrawsNothing)
{
    const std::string program = publishDocument(writeTriggeredDocument(), 160, 120, video::DRIVER_NULL);
    const pid_t player = startHeadless(program, {}, Folder);
    ASSERT_GT(player, 0);
    const std::string note = "The null driver (0) draws nothing: this program shows no window.\n";
    for (int waited = 0; Folder.read("errors.txt").find(note) == std::string::npos && waited < PATIENCE_MS;
         waited += POLL_MS)
        usleep(POLL_MS * 1000);
    kill(player, SIGTERM);
    const SProcessEnd end = waitForEnd(player, Folder);
    EXPECT_EQ(0, end.ExitCode);
    EXPECT_EQ(0u, end.Errors.find(ENGINE_VERSION_LINE)) << end.Errors;
    EXPECT_EQ(1u, countOf(end.Errors, note)) << end.Errors;
}

// The lines logged while the player starts, before its console exists, reach the terminal at
// once and the console once it is there: among them the engine's first and the one naming a
// font bitmap that the temporary folder cannot take.
TEST_F(HeadlessPublishedPlayer, TheLinesOfItsStartReachTheTerminalAndTheConsole)
{
    const std::string document = Folder.file("demo.qelt");
    std::string error;
    ASSERT_TRUE(writeDemoDocument(document, SDemoDocumentOptions(), error)) << error;
    const std::string program = publishDocument(document);
    const int output = ::open(Folder.file("output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(output, 0);
    const pid_t player = spawnHeadless(program, {"-windowed", "-debug"}, Folder.file("errors.txt"),
                                       {"TMPDIR=/nonexistent"}, nullptr, output);
    ::close(output);
    ASSERT_GT(player, 0);
    const std::string fontLine = "Could not write the font bitmap /nonexistent/";
    for (int waited = 0; Folder.read("output.txt").find(fontLine) == std::string::npos && waited < PATIENCE_MS;
         waited += POLL_MS)
        usleep(POLL_MS * 1000);
    kill(player, SIGTERM);
    const SProcessEnd end = waitForEnd(player, Folder);
    EXPECT_EQ(0, end.ExitCode);
    const std::string console = Folder.read("output.txt");
    for (const std::string& line : {std::string(ENGINE_VERSION_LINE), fontLine}) {
        EXPECT_EQ(1u, countOf(end.Errors, line)) << end.Errors;
        EXPECT_EQ(1u, countOf(console, line)) << console;
    }
}

// A texture that the document names and that is no regular file does not hold the frame: a
// FIFO that nobody writes (its open would wait), one whose writer gives a bitmap's header and
// then a byte of its pixels every half second (its reads would), a device. It is refused at once
// with the loader's line, the frames go on, and the player ends with 0 when asked to.
TEST_F(HeadlessPublishedPlayer, ATextureThatIsNoRegularFileIsRefusedAndTheFramesGoOn)
{
    const std::string unwritten = Folder.file("unwritten.bmp");
    ASSERT_EQ(0, mkfifo(unwritten.c_str(), 0600));
    const std::string trickling = Folder.file("trickling.bmp");
    ASSERT_EQ(0, mkfifo(trickling.c_str(), 0600));
    const int feed = open(trickling.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(feed, 0);
    std::atomic<bool> feeding{true};
    const std::vector<uint8_t> header = bitmapHeader(64, 24, 0, 0, 64 * 64 * 3);
    ASSERT_EQ(54, write(feed, header.data(), header.size()));
    std::thread feeder([&] {
        for (; feeding; usleep(500 * 1000))
            if (write(feed, "\xFF", 1) != 1)
                return;
    });
    const std::string frames = Folder.write(
        "frames.js", "var frames = 0;\n"
                     "function onFrame() {\n"
                     "  if (++frames == 5) vqbWriteFileContent('" + Folder.file("frames.txt") + "', 'five');\n"
                     "}\n"
                     "vqbRegisterOnFrameEvent('onFrame');\n");
    for (const std::string& texture : {trickling, unwritten, std::string("/dev/zero")}) {
        SCOPED_TRACE(texture);
        Manager->getRootSceneNode()->removeAll();
        std::remove(Folder.file("frames.txt").c_str());
        const pid_t player = startHeadless(publishDocument(writeTexturedQuadDocument(texture)),
                                           {"-windowed", "-script:" + frames}, Folder);
        ASSERT_GT(player, 0);
        for (int waited = 0; Folder.read("frames.txt") != "five" && waited < PATIENCE_MS; waited += POLL_MS)
            usleep(POLL_MS * 1000);
        kill(player, SIGTERM);
        const SProcessEnd end = waitForEnd(player, Folder);
        EXPECT_EQ("five", Folder.read("frames.txt")) << "the texture held the frame";
        EXPECT_EQ(0, end.ExitCode) << end.Errors;
        EXPECT_NE(std::string::npos, end.Errors.find("Could not open file of texture")) << end.Errors;
    }
    feeding = false;
    feeder.join();
    close(feed);
}

// The publisher checks a document as the player loads it, and as the player it opens only
// regular files: a texture that is a FIFO that nobody writes, a device or a socket is refused
// at once with its name and exit code 1, and nothing is written. The run is bounded, so that a
// wait fails the test instead of holding it.
TEST_F(HeadlessPublishedPlayer, ThePublisherRefusesATextureThatIsNoRegularFileAtOnce)
{
    const std::string fifo = Folder.file("fifo.bmp");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const std::string socketPath = Folder.file("socket.bmp");
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(0, bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)));
    const std::string output = Folder.file("published");
    for (const std::string& texture : {fifo, std::string("/dev/zero"), socketPath}) {
        SCOPED_TRACE(texture);
        Manager->getRootSceneNode()->removeAll();
        const std::string document = writeTexturedQuadDocument(texture);
        const std::string line = std::string("timeout 120 ") + RUNVALE_PUBLISH_PROGRAM + " " + RUNVALE_PROGRAM + " '"
            + output + "' --document '" + document + "' 2> '" + Folder.file("errors.txt") + "'";
        const int status = std::system(line.c_str());
        EXPECT_EQ(1, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_EQ("runvale_publish: the document " + document + " names " + texture + ": it is not a regular file\n",
                  Folder.read("errors.txt"));
        EXPECT_FALSE(std::filesystem::exists(output));
    }
    close(listening);
}

} // namespace
