// The script handlers registered by name: which events call which handler with what, and
// the per-frame handler inside the frame.
#include "tests/player/shell/playerInternals.h"
#include "tests/player/shell/playerTestSupport.h"

#include "tests/engine/scene/sceneGraphTestSupport.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUISkin.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace tarn;
using namespace tarn::playertest;

namespace {

typedef CRecordingScriptEngine::SCall SCall;

class ScriptHandlers : public PlayerTest
{
protected:
    void start(bool debug = false)
    {
        Player = new CPlayer(debug, false, nullptr, Factory.factories());
        Scene = Factory.Created->getSceneManager();
        Scene->registerEventReceiverAnimator(Animator);
        CPlayerInspector::setCurrentSceneManager(*Player, Scene);
        Player->setScriptHandler(EPSH_KEY_DOWN, "keyDown");
        Player->setScriptHandler(EPSH_KEY_UP, "keyUp");
        Player->setScriptHandler(EPSH_MOUSE_DOWN, "mouseDown");
        Player->setScriptHandler(EPSH_MOUSE_UP, "mouseUp");
    }

    void TearDown() override
    {
        delete Player;
        Animator->drop();
        PlayerTest::TearDown();
    }

    std::vector<SCall>& calls() { return Factory.Script->Calls; }

    CPlayer* Player = nullptr;
    scene::ISceneManager* Scene = nullptr;
    scenetest::CProbeAnimator* Animator = new scenetest::CProbeAnimator();
};

TEST_F(ScriptHandlers, KeysGoToTheHandlerAndThenToTheScene)
{
    start();
    Animator->Consumes = true;
    EXPECT_TRUE(Player->OnEvent(keyEvent(KEY_KEY_A, true)));
    EXPECT_TRUE(Player->OnEvent(keyEvent(KEY_LEFT, false)));
    const std::vector<SCall> expected = {{"keyDown", KEY_KEY_A}, {"keyUp", KEY_LEFT}};
    EXPECT_EQ(expected, calls());
    EXPECT_EQ(2, Animator->Events);

    Player->setScriptHandler(EPSH_KEY_DOWN, "");
    Player->setScriptHandler(EPSH_KEY_UP, nullptr);
    Player->OnEvent(keyEvent(KEY_KEY_A, true));
    Player->OnEvent(keyEvent(KEY_KEY_A, false));
    EXPECT_EQ(2u, calls().size());
}

TEST_F(ScriptHandlers, MouseButtonsCallOneHandlerEach)
{
    start();
    const struct
    {
        E_MOUSE_INPUT_EVENT kind;
        std::vector<SCall> calls;
    } cases[] = {
        {MOUSE_LEFT_PRESSED, {{"mouseDown", 0}}},    {MOUSE_RIGHT_PRESSED, {{"mouseDown", 1}}},
        {MOUSE_MIDDLE_PRESSED, {{"mouseDown", 2}}},  {MOUSE_LEFT_RELEASED, {{"mouseUp", 0}}},
        {MOUSE_RIGHT_RELEASED, {{"mouseUp", 1}}},    {MOUSE_MIDDLE_RELEASED, {{"mouseUp", 2}}},
        {MOUSE_MOVED, {}},                            {MOUSE_WHEEL, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        calls().clear();
        Player->OnEvent(mouseEvent(c.kind));
        EXPECT_EQ(c.calls, calls());
    }
    EXPECT_EQ(8, Animator->Events);

    // Without an up handler a release calls nothing.
    Player->setScriptHandler(EPSH_MOUSE_UP, "");
    calls().clear();
    Player->OnEvent(mouseEvent(MOUSE_LEFT_RELEASED));
    EXPECT_TRUE(calls().empty());
}

TEST_F(ScriptHandlers, EscapeInCloseOnEscapeModeReachesNoHandler)
{
    start(true);
    Player->OnEvent(keyEvent(KEY_ESCAPE, true));
    Player->OnEvent(keyEvent(KEY_ESCAPE, false));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(0, Animator->Events);
    EXPECT_TRUE(Factory.Created->Closed);
}

// With "-debug" log lines go to a console in the upper right corner that appears with the
// first line and keeps the last 31; without it they are consumed all the same.
TEST_F(ScriptHandlers, DebugConsoleKeepsTheLast31LogLines)
{
    start(true);
    gui::IGUIListBox* console = Player->getDebugConsole();
    ASSERT_NE(console, nullptr);
    // It shows the lines of the start from the start on, and the note that the player holds no
    // document, wrapped.
    EXPECT_TRUE(console->isVisible());
    ASSERT_GT(console->getItemCount(), 3u);
    EXPECT_STREQ(console->getListItem(0), L"Velquard Debug Console");
    EXPECT_EQ(core::stringw(ENGINE_START_LINE).subString(0, sizeof(ENGINE_START_LINE) - 2),
              core::stringw(console->getListItem(1)));
    EXPECT_EQ(0, core::stringw(console->getListItem(2)).find(L"This program holds no document"));
    EXPECT_EQ(console->getRelativePosition(), core::rect<s32>(240, 0, 640, 100)); // a 640 x 480 window

    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(Player->OnEvent(logEvent(("line " + std::to_string(i)).c_str())));
    EXPECT_TRUE(console->isVisible());
    ASSERT_EQ(console->getItemCount(), 31u);
    EXPECT_STREQ(console->getListItem(0), L"line 9");
    EXPECT_STREQ(console->getListItem(30), L"line 39");
    EXPECT_EQ(console->getSelected(), 30);
}

#ifndef _WIN32
// The standard output's lines written while it lives.
class CStandardOutputCapture
{
public:
    explicit CStandardOutputCapture(const std::string& path) : Path(path), Saved(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    ~CStandardOutputCapture() { restore(); }

    std::string text()
    {
        restore();
        std::ifstream file(Path);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    void restore()
    {
        if (Saved < 0)
            return;
        std::fflush(stdout);
        dup2(Saved, STDOUT_FILENO);
        close(Saved);
        Saved = -1;
    }

    std::string Path;
    int Saved;
};

// A line wider than the console is wrapped there, after the last space that fits, a word too
// long for a line after its last character that fits, and at its line breaks; each piece fits
// beside the scroll bar. Every line the console shows goes whole to the standard output, where
// the log then goes.
TEST_F(ScriptHandlers, DebugConsoleWrapsLongLinesAndWritesThemWhole)
{
    start(true);
    gui::IGUIListBox* console = Player->getDebugConsole();
    gui::IGUISkin* skin = Player->getDevice()->getGUIEnvironment()->getSkin();
    const s32 width = console->getAbsolutePosition().getWidth() - 7 - skin->getSize(gui::EGDS_SCROLLBAR_SIZE);
    std::string words;
    for (int i = 0; words.size() < 150; ++i)
        words += "word" + std::to_string(i) + " ";
    const struct
    {
        std::string Line;
        std::string Joined;
        size_t Pieces;
    } cases[] = {
        {words, words, 3},
        {std::string(100, 'x'), std::string(100, 'x'), 2},
        {"one\r\ntwo\nthree", "onetwothree", 3},
        {"last\n", "last", 1},
        {"", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        CStandardOutputCapture output(Folder.file("out.txt"));
        const u32 before = console->getItemCount();
        Player->OnEvent(logEvent(c.Line.c_str()));
        EXPECT_EQ(output.text(), c.Line + "\n");
        std::string joined;
        for (u32 i = before; i < console->getItemCount(); ++i) {
            const core::stringw piece(console->getListItem(i));
            EXPECT_LE(skin->getFont()->getDimension(piece.c_str()).Width, width) << i;
            joined += core::stringc(piece).c_str();
        }
        EXPECT_EQ(console->getItemCount() - before, c.Pieces);
        EXPECT_EQ(joined, c.Joined);
        EXPECT_EQ(console->getSelected(), static_cast<s32>(console->getItemCount()) - 1);
    }

    CStandardOutputCapture output(Folder.file("long.txt"));
    Player->printToDebugConsole(std::wstring(3000, L'y').c_str());
    EXPECT_EQ(output.text().size(), 3001u);
    EXPECT_EQ(console->getItemCount(), 31u) << "the last 31 pieces";
}
#endif

TEST_F(ScriptHandlers, WithoutDebugThereIsNoConsoleAndLogLinesAreConsumed)
{
    start(false);
    EXPECT_EQ(Player->getDebugConsole(), nullptr);
    EXPECT_TRUE(Player->OnEvent(logEvent("dropped")));
}

TEST_F(ScriptHandlers, FrameHandlerRunsInsideEachFrame)
{
    start();
    Player->setScriptHandler(EPSH_FRAME, "onFrame");
    std::vector<bool> inFrame;
    Factory.Script->OnCall = [this, &inFrame](const c8*) { inFrame.push_back(Player->isInFrameHandler()); };
    CTestPlayerDevice* device = Factory.Created;
    device->Driver->Frames.clear();
    device->TurnsLeft = 40;
    Player->run();

    EXPECT_EQ(device->Driver->Frames.size(), calls().size());
    EXPECT_EQ(std::vector<bool>(calls().size(), true), inFrame);
    EXPECT_FALSE(Player->isInFrameHandler());
    EXPECT_EQ((SCall{"onFrame", -1}), calls().at(0));
}

TEST_F(ScriptHandlers, InactiveWindowCallsNoHandler)
{
    start();
    Player->setScriptHandler(EPSH_FRAME, "onFrame");
    Factory.Created->Active = false;
    Factory.Created->TurnsLeft = 3;
    Player->run();
    EXPECT_TRUE(calls().empty());
}

// A handler that registers another one while it runs must not pull the name from under
// the call in progress.
TEST_F(ScriptHandlers, HandlerMayReplaceItselfWhileItRuns)
{
    start();
    std::string seen;
    Factory.Script->OnCall = [this, &seen](const c8* name) {
        Player->setScriptHandler(EPSH_KEY_DOWN, "a handler name far longer than the first one was");
        seen = name;
    };
    Player->OnEvent(keyEvent(KEY_KEY_A, true));
    EXPECT_EQ("keyDown", seen);
    Player->OnEvent(keyEvent(KEY_KEY_A, true));
    EXPECT_EQ("a handler name far longer than the first one was", seen);
}

// A file that cannot be opened is named with the system's reason on the standard error and on
// the debug console.
TEST_F(PlayerTest, ScriptFileRunsOnceWhenItHasText)
{
    const struct
    {
        const char* name;
        const char* path;
        std::vector<std::string> executed;
        // The reason of a file that cannot be opened: an errno value.
        int refusal;
        bool warned;
    } cases[] = {
        {"a script", "script.js", {"var shown = 1;"}, 0, false},
        {"an empty file replaces nothing", "empty.js", {}, 0, false},
        {"a missing file", "missing.js", {}, ENOENT, true},
#ifndef _WIN32
        {"a folder", "folder", {}, EISDIR, true},
#endif
        {"no script file", nullptr, {}, 0, false},
    };
    Folder.write("script.js", "var shown = 1;");
    Folder.write("empty.js", "");
    std::filesystem::create_directory(Folder.file("folder"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.path ? Folder.file(c.path) : "";
        const std::string warning
            = c.warned ? "Warning: could not open script file " + path + ": " + std::strerror(c.refusal) : "";
        testing::internal::CaptureStderr();
        CPlayer player(true, false, c.path ? path.c_str() : nullptr, Factory.factories());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.executed, Factory.Script->Executed);
        EXPECT_EQ(ENGINE_START_LINE + NO_DOCUMENT_LINE + (c.warned ? warning + "\n" : ""), errors);
        ASSERT_NE(nullptr, player.getDebugConsole());
        EXPECT_EQ(c.warned, consoleShows(player, warning));
    }
}

TEST_F(PlayerTest, PlayerRunsOnTheScriptEngine)
{
    const std::string script = Folder.write("script.js", "function onFrame() {}\nthrow 'fails on purpose';");
    SPlayerFactories factories = Factory.factories();
    factories.CreateScriptEngine = SPlayerFactories().CreateScriptEngine;
    CPlayer player(false, false, script.c_str(), factories);
    player.setScriptHandler(EPSH_FRAME, "onFrame");
    player.setScriptHandler(EPSH_KEY_DOWN, "notDefined");
    player.OnEvent(keyEvent(KEY_KEY_A, true));
    Factory.Created->TurnsLeft = 3;
    player.run();
    EXPECT_FALSE(Factory.Created->Driver->Frames.empty());
}

} // namespace
