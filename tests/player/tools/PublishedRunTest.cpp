// runvale.exe with the still documents published into copies of it by runvale_publish.exe,
// run as programs of their own: on every driver type the window shows the known pixels and
// the system-font text of the Linux player's picture, loads the driver's system library and
// no other's, and ends with 0 when it is closed; two players started together both show the
// system font; the counter document's variable lands in the user's registry, and a second run
// reads it back; the scripted document's script writes a file at a Windows path, also when
// the program is renamed while it starts and another put at its name, and the demo's turns its
// spinner. A program that cannot run says why in a message box; one with nothing to draw
// sleeps until its window is painted or resized. runvale_demo.exe embeds the demo's files, and
// runvale_publish.exe republishes a program in place.
#include "engine/core/tarnWindows.h"

#include <psapi.h>

#include "engine/io/wholeFile.h"
#include "engine/video/EDriverTypes.h"
#include "player/tools/publishPlayer.h"
#include "tests/game/TempFolder.h"
#include "tests/player/document/sceneDocumentBytes.h"
#include "tests/player/tools/embeddedDemoFiles.h"
#include "tests/player/tools/loopCounts.h"
#include "tests/player/tools/stillDocument.h"
#include "tests/player/tools/windowsProcess.h"
#include "tests/support/buildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

using namespace tarn;
using namespace tarn::playertest;

namespace {

// Polls until the condition holds or the deadline passes.
template <class Condition>
bool waitFor(Condition condition)
{
    for (DWORD waited = 0; waited < DEADLINE_MS; waited += POLL_MS) {
        if (condition())
            return true;
        Sleep(POLL_MS);
    }
    return condition();
}

// A program started as its own process; ended by force if the test leaves it running.
class CRunningProgram : private CWindowsProcess
{
public:
    // The arguments are joined as they are; the program's path is quoted. CREATE_SUSPENDED
    // among the flags holds it before its first instruction, until resume.
    explicit CRunningProgram(const std::string& path, const std::string& arguments = "", DWORD flags = 0)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        std::string commandLine = "\"" + path + "\" " + arguments;
        Started = CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                                 &startup, &Process)
            != FALSE;
    }

    bool isStarted() const { return Started; }

    void resume() const { ResumeThread(Process.hThread); }

    // Its visible top-level window, or null.
    HWND findWindow() const { return findWindowOfClass(nullptr); }

    // Its visible top-level window of the class (a message box's is "#32770"), or null.
    HWND findWindowOfClass(const char* className) const
    {
        SWindowSearch search = {Process.dwProcessId, nullptr, className};
        EnumWindows(checkWindow, reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }

    // The lower-case names of the libraries loaded into it.
    std::set<std::string> loadedLibraries() const
    {
        std::vector<HMODULE> modules(1024);
        DWORD needed = 0;
        std::set<std::string> names;
        if (!EnumProcessModules(Process.hProcess, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)),
                                &needed))
            return names;
        modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
        for (HMODULE module : modules) {
            char name[MAX_PATH] = {};
            if (GetModuleBaseNameA(Process.hProcess, module, name, MAX_PATH) == 0)
                continue;
            std::string lower(name);
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            names.insert(lower);
        }
        return names;
    }

    // Closes its window as the user would and gives the exit code, or -1 when it does not end.
    long close()
    {
        if (HWND window = findWindow())
            PostMessageA(window, WM_CLOSE, 0, 0);
        return waitForExit();
    }

    // The exit code, or -1 when it does not end within the time.
    long waitForExit(DWORD patienceMs = DEADLINE_MS)
    {
        if (WaitForSingleObject(Process.hProcess, patienceMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(Process.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    struct SWindowSearch
    {
        DWORD ProcessId;
        HWND Found;
        // Null for any class.
        const char* ClassName;
    };

    // The window enumeration's callback (the system's calling convention, which a lambda lacks
    // on 32-bit Windows): stops at the first visible window of the process and the class.
    static BOOL CALLBACK checkWindow(HWND window, LPARAM data)
    {
        SWindowSearch* search = reinterpret_cast<SWindowSearch*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search->ProcessId || !IsWindowVisible(window))
            return TRUE;
        char className[64] = {};
        GetClassNameA(window, className, sizeof(className));
        if (search->ClassName && std::strcmp(className, search->ClassName) != 0)
            return TRUE;
        search->Found = window;
        return FALSE;
    }
};

// The client area of the window as the screen shows it.
class CWindowPicture
{
public:
    explicit CWindowPicture(HWND window) : Pixels(STILL_SCREEN_WIDTH * STILL_SCREEN_HEIGHT, 0)
    {
        POINT origin = {0, 0};
        if (!ClientToScreen(window, &origin))
            return;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = STILL_SCREEN_WIDTH;
        info.bmiHeader.biHeight = -STILL_SCREEN_HEIGHT;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap) {
            HGDIOBJ previous = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, STILL_SCREEN_WIDTH, STILL_SCREEN_HEIGHT, screen, origin.x, origin.y, SRCCOPY);
            GdiFlush();
            const u32* rows = static_cast<const u32*>(bits);
            Pixels.assign(rows, rows + Pixels.size());
            SelectObject(memory, previous);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    video::SColor pixel(s32 x, s32 y) const
    {
        return video::SColor(0xFF000000u | Pixels[static_cast<std::size_t>(y * STILL_SCREEN_WIDTH + x)]);
    }

    bool showsStillPicture() const
    {
        for (const SKnownPixel& known : STILL_PIXELS)
            if (!isNear(pixel(known.X, known.Y), known.Colour))
                return false;
        return countTextPixels([this](s32 x, s32 y) { return pixel(x, y); }) >= STILL_TEXT_PIXELS_AT_LEAST;
    }

    // How many rows of the overlay hold text: the letters of the system font stand taller
    // than those of the built-in font that an overlay falls back to.
    s32 textRows() const
    {
        s32 rows = 0;
        for (s32 y = STILL_TEXT_TOP; y < STILL_TEXT_TOP + STILL_TEXT_HEIGHT; ++y) {
            bool text = false;
            for (s32 x = STILL_TEXT_LEFT; x < STILL_TEXT_LEFT + STILL_TEXT_WIDTH && !text; ++x)
                text = isNear(pixel(x, y), video::SColor(0xFFFFFFFF));
            rows += text ? 1 : 0;
        }
        return rows;
    }

    std::string describe() const
    {
        std::string text;
        char line[96];
        for (const SKnownPixel& known : STILL_PIXELS) {
            std::snprintf(line, sizeof(line), "%s %08x; ", known.Name, pixel(known.X, known.Y).color);
            text += line;
        }
        std::snprintf(line, sizeof(line), "text pixels %u, text rows %d",
                      countTextPixels([this](s32 x, s32 y) { return pixel(x, y); }), textRows());
        return text + line;
    }

private:
    std::vector<u32> Pixels;
};

// A copy of runvale.exe with the document published into it by runvale_publish.exe, for a
// window of the still picture's size on the driver.
std::string publish(const TempFolder& folder, const std::string& document, const std::string& name,
                    video::E_DRIVER_TYPE driver)
{
    const std::string output = folder.file(name + ".exe");
    CRunningProgram publisher(RUNVALE_PUBLISH_PROGRAM,
                              "\"" + std::string(RUNVALE_PROGRAM) + "\" \"" + output + "\" --document \"" + document
                                  + "\" --width " + std::to_string(STILL_SCREEN_WIDTH) + " --height "
                                  + std::to_string(STILL_SCREEN_HEIGHT) + " --driver " + std::to_string(driver)
                                  + " --depth-bits 24 --color-bits 32");
    EXPECT_TRUE(publisher.isStarted());
    EXPECT_EQ(0, publisher.waitForExit());
    return output;
}

struct SDriverCase
{
    const c8* Name;
    video::E_DRIVER_TYPE Driver;
    // The system library that only this driver loads, or null; the others must stay out.
    const c8* Library;
};

const SDriverCase DRIVER_CASES[] = {
    {"Direct3D 9", video::DRIVER_DIRECT3D9, "d3d9.dll"},
    {"Direct3D 8", video::DRIVER_DIRECT3D8, "d3d8.dll"},
    {"OpenGL", video::DRIVER_OPENGL, nullptr},
    {"first software driver", video::DRIVER_SOFTWARE, nullptr},
    {"Cinder", video::DRIVER_CINDER, nullptr},
};

class PublishedRun : public ::testing::TestWithParam<SDriverCase>
{
protected:
    TempFolder Folder;
};

TEST_P(PublishedRun, ShowsTheStillPictureAndEndsWithZeroWhenClosed)
{
    const SDriverCase& c = GetParam();
    const std::string document = Folder.file("still.qelt");
    CStillDocumentWriter().writeStill(document);
    CRunningProgram program(publish(Folder, document, "still", c.Driver));
    ASSERT_TRUE(program.isStarted());

    std::string lastPicture = "no window";
    const bool shown = waitFor([&] {
        HWND window = program.findWindow();
        if (!window)
            return false;
        const CWindowPicture picture(window);
        lastPicture = picture.describe();
        return picture.showsStillPicture();
    });
    EXPECT_TRUE(shown) << lastPicture;

    const std::set<std::string> libraries = program.loadedLibraries();
    for (const c8* library : {"d3d9.dll", "d3d8.dll"})
        EXPECT_EQ(c.Library && std::string(c.Library) == library, libraries.count(library) == 1) << library;
    EXPECT_EQ(0, program.close());
}

INSTANTIATE_TEST_SUITE_P(DriverTypes, PublishedRun, ::testing::ValuesIn(DRIVER_CASES),
                         [](const ::testing::TestParamInfo<SDriverCase>& info) {
                             std::string name;
                             for (const c8* c = info.param.Name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// Rows of text that the system font fills and the built-in font does not.
const s32 SYSTEM_FONT_ROWS_AT_LEAST = 13;

// How far the placed windows stand off the screen's edges.
const int SCREEN_MARGIN = 40;

// Moves the programs' windows side by side near the screen's top, once each has one, so that
// the screen shows each whole; false when one shows none.
bool placeSideBySide(const std::vector<const CRunningProgram*>& programs)
{
    if (!waitFor([&] {
            return std::all_of(programs.begin(), programs.end(), [](const CRunningProgram* p) { return p->findWindow(); });
        }))
        return false;
    int left = SCREEN_MARGIN;
    for (const CRunningProgram* program : programs) {
        SetWindowPos(program->findWindow(), nullptr, left, SCREEN_MARGIN, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        left += 2 * STILL_SCREEN_WIDTH;
    }
    return true;
}

// The rows of text of the program's still picture, once its window shows it; -1 when it does
// not. The window is brought to the front: wine shows another program's OpenGL window black
// while it stands behind.
s32 stillTextRows(const CRunningProgram& program, std::string& lastPicture)
{
    lastPicture = "no window";
    s32 rows = -1;
    waitFor([&] {
        const HWND window = program.findWindow();
        if (!window)
            return false;
        SetForegroundWindow(window);
        InvalidateRect(window, nullptr, FALSE);
        const CWindowPicture picture(window);
        lastPicture = picture.describe();
        rows = picture.showsStillPicture() ? picture.textRows() : -1;
        return rows >= 0;
    });
    return rows;
}

// Two players started together render the same system font into the same file name at once:
// both show it, never the built-in font an overlay falls back to, run after run.
TEST(PublishedFonts, TwoPlayersStartedTogetherBothShowTheSystemFont)
{
    TempFolder folder;
    const std::string document = folder.file("still.qelt");
    CStillDocumentWriter().writeStill(document);
    const std::string program = publish(folder, document, "still", video::DRIVER_OPENGL);
    for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        CRunningProgram first(program);
        CRunningProgram second(program);
        ASSERT_TRUE(first.isStarted() && second.isStarted());
        ASSERT_TRUE(placeSideBySide({&first, &second}));
        std::string picture;
        EXPECT_LE(SYSTEM_FONT_ROWS_AT_LEAST, stillTextRows(first, picture)) << picture;
        EXPECT_LE(SYSTEM_FONT_ROWS_AT_LEAST, stillTextRows(second, picture)) << picture;
        EXPECT_EQ(0, first.close());
        EXPECT_EQ(0, second.close());
    }
}

// What tells the fonts apart: a player whose temporary folder cannot take the font's bitmap
// shows the built-in font, with fewer rows of text.
TEST(PublishedFonts, APlayerWhoseTemporaryFolderCannotTakeTheBitmapShowsTheBuiltInFont)
{
    TempFolder folder;
    const std::string document = folder.file("still.qelt");
    CStillDocumentWriter().writeStill(document);
    const std::string program = publish(folder, document, "still", video::DRIVER_OPENGL);
    const std::string missing = folder.file("missing");
    // The program inherits the variables as it starts; they are put back as they were.
    const char* const names[] = {"TEMP", "TMP"};
    char kept[2][MAX_PATH] = {};
    bool set[2] = {};
    for (int i = 0; i < 2; ++i) {
        set[i] = GetEnvironmentVariableA(names[i], kept[i], MAX_PATH) != 0;
        SetEnvironmentVariableA(names[i], missing.c_str());
    }
    CRunningProgram run(program);
    for (int i = 0; i < 2; ++i)
        SetEnvironmentVariableA(names[i], set[i] ? kept[i] : nullptr);
    ASSERT_TRUE(run.isStarted());
    std::string picture;
    const s32 rows = stillTextRows(run, picture);
    EXPECT_GT(rows, 0) << picture;
    EXPECT_LT(rows, SYSTEM_FONT_ROWS_AT_LEAST) << picture;
    EXPECT_EQ(0, run.close());
}

// The counter's stored text, or "" while it has none.
std::string storedCounter()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, COUNTER_STORE_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "";
    char text[64] = {};
    DWORD size = sizeof(text) - 1;
    const bool read = RegQueryValueExA(key, COUNTER_VARIABLE, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size)
        == ERROR_SUCCESS;
    RegCloseKey(key);
    // The registry may count a terminating zero that the player did not write.
    return read ? std::string(text) : "";
}

void forgetCounter()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, COUNTER_STORE_KEY, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, COUNTER_VARIABLE);
    RegCloseKey(key);
}

TEST(PublishedRegistry, AStoredVariableLandsInTheRegistryAndTheNextRunReadsIt)
{
    TempFolder folder;
    const std::string document = folder.file("counter.qelt");
    CStillDocumentWriter().writeCounter(document);
    const std::string program = publish(folder, document, "counter", video::DRIVER_OPENGL);
    forgetCounter();
    for (const c8* expected : {"1", "2"}) {
        CRunningProgram run(program);
        ASSERT_TRUE(run.isStarted());
        EXPECT_TRUE(waitFor([&] { return storedCounter() == expected; })) << storedCounter();
        EXPECT_EQ(0, run.close());
    }
    forgetCounter();
}

// A program published from a document whose script writes the text into the folder's
// written.txt, at a Windows path.
std::string publishWriter(const TempFolder& folder, const std::string& text, std::string& script)
{
    const std::string document = folder.file(text + ".qelt");
    std::string written = folder.file("written.txt");
    std::replace(written.begin(), written.end(), '/', '\\');
    std::string quoted;
    for (const char c : written)
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    script = "vqbWriteFileContent(\"" + quoted + "\", \"" + text + "\");";
    CStillDocumentWriter().writeScripted(document, script.c_str());
    return publish(folder, document, text, video::DRIVER_OPENGL);
}

// The document's script runs in the published program, and its file native takes a Windows
// path.
TEST(PublishedScript, TheDocumentsScriptWritesAFileAtAWindowsPath)
{
    TempFolder folder;
    std::string script;
    CRunningProgram run(publishWriter(folder, "by the script", script));
    ASSERT_TRUE(run.isStarted());
    EXPECT_TRUE(waitFor([&] { return folder.read("written.txt") == "by the script"; })) << script;
    EXPECT_EQ(0, run.close());
}

// A program renamed while it starts, with another published program put at its name, plays
// its own document: it reads it from its image, not from the file its name now leads to. Held
// before its first instruction, it has read nothing yet when its name moves on.
TEST(PublishedScript, AProgramRenamedWhileItStartsPlaysItsOwnDocument)
{
    TempFolder folder;
    std::string script;
    const std::string own = publishWriter(folder, "own", script);
    const std::string other = publishWriter(folder, "other", script);
    const std::string played = folder.file("played.exe");
    for (const bool slowed : {false, true}) {
        SCOPED_TRACE(slowed ? "its start slowed" : "started at once");
        DeleteFileA(folder.file("written.txt").c_str());
        DeleteFileA((played + ".moved").c_str());
        ASSERT_TRUE(CopyFileA(own.c_str(), played.c_str(), FALSE));
        CRunningProgram run(played, "", slowed ? CREATE_SUSPENDED : 0);
        ASSERT_TRUE(run.isStarted());
        ASSERT_TRUE(MoveFileA(played.c_str(), (played + ".moved").c_str())) << GetLastError();
        ASSERT_TRUE(CopyFileA(other.c_str(), played.c_str(), FALSE));
        run.resume();
        EXPECT_TRUE(waitFor([&] { return !folder.read("written.txt").empty(); }));
        EXPECT_EQ("own", folder.read("written.txt"));
        EXPECT_EQ(0, run.close());
    }
}

// A program published before publishing added the section, its document and record only
// appended to the player, still plays its document: it is read from the program's file.
TEST(PublishedScript, AProgramWithItsDocumentOnlyAppendedPlaysIt)
{
    TempFolder folder;
    std::string script;
    SPlayerSettingsTrailer settings;
    std::vector<char> document;
    std::string error;
    ASSERT_TRUE(readPublishedProgram(publishWriter(folder, "appended", script), settings, document, error)) << error;
    std::ifstream playerFile(RUNVALE_PROGRAM, std::ios::binary);
    const std::vector<char> player((std::istreambuf_iterator<char>(playerFile)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(player.empty());
    settings.DocumentOffset = static_cast<u32>(player.size());
    settings.DocumentSize = static_cast<u32>(document.size());
    const std::string appended = folder.file("appended-only.exe");
    ASSERT_TRUE(tarn::io::writeWholeFile(appended,
                                         {{player.data(), player.size()},
                                          {document.data(), document.size()},
                                          {&settings, sizeof(settings)}},
                                         error))
        << error;
    CRunningProgram run(appended);
    ASSERT_TRUE(run.isStarted());
    EXPECT_TRUE(waitFor([&] { return folder.read("written.txt") == "appended"; })) << script;
    EXPECT_EQ(0, run.close());
}

// The texts of the window's static controls, one per line.
std::string staticTextsOf(HWND window)
{
    std::string texts;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof(className));
        char text[512] = {};
        if (_stricmp(className, "Static") == 0 && GetWindowTextA(child, text, sizeof(text)) > 0)
            texts += std::string(text) + "\n";
    }
    return texts;
}

std::string windowTextOf(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// The document published into a copy of runvale.exe here, as runvale_publish.exe refuses the
// sizes and the damage that these tests play; the window is width x the still picture's height.
std::string publishUnchecked(const TempFolder& folder, const std::string& document, s32 width)
{
    SPublishRequest request;
    request.PlayerPath = RUNVALE_PROGRAM;
    request.DocumentPath = document;
    request.OutputPath = folder.file("unchecked.exe");
    request.Settings = makeDefaultPublishSettings();
    request.Settings.WindowWidth = width;
    request.Settings.WindowHeight = STILL_SCREEN_HEIGHT;
    std::string error;
    EXPECT_TRUE(publishPlayer(request, error)) << error;
    return request.OutputPath;
}

// The program's message box, once it shows; null when none comes.
HWND waitForMessageBox(const CRunningProgram& program)
{
    HWND box = nullptr;
    waitFor([&] { return (box = program.findWindowOfClass("#32770")) != nullptr; });
    return box;
}

// A program that cannot run is a window-less failure no more: a message box with the
// program's name as its title (these documents have none) says why, and the program ends with
// 1 once it is closed.
TEST(PublishedFailure, ShowsWhyInAMessageBoxAndExitsWithOneOnceItIsClosed)
{
    TempFolder folder;
    const std::string damaged = folder.write("damaged.qelt", "qelt but not a document");
    const std::string still = folder.file("still.qelt");
    CStillDocumentWriter().writeStill(still);
    const struct
    {
        std::string Document;
        s32 Width;
        std::string Reason;
    } cases[] = {
        {damaged, STILL_SCREEN_WIDTH, "The document is damaged: it is not a scene document."},
        {still, 100000, "Window size 100000 x 240 refused: each side must be 1 to 16384 pixels."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        CRunningProgram program(publishUnchecked(folder, c.Document, c.Width));
        ASSERT_TRUE(program.isStarted());
        const HWND box = waitForMessageBox(program);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("runvale", windowTextOf(box));
        EXPECT_NE(std::string::npos, staticTextsOf(box).find(c.Reason)) << staticTextsOf(box);
        EXPECT_EQ(box, program.findWindow()) << "the player's own window is gone";
        Sleep(500);
        EXPECT_EQ(-1, program.waitForExit(0)) << "the program waits for the box";
        EXPECT_EQ(1, program.close());
    }
}

// A document that plays with damage says so in a message box, once, before it plays; the
// program plays on once the box is closed.
TEST(PublishedDamage, IsShownInAMessageBoxOnceAndThenThePlayerPlays)
{
    TempFolder folder;
    const doctest::SSceneDamage damaged = doctest::sceneDamagedDocument();
    CRunningProgram program(
        publishUnchecked(folder, folder.write("damaged.qelt", damaged.Document), STILL_SCREEN_WIDTH));
    ASSERT_TRUE(program.isStarted());
    const HWND box = waitForMessageBox(program);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::string::npos, staticTextsOf(box).find("The document is damaged: " + damaged.Damage + "."))
        << staticTextsOf(box);
    Sleep(500);
    EXPECT_EQ(-1, program.waitForExit(0)) << "the program waits for the box";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] {
        const HWND window = program.findWindow();
        return window && window != box && !program.findWindowOfClass("#32770");
    })) << "the player's window plays without a box";
    Sleep(500);
    EXPECT_EQ(nullptr, program.findWindowOfClass("#32770")) << "the damage is shown once";
    EXPECT_EQ(0, program.close());
}

void invalidateWindow(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
}

void resizeWindow(HWND window)
{
    SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A player with nothing that moves (no record, so no document) sleeps while it shows its
// still window: it draws no frame and every turn of its loop sleeps, until its window is
// painted or resized, which has it draw the picture again.
TEST(PublishedIdle, PlayerWithNothingToDrawSleepsUntilItsWindowIsPaintedOrResized)
{
    TempFolder folder;
    const std::string countsPath = folder.file("loop.txt");
    // The program inherits the variable as it starts.
    SetEnvironmentVariableA(LOOP_COUNTS_VARIABLE, countsPath.c_str());
    CRunningProgram program(RUNVALE_PROGRAM);
    SetEnvironmentVariableA(LOOP_COUNTS_VARIABLE, nullptr);
    ASSERT_TRUE(program.isStarted());
    SLoopCounts first;
    SLoopCounts last;
    ASSERT_TRUE(measureIdleSpan(countsPath, first, last))
        << "the player did not sleep " << IDLE_SLEEPS_MEASURED << " times";
    expectSleptBetween(first, last);

    const HWND window = program.findWindow();
    ASSERT_NE(nullptr, window);
    for (void (*poke)(HWND) : {invalidateWindow, resizeWindow}) {
        const unsigned drawn = last.Frames;
        poke(window);
        EXPECT_TRUE(waitFor([&] { return readLoopCounts(countsPath, last) && last.Frames > drawn; }))
            << "no frame after " << drawn;
    }
    EXPECT_EQ(0, program.close());
}

// The demo document that runvale_demo.exe writes into the folder, as "demo.qelt".
std::string writeDemo(const TempFolder& folder)
{
    const std::string document = folder.file("demo.qelt");
    CRunningProgram demo(RUNVALE_DEMO_PROGRAM, "\"" + document + "\"");
    EXPECT_TRUE(demo.isStarted());
    EXPECT_EQ(0, demo.waitForExit());
    return document;
}

// The demo document written on Windows embeds every file of the demo under the name the
// demo gives it, as on Linux: its sound names are no Windows paths.
TEST(PublishedDemo, DemoToolEmbedsEveryFileOfTheDemo)
{
    TempFolder folder;
    writeDemo(folder);
    const std::string bytes = folder.read("demo.qelt");
    EXPECT_EQ(std::vector<std::string>(), demoFilesMissingFrom(bytes));
    EXPECT_EQ(std::string::npos, bytes.find(":\\#demo")) << "a sound name became a Windows path";
}

// runvale_document.exe unpacks the demo document into a folder and packs that folder into the
// same bytes.
TEST(PublishedDemo, DocumentToolPacksTheUnpackedDemoIntoTheSameBytes)
{
    TempFolder folder;
    const std::string document = writeDemo(folder);
    const std::string unpack = "unpack \"" + document + "\" \"" + folder.file("demo") + "\"";
    const std::string pack = "pack \"" + folder.file("demo") + "\" \"" + folder.file("again.qelt") + "\"";
    for (const std::string& arguments : {unpack, pack}) {
        CRunningProgram tool(RUNVALE_DOCUMENT_PROGRAM, arguments);
        ASSERT_TRUE(tool.isStarted());
        ASSERT_EQ(0, tool.waitForExit()) << arguments;
    }
    EXPECT_TRUE(folder.read("demo.qelt") == folder.read("again.qelt"));
}

// Screen rectangles of the demo's garden in a 320 x 240 window, as its camera first looks:
// the spinner in the middle, where nothing else moves, and the ground before the camera.
const core::rect<s32> DEMO_SPINNER_PLACE(130, 110, 190, 160);
const core::rect<s32> DEMO_NEAR_GROUND(0, 180, STILL_SCREEN_WIDTH, STILL_SCREEN_HEIGHT);

u32 differingPixels(const CWindowPicture& first, const CWindowPicture& second, const core::rect<s32>& area)
{
    u32 differing = 0;
    for (s32 y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; ++y)
        for (s32 x = area.UpperLeftCorner.X; x < area.LowerRightCorner.X; ++x)
            differing += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
    return differing;
}

// The demo's script turns the spinner in runvale.exe: of two pictures taken some frames apart,
// the spinner's place differs while the ground before the camera holds. (Pictures a quarter
// turn apart look alike: pictures are taken until two in a row differ so.)
TEST(PublishedDemo, TheDemosScriptTurnsTheSpinner)
{
    TempFolder folder;
    CRunningProgram run(publish(folder, writeDemo(folder), "demo", video::DRIVER_OPENGL));
    ASSERT_TRUE(run.isStarted());
    std::string seen = "no window";
    std::optional<CWindowPicture> before;
    bool turned = false;
    // The deadline is the clock's: a picture of the window takes a while under wine.
    for (const ULONGLONG deadline = GetTickCount64() + DEADLINE_MS; !turned && GetTickCount64() < deadline;
         Sleep(POLL_MS)) {
        const HWND window = run.findWindow();
        if (!window)
            continue;
        const CWindowPicture after(window);
        if (before) {
            const u32 spinner = differingPixels(*before, after, DEMO_SPINNER_PLACE);
            const u32 ground = differingPixels(*before, after, DEMO_NEAR_GROUND);
            seen = std::to_string(spinner) + " pixels of the spinner's place and " + std::to_string(ground)
                + " of the ground changed";
            turned = spinner >= 10 && ground == 0;
        }
        before = after;
    }
    EXPECT_TRUE(turned) << seen;
    EXPECT_EQ(0, run.close());
}

// runvale_publish.exe replaces an existing program, the one it reads from among them.
TEST(PublishedDemo, RepublishingInPlaceReplacesTheProgram)
{
    TempFolder folder;
    const std::string document = folder.file("still.qelt");
    CStillDocumentWriter().writeStill(document);
    const std::string program = publish(folder, document, "still", video::DRIVER_OPENGL);
    CRunningProgram publisher(RUNVALE_PUBLISH_PROGRAM,
                              "\"" + std::string(RUNVALE_PROGRAM) + "\" \"" + program + "\" --from \"" + program
                                  + "\" --height 200");
    ASSERT_TRUE(publisher.isStarted());
    EXPECT_EQ(0, publisher.waitForExit());
    SPlayerSettingsTrailer record;
    std::vector<char> bytes;
    std::string error;
    ASSERT_TRUE(readPublishedProgram(program, record, bytes, error)) << error;
    EXPECT_EQ(200, record.WindowHeight);
    EXPECT_EQ(folder.read("still.qelt"), std::string(bytes.begin(), bytes.end()));
}

} // namespace
