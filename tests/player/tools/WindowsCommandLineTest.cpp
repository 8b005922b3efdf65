// runvale_demo.exe, runvale_publish.exe and runvale.exe as a Windows user starts them: with
// folder and file names, options and texts in Latin and CJK letters, each program reads its
// wide command line as UTF-8 and opens every file by its wide name; runvale.exe shows its
// usage in a message box where it has no standard output, and its notes reach the standard
// error while it runs; with "-debug" its output shows a frame handler's stops as on Linux. Its
// script's guards hold as on Linux: a window closed while a handler loops, while a command runs
// or while a native writes into a pipe that nobody reads ends the player, and a command runs
// without a window, its output on the player's, and the frames go on once it has ended.
#include "engine/core/tarnWindows.h"

#include "engine/core/tarnString.h"
#include "engine/video/EDriverTypes.h"
#include "player/script/createScriptEngine.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/publishPlayer.h"
#include "tests/game/TempFolder.h"
#include "tests/player/tools/stillDocument.h"
#include "tests/player/tools/stoppedHandler.h"
#include "tests/player/tools/windowsProcess.h"
#include "tests/support/buildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::playertest;

namespace {

namespace fs = std::filesystem;

// Names in UTF-8: Latin letters with a space, CJK letters.
const char* const NAMES[] = {"caf\xC3\xA9 cr\xC3\xA8me", "\xE6\xBC\x94\xE7\xA4\xBA"};

// A loading text beyond any ANSI code page: Latin letters, the euro sign, CJK letters.
const char LOADING_TEXT[] = "T\xC3\xA9l\xC3\xA9" "chargement \xE2\x82\xAC \xE6\xBC\x94\xE7\xA4\xBA";

std::wstring wide(const std::string& text)
{
    return fs::u8path(text).native();
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SWindowSearch
{
    DWORD ProcessId;
    const wchar_t* ClassName;
    HWND Found;
};

BOOL CALLBACK checkWindow(HWND window, LPARAM data)
{
    SWindowSearch* search = reinterpret_cast<SWindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner != search->ProcessId || !IsWindowVisible(window)
        || (search->ClassName && std::wcscmp(className, search->ClassName) != 0))
        return TRUE;
    search->Found = window;
    return FALSE;
}

// A visible top-level window of the process and the class ("#32770" for a message box; null
// for any), or null.
HWND findWindow(DWORD processId, const wchar_t* className)
{
    SWindowSearch search = {processId, className, nullptr};
    EnumWindows(checkWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// A program started with the arguments, each quoted, on its wide command line; with standard
// handles, its output and errors go to files of its own in the folder (an earlier program may
// still hold its files while it ends) and its input comes from the handle given, if any, else
// it has none at all. Ended by force if the test leaves it running.
class CStartedProgram : private CWindowsProcess
{
public:
    CStartedProgram(const std::string& program, const std::vector<std::string>& arguments, const fs::path& folder,
                    bool withStandardHandles = true, HANDLE input = nullptr)
        : OutputFile(folder / ("output" + std::to_string(++ProgramsStarted) + ".txt")),
          ErrorFile(folder / ("errors" + std::to_string(ProgramsStarted) + ".txt"))
    {
        std::wstring commandLine = L"\"" + wide(program) + L"\"";
        for (const std::string& argument : arguments)
            commandLine += L" \"" + wide(argument) + L"\"";
        SECURITY_ATTRIBUTES inherited = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        if (withStandardHandles) {
            startup.hStdOutput = CreateFileW(OutputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            startup.hStdError = CreateFileW(ErrorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        Started = CreateProcessW(wide(program).c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                 nullptr, &startup, &Process)
            != FALSE;
        for (HANDLE handle : {startup.hStdOutput, startup.hStdError})
            if (handle)
                CloseHandle(handle);
    }

    HWND window() const { return findWindow(Process.dwProcessId, nullptr); }

    // The exit code, or -1 when it does not end within the time.
    long waitForExit(DWORD patienceMs = DEADLINE_MS) const
    {
        DWORD code = 0;
        if (!Started || WaitForSingleObject(Process.hProcess, patienceMs) != WAIT_OBJECT_0
            || !GetExitCodeProcess(Process.hProcess, &code))
            return -1;
        return static_cast<long>(code);
    }

    // Its visible top-level window of the class ("#32770" for a message box; null for any),
    // waited for; null when none comes.
    HWND waitForWindow(const wchar_t* className) const
    {
        HWND found = nullptr;
        for (DWORD waited = 0; Started && !found && waited < DEADLINE_MS; waited += POLL_MS) {
            found = findWindow(Process.dwProcessId, className);
            if (!found)
                Sleep(POLL_MS);
        }
        return found;
    }

    // Waits until the standard error, or output, holds the text; false when it never does.
    bool waitForErrors(const std::string& text) const { return waitForText(ErrorFile, text); }
    bool waitForOutput(const std::string& text) const { return waitForText(OutputFile, text); }

    std::string output() const { return readFile(OutputFile); }
    std::string errors() const { return readFile(ErrorFile); }

private:
    static bool waitForText(const fs::path& file, const std::string& text)
    {
        for (DWORD waited = 0; waited < DEADLINE_MS; waited += POLL_MS, Sleep(POLL_MS))
            if (readFile(file).find(text) != std::string::npos)
                return true;
        return false;
    }

    // Numbers the files of the programs a test program starts.
    static inline unsigned ProgramsStarted = 0;
    fs::path OutputFile;
    fs::path ErrorFile;
};

// A program started with this test as its debugger, without arguments: the debugger output
// it writes is collected while the test handles its debug events.
class CDebuggedProgram : private CWindowsProcess
{
public:
    explicit CDebuggedProgram(const std::string& program)
    {
        std::wstring commandLine = L"\"" + wide(program) + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        Started = CreateProcessW(wide(program).c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                                 DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &startup, &Process)
            != FALSE;
    }

    // A program left running goes on without its debugger, to be ended by force.
    ~CDebuggedProgram()
    {
        if (Started && !Ended)
            DebugActiveProcessStop(Process.dwProcessId);
    }

    CDebuggedProgram(const CDebuggedProgram&) = delete;
    CDebuggedProgram& operator=(const CDebuggedProgram&) = delete;

    // Handles its debug events until its debugger output holds the text; false when it never
    // does.
    bool waitForOutput(const std::string& text)
    {
        for (DWORD waited = 0; Started && !Ended && waited < DEADLINE_MS; waited += POLL_MS)
            if (Output.find(text) != std::string::npos || !handleEvent())
                break;
        return Output.find(text) != std::string::npos;
    }

    // Closes its window as the user would and handles its debug events until it ends: its exit
    // code, or -1 when it has no window or does not end within the time.
    long closeWindow()
    {
        const HWND window = findWindow(Process.dwProcessId, nullptr);
        if (!window)
            return -1;
        PostMessageW(window, WM_CLOSE, 0, 0);
        for (DWORD waited = 0; Started && !Ended && waited < DEADLINE_MS; waited += POLL_MS)
            if (!handleEvent())
                break;
        return Ended ? static_cast<long>(ExitCode) : -1;
    }

    const std::string& output() const { return Output; }

private:
    // Waits at most POLL_MS for a debug event, handles it and lets the program go on; false
    // when waiting failed other than for the time.
    bool handleEvent()
    {
        DEBUG_EVENT event;
        if (!WaitForDebugEvent(&event, POLL_MS))
            return GetLastError() == ERROR_SEM_TIMEOUT;
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseHandle(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            readDebugString(event.u.DebugString);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The program's own handlers take every exception but the loader's breakpoint.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                answer = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            Ended = true;
            ExitCode = event.u.ExitProcess.dwExitCode;
            break;
        default:
            break;
        }
        return ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer) != FALSE;
    }

    void readDebugString(const OUTPUT_DEBUG_STRING_INFO& info)
    {
        if (info.fUnicode)
            return;
        std::string text(info.nDebugStringLength, '\0');
        SIZE_T read = 0;
        if (ReadProcessMemory(Process.hProcess, info.lpDebugStringData, &text[0], text.size(), &read))
            Output.append(text.c_str());
    }

    std::string Output;
    bool Ended = false;
    DWORD ExitCode = 0;
};

struct SProgramRun
{
    long ExitCode;
    std::string Output;
    std::string Errors;
};

SProgramRun runToEnd(const std::string& program, const std::vector<std::string>& arguments, const fs::path& folder)
{
    const CStartedProgram started(program, arguments, folder);
    const long exitCode = started.waitForExit();
    return {exitCode, started.output(), started.errors()};
}

// A folder of the name in the scratch folder, as a UTF-8 path with a trailing separator.
std::string makeFolder(const TempFolder& scratch, const char* name)
{
    const fs::path folder = scratch.path() / fs::u8path(name);
    fs::create_directories(folder);
    return folder.u8string() + "\\";
}

TEST(UnicodeNames, DemoToolWritesADocumentOfAnyName)
{
    TempFolder scratch;
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        const std::string document = makeFolder(scratch, name) + name + ".qelt";
        const SProgramRun demo = runToEnd(RUNVALE_DEMO_PROGRAM, {document}, scratch.path());
        EXPECT_EQ(0, demo.ExitCode) << demo.Errors;
        EXPECT_GT(fs::file_size(fs::u8path(document)), 0u);
    }
}

// The player, the document and the published program in folders and files of any name; the
// loading text lands in the record as UTF-8, and so does a name in a message.
TEST(UnicodeNames, PublishToolTakesPathsAndTextsInAnyLetters)
{
    TempFolder scratch;
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        const std::string folder = makeFolder(scratch, name);
        const std::string player = folder + name + " player.exe";
        fs::copy_file(fs::u8path(RUNVALE_PROGRAM), fs::u8path(player));
        const std::string document = folder + name + ".qelt";
        CStillDocumentWriter().writeStill(document);
        const std::string published = folder + name + ".exe";
        const SProgramRun publish = runToEnd(
            RUNVALE_PUBLISH_PROGRAM, {player, published, "--document", document, "--loading-text", LOADING_TEXT},
            scratch.path());
        ASSERT_EQ(0, publish.ExitCode) << publish.Errors;
        // The standard error is a text stream: its lines end in CR LF.
        EXPECT_EQ("runvale_publish: warning: the loading screen cannot draw these characters of the loading text: "
                  "\xE2\x82\xAC \xE6\xBC\x94 \xE7\xA4\xBA\r\n",
                  publish.Errors);

        const std::string republished = folder + name + " 2.exe";
        const SProgramRun from
            = runToEnd(RUNVALE_PUBLISH_PROGRAM, {player, republished, "--from", published}, scratch.path());
        ASSERT_EQ(0, from.ExitCode) << from.Errors;
        SPlayerSettingsTrailer record;
        std::vector<char> bytes;
        std::string error;
        ASSERT_TRUE(readPublishedProgram(republished, record, bytes, error)) << error;
        EXPECT_EQ(readFile(fs::u8path(document)), std::string(bytes.begin(), bytes.end()));
        EXPECT_STREQ(LOADING_TEXT, reinterpret_cast<const char*>(record.LoadingText));
        EXPECT_EQ(core::stringw(L"T\u00E9l\u00E9" L"chargement \u20AC \u6F14\u793A"), getLoadingScreenText(record));

        const std::string missing = folder + name + " missing.qelt";
        const SProgramRun refused
            = runToEnd(RUNVALE_PUBLISH_PROGRAM, {player, published, "--document", missing}, scratch.path());
        EXPECT_EQ(1, refused.ExitCode);
        EXPECT_EQ(0u, refused.Errors.find("runvale_publish: cannot read the document " + missing)) << refused.Errors;
    }
}

// The record of a published program, and its document when asked.
SPlayerSettingsTrailer publishedRecord(const std::string& program, std::string* document = nullptr)
{
    SPlayerSettingsTrailer record = {};
    std::vector<char> bytes;
    std::string error;
    EXPECT_TRUE(readPublishedProgram(program, record, bytes, error)) << error;
    if (document)
        document->assign(bytes.begin(), bytes.end());
    return record;
}

// A copy of runvale.exe in the folder with the still document and the record; the record is
// written here, as runvale_publish.exe refuses some of the values.
std::string publishStill(const std::string& folder, const char* name, s32 driver)
{
    SPublishRequest request;
    request.PlayerPath = RUNVALE_PROGRAM;
    request.DocumentPath = folder + name + ".qelt";
    CStillDocumentWriter().writeStill(request.DocumentPath);
    request.OutputPath = folder + name + ".exe";
    request.Settings = makeDefaultPublishSettings();
    request.Settings.DriverType = static_cast<s8>(driver);
    request.Settings.WindowWidth = STILL_SCREEN_WIDTH;
    request.Settings.WindowHeight = STILL_SCREEN_HEIGHT;
    std::string error;
    EXPECT_TRUE(publishPlayer(request, error)) << error;
    return request.OutputPath;
}

// Closes the program's window as the user would and gives its exit code.
long closeWindow(const CStartedProgram& program)
{
    const HWND window = program.waitForWindow(nullptr);
    if (!window)
        return -1;
    PostMessageW(window, WM_CLOSE, 0, 0);
    return program.waitForExit();
}

TEST(RunvaleUsage, GoesToTheStandardOutputOrElseIntoAMessageBox)
{
    TempFolder scratch;
    const bool scripts = thisBuildRunsScripts();
    const std::string usageLine
        = scripts ? "usage: runvale [-debug] [-windowed] [-script:FILE]" : "usage: runvale [-debug] [-windowed]";
    for (const char* help : {"/?", "-h", "--help"}) {
        SCOPED_TRACE(help);
        const SProgramRun printed = runToEnd(RUNVALE_PROGRAM, {help}, scratch.path());
        EXPECT_EQ(0, printed.ExitCode);
        EXPECT_EQ(0u, printed.Output.find(usageLine + "\r\n")) << printed.Output;
        EXPECT_EQ(scripts, printed.Output.find("-script:") != std::string::npos) << printed.Output;

        const CStartedProgram shown(RUNVALE_PROGRAM, {help}, scratch.path(), false);
        const HWND box = shown.waitForWindow(L"#32770");
        ASSERT_NE(nullptr, box);
        wchar_t text[2048] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 2048);
        EXPECT_EQ(0u, std::wstring(text).find(std::wstring(usageLine.begin(), usageLine.end())));
        EXPECT_EQ(scripts, std::wstring(text).find(L"-script:") != std::wstring::npos);
        // The box wraps the text itself: the lines that the console's columns broke are joined.
        for (const wchar_t* joined :
             {L"upper right corner; Escape closes the player", L"A published program is a copy"})
            EXPECT_NE(std::wstring::npos, std::wstring(text).find(joined)) << joined;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0, shown.waitForExit());
    }
}

// The tools are console programs: every help word prints the usage, and the player's usage
// names the Windows programs in its example.
TEST(ToolsUsage, EveryHelpWordPrintsTheUsage)
{
    TempFolder scratch;
    for (const char* program : {RUNVALE_PUBLISH_PROGRAM, RUNVALE_DEMO_PROGRAM}) {
        const std::string name = fs::u8path(program).stem().u8string();
        for (const char* help : {"/?", "-h", "--help"}) {
            SCOPED_TRACE(name + " " + help);
            const SProgramRun printed = runToEnd(program, {help}, scratch.path());
            EXPECT_EQ(0, printed.ExitCode) << printed.Errors;
            EXPECT_EQ(0u, printed.Output.find("usage: " + name + " ")) << printed.Output;
            EXPECT_EQ("", printed.Errors);
        }
    }
    EXPECT_NE(std::string::npos, runToEnd(RUNVALE_DEMO_PROGRAM, {"/?"}, scratch.path()).Output.find("runvale.exe"));
    EXPECT_NE(std::string::npos, runToEnd(RUNVALE_PROGRAM, {"/?"}, scratch.path())
                                     .Output.find("runvale_publish runvale.exe my-demo.exe --document demo.qelt"));
}

// The player and the tools answer "--version", and "/version" as Windows programs spell it, with
// their version line on the standard output.
TEST(ToolsUsage, EveryProgramPrintsItsVersion)
{
    TempFolder scratch;
    for (const char* program : {RUNVALE_PROGRAM, RUNVALE_PUBLISH_PROGRAM, RUNVALE_DEMO_PROGRAM}) {
        const std::string name = fs::u8path(program).stem().u8string();
        std::string line = player::describeVersion(name.c_str());
        line.insert(line.size() - 1, "\r");
        for (const char* option : {"--version", "/version"}) {
            SCOPED_TRACE(name + " " + option);
            const SProgramRun printed = runToEnd(program, {option}, scratch.path());
            EXPECT_EQ(0, printed.ExitCode) << printed.Errors;
            EXPECT_EQ(line, printed.Output);
            EXPECT_EQ("", printed.Errors);
        }
    }
}

// As Windows programs do, the tools take "/" for the dashes of their options, and refuse any
// other argument that starts with "/" as an unknown option instead of writing at the drive's
// root; one that starts with a single "-" is an unknown option too.
TEST(ToolsUsage, SlashStartsAnOption)
{
    TempFolder scratch;
    const bool rootFileExisted = fs::exists(scratch.path().root_path() / "x");
    const struct
    {
        const char* Program;
        std::vector<std::string> Arguments;
        std::string Refusal;
    } unknownOptions[] = {
        {RUNVALE_DEMO_PROGRAM, {"/x"}, "runvale_demo: unknown option /x"},
        {RUNVALE_DEMO_PROGRAM, {"-x"}, "runvale_demo: unknown option -x"},
        {RUNVALE_PUBLISH_PROGRAM, {"/x"}, "runvale_publish: unknown option /x"},
        {RUNVALE_PUBLISH_PROGRAM,
         {RUNVALE_PROGRAM, (scratch.path() / "x.exe").u8string(), "-width", "800"},
         "runvale_publish: unknown option -width"},
    };
    for (const auto& c : unknownOptions) {
        const SProgramRun unknown = runToEnd(c.Program, c.Arguments, scratch.path());
        EXPECT_EQ(2, unknown.ExitCode) << c.Refusal;
        const std::string name = fs::u8path(c.Program).stem().u8string();
        const std::string next = name == "runvale_publish" ? "Run \"runvale_publish --help\" for the options.\r\n"
                                                            : "usage: " + name + " ";
        EXPECT_EQ(0u, unknown.Errors.find(c.Refusal + "\r\n" + next)) << unknown.Errors;
    }
    EXPECT_EQ(rootFileExisted, fs::exists(scratch.path().root_path() / "x"));
    EXPECT_EQ(0u, runToEnd(RUNVALE_DEMO_PROGRAM, {"/help"}, scratch.path()).Output.find("usage: runvale_demo "));

    const std::string folder = scratch.path().u8string() + "\\";
    CStillDocumentWriter().writeStill(folder + "still.qelt");
    const SProgramRun publish = runToEnd(RUNVALE_PUBLISH_PROGRAM,
                                         {RUNVALE_PROGRAM, folder + "still.exe", "/document", folder + "still.qelt",
                                          "/width", "320", "/vsync"},
                                         scratch.path());
    ASSERT_EQ(0, publish.ExitCode) << publish.Errors;
    std::string document;
    const SPlayerSettingsTrailer record = publishedRecord(folder + "still.exe", &document);
    EXPECT_EQ(320, record.WindowWidth);
    EXPECT_EQ(1, record.Vsync);
    EXPECT_EQ(readFile(fs::u8path(folder + "still.qelt")), document);
}

// An option's value is taken as written, also one that starts with "/".
TEST(ToolsUsage, AnOptionsValueIsTakenAsWritten)
{
    TempFolder scratch;
    const std::string folder = scratch.path().u8string() + "\\";
    CStillDocumentWriter().writeStill(folder + "still.qelt");
    const SProgramRun publish = runToEnd(RUNVALE_PUBLISH_PROGRAM,
                                         {RUNVALE_PROGRAM, folder + "still.exe", "/document", folder + "still.qelt",
                                          "/loading-text", "/vsync", "--width", "/help"},
                                         scratch.path());
    EXPECT_EQ(2, publish.ExitCode);
    EXPECT_EQ(0u, publish.Errors.find("runvale_publish: --width /help: must be 1 to 16384\r\n")) << publish.Errors;

    const SProgramRun text = runToEnd(RUNVALE_PUBLISH_PROGRAM,
                                      {RUNVALE_PROGRAM, folder + "still.exe", "/loading-text", "/vsync"},
                                      scratch.path());
    ASSERT_EQ(0, text.ExitCode) << text.Errors;
    const SPlayerSettingsTrailer record = publishedRecord(folder + "still.exe");
    EXPECT_STREQ("/vsync", record.LoadingText);
    EXPECT_EQ(0, record.Vsync);

    const SProgramRun document = runToEnd(
        RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, folder + "other.exe", "--document", "/fullscreen"}, scratch.path());
    EXPECT_EQ(1, document.ExitCode);
    EXPECT_EQ(0u, document.Errors.find("runvale_publish: cannot read the document /fullscreen: ")) << document.Errors;
    EXPECT_FALSE(fs::exists(fs::u8path(folder + "other.exe")));
}

// A folder given for a file is refused with the system's reason, for the published program as
// for the document.
TEST(ToolsUsage, AFolderForAFileIsRefusedWithTheSystemsReason)
{
    TempFolder scratch;
    const std::string folder = scratch.path().u8string();
    const std::string output = folder + "\\out.exe";
    const std::pair<const char*, const char*> options[] = {{"--document", "the document "},
                                                           {"--from", "the published program "}};
    std::vector<std::string> reasons;
    for (const auto& option : options) {
        const SProgramRun refused =
            runToEnd(RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, output, option.first, folder}, scratch.path());
        EXPECT_EQ(1, refused.ExitCode) << option.first;
        const std::string named = "runvale_publish: cannot read " + std::string(option.second) + folder + ": ";
        ASSERT_EQ(0u, refused.Errors.find(named)) << refused.Errors;
        reasons.push_back(refused.Errors.substr(named.size()));
    }
    EXPECT_EQ(reasons[0], reasons[1]);
    EXPECT_NE("\r\n", reasons[0]) << "the system's reason is given";
    EXPECT_FALSE(fs::exists(fs::u8path(output)));
}

// A script file is read by its wide name; one that does not open is named on the standard
// error while the player runs.
TEST(RunvaleNotes, AScriptFileOfAnyNameOpensOrIsNamed)
{
    TempFolder scratch;
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        const std::string folder = makeFolder(scratch, name);
        const std::string program = publishStill(folder, name, video::DRIVER_OPENGL);
        const std::string script = folder + name + ".js";
        std::ofstream(fs::u8path(script)) << "var shown = 1;";
        const std::string missing = folder + name + " missing.js";
        for (const std::string& path : {script, missing}) {
            const CStartedProgram player(program, {"-script:" + path}, scratch.path());
            const std::string warning = "Warning: could not open script file " + path;
            if (path == missing) {
                EXPECT_TRUE(player.waitForErrors(warning)) << player.errors();
            }
            EXPECT_EQ(0, closeWindow(player));
            EXPECT_EQ(path == missing, player.errors().find(warning) != std::string::npos) << player.errors();
        }
    }
}

// A frame handler stopped at the scripts' memory and then for its time: "-debug" shows each
// stop in one line, as on Linux, and the program plays on until its window is closed.
TEST(RunvaleScripts, ItsDebugOutputShowsAHandlerStoppedForItsMemoryAndForItsTime)
{
    TempFolder scratch;
    const std::string folder = makeFolder(scratch, NAMES[0]);
    const std::string script = folder + "stops.js";
    std::ofstream(fs::u8path(script)) << STOPPED_HANDLER_SCRIPT;
    const CStartedProgram player(publishStill(folder, NAMES[0], video::DRIVER_OPENGL), {"-debug", "-script:" + script},
                                 scratch.path());
    EXPECT_TRUE(player.waitForOutput(STOPPED_HANDLER_LINES.back())) << player.output();
    EXPECT_EQ(0, closeWindow(player));
    EXPECT_EQ(STOPPED_HANDLER_LINES, stopLinesOf(player.output())) << player.output();
}

// A record edited to a driver that does not exist plays on the fallback driver and says so;
// the null driver says that it shows nothing, while the program runs.
TEST(RunvaleNotes, TheDriverThatDrawsIsNamed)
{
    TempFolder scratch;
    const std::string folder = makeFolder(scratch, NAMES[1]);
    for (const s32 driver : {9, -1}) {
        SCOPED_TRACE(driver);
        const CStartedProgram player(publishStill(folder, NAMES[1], driver), {}, scratch.path());
        EXPECT_TRUE(player.waitForErrors("Driver " + std::to_string(driver)
                                         + " is unknown: the player falls back to Direct3D 8."))
            << player.errors();
        EXPECT_EQ(0, closeWindow(player));
    }
    const CStartedProgram drawsNothing(publishStill(folder, NAMES[1], video::DRIVER_NULL), {}, scratch.path());
    EXPECT_TRUE(drawsNothing.waitForErrors("The null driver (0) draws nothing: this program shows no window."))
        << drawsNothing.errors();
}

// The player's log lines reach the debugger output, each a line of its own, as the sound
// library's do.
TEST(RunvaleNotes, TheLogReachesTheDebuggerOutput)
{
    TempFolder scratch;
    CDebuggedProgram player(publishStill(makeFolder(scratch, NAMES[0]), NAMES[0], 9));
    std::vector<std::string> lines{"Driver 9 is unknown: the player falls back to Direct3D 8.\n"};
    if (!thisBuildRunsScripts())
        lines.push_back("This build of the player runs no scripts.\n");
    for (const std::string& line : lines)
        EXPECT_TRUE(player.waitForOutput(line)) << line << player.output();
    EXPECT_EQ(0, player.closeWindow()) << player.output();
}

// How long a player may take to end once its window was closed while its script held it: far
// beyond the second in which a loop that saw the close stops and the grace of its end, and
// well short of the thirty seconds on the clock that stop a run which waits.
const DWORD CLOSED_END_MS = 20000;

// Waits until the file holds text; false when it never does.
bool waitForFile(const fs::path& file)
{
    for (DWORD waited = 0; waited < DEADLINE_MS; waited += POLL_MS, Sleep(POLL_MS))
        if (!readFile(file).empty())
            return true;
    return false;
}

// A script's string literal of the path (which is ASCII: a script's text is read as Latin-1), its
// backslashes doubled.
std::string quotedPath(const fs::path& path)
{
    std::string quoted;
    for (const char c : path.u8string())
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "'" + quoted + "'";
}

// A pipe that nobody reads from (its server never reads), named for this process; a write into
// it waits once its small buffer is full.
class CUnreadPipe
{
public:
    CUnreadPipe()
        : Name("\\\\.\\pipe\\runvale-unread-" + std::to_string(GetCurrentProcessId())),
          Server(CreateNamedPipeA(Name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                  nullptr))
    {
    }
    ~CUnreadPipe()
    {
        if (Server != INVALID_HANDLE_VALUE)
            CloseHandle(Server);
    }
    CUnreadPipe(const CUnreadPipe&) = delete;
    CUnreadPipe& operator=(const CUnreadPipe&) = delete;

    const std::string Name;
    const HANDLE Server;
};

// A pipe whose write end the test holds and never writes: a command that reads it waits.
class CUnwrittenPipe
{
public:
    CUnwrittenPipe()
    {
        SECURITY_ATTRIBUTES inherited = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&Read, &Write, &inherited, 0))
            Read = Write = nullptr;
    }
    ~CUnwrittenPipe()
    {
        for (HANDLE end : {Read, Write})
            if (end)
                CloseHandle(end);
    }
    CUnwrittenPipe(const CUnwrittenPipe&) = delete;
    CUnwrittenPipe& operator=(const CUnwrittenPipe&) = delete;

    HANDLE Read = nullptr;
    HANDLE Write = nullptr;
};

// A frame handler that marks its first frame in the folder's "held.txt" and then holds the
// script's thread (a loop, a command that waits for its input, a write into a pipe that
// nobody reads): the window, closed then, ends the player with 0 long before the run's time
// would stop it, which "-debug" would show. A loop or a command is stopped with the run, and a
// write fails, after which the script goes on.
TEST(RunvaleScripts, AWindowClosedWhileTheScriptHoldsThePlayerEndsIt)
{
    TempFolder scratch;
    const std::string folder = makeFolder(scratch, NAMES[0]);
    const fs::path held = scratch.path() / "held.txt";
    const fs::path after = scratch.path() / "after.txt";
    const CUnreadPipe unread;
    ASSERT_NE(INVALID_HANDLE_VALUE, unread.Server);
    const CUnwrittenPipe unwritten;
    ASSERT_NE(nullptr, unwritten.Read);
    const struct
    {
        const char* Name;
        std::string Hold;
        std::string After;
    } holds[] = {
        {"a loop", "for (;;) {}", ""},
        {"a command", "system('set /p line=');", ""},
        {"a pipe's write", "vqbWriteFileContent(" + quotedPath(unread.Name) + ", 'x'.repeat(1 << 20));", "went on"},
    };
    const std::string program = publishStill(folder, NAMES[0], video::DRIVER_OPENGL);
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.Name);
        fs::remove(held);
        fs::remove(after);
        const std::string script = folder + "hold.js";
        std::ofstream(fs::u8path(script)) << "function hold() {\n"
                                          << "  vqbWriteFileContent(" << quotedPath(held) << ", 'yes');\n"
                                          << "  " << hold.Hold << "\n"
                                          << "  vqbWriteFileContent(" << quotedPath(after) << ", 'went on');\n"
                                          << "}\n"
                                          << "vqbRegisterOnFrameEvent('hold');\n";
        const CStartedProgram player(program, {"-debug", "-script:" + script}, scratch.path(), true, unwritten.Read);
        ASSERT_TRUE(waitForFile(held)) << player.output();
        const HWND window = player.window();
        ASSERT_NE(nullptr, window);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, player.waitForExit(CLOSED_END_MS)) << player.output();
        EXPECT_EQ(std::vector<std::string>{}, stopLinesOf(player.output())) << player.output();
        EXPECT_EQ(hold.After, readFile(after));
    }
}

// A frame handler's command runs without a window of its own, so the player's window keeps the
// focus, and its frames go on once it has ended; what the command writes reaches the player's
// standard output.
TEST(RunvaleScripts, ACommandsOutputReachesThePlayersAndTheFramesGoOn)
{
    TempFolder scratch;
    const std::string folder = makeFolder(scratch, NAMES[1]);
    const fs::path counted = scratch.path() / "frames.txt";
    const std::string script = folder + "echo.js";
    std::ofstream(fs::u8path(script))
        << "var frames = 0;\n"
        << "function onFrame() {\n"
        << "  if (++frames == 1) system('echo hello');\n"
        << "  else vqbWriteFileContent(" << quotedPath(counted) << ", '' + (frames - 1));\n"
        << "}\n"
        << "vqbRegisterOnFrameEvent('onFrame');\n";
    const CStartedProgram player(publishStill(folder, NAMES[1], video::DRIVER_OPENGL), {"-script:" + script},
                                 scratch.path());
    const int framesAfter = 20;
    int frames = 0;
    for (DWORD waited = 0; frames < framesAfter && waited < DEADLINE_MS; waited += POLL_MS, Sleep(POLL_MS))
        frames = std::atoi(readFile(counted).c_str());
    EXPECT_LE(framesAfter, frames) << "frames after the command";
    EXPECT_TRUE(player.waitForOutput("hello")) << player.output();
    EXPECT_EQ(0, closeWindow(player));
}

} // namespace
