// The game on Windows: the program as a process, then its window layer in process with
// posted window messages, a driven tick count, recorded message boxes and failing calls,
// and the sound stand-in over a recording wave-out device.
#include "game/Bass.h"
#include "game/GameGl.h"
#include "game/GamePath.h"
#include "game/GameProgram.h"
#include "game/GameWin32Calls.h"
#include "game/Screens.h"
#include "game/WaveSound.h"

#include "tests/game/ScriptedGame.h"
#include "tests/game/TempFolder.h"
#include "tests/support/buildPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> Boxes;
DWORD Ticks = 1000;
int Swaps = 0;

int recordMessageBox(HWND, const char* text, const char*, UINT)
{
    Boxes.push_back(text);
    return IDOK;
}

DWORD testTicks()
{
    return Ticks;
}

BOOL countSwap(HDC deviceContext)
{
    ++Swaps;
    return SystemGameWin32Calls().swapBuffers(deviceContext);
}

struct SPixel
{
    int r, g, b;
};

bool operator==(const SPixel& a, const SPixel& b)
{
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

std::ostream& operator<<(std::ostream& out, const SPixel& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace fs = std::filesystem;

// Folder names in Latin and in CJK letters, in UTF-8.
const char* const FOLDER_NAMES[] = {"caf\xC3\xA9", "\xE6\xBC\x94\xE7\xA4\xBA"};

// The game with its generated pictures and sounds, copied into the folder.
fs::path copyOfTheGame(const fs::path& folder)
{
    const fs::path source = fs::u8path(GAME_FILES_FOLDER);
    fs::create_directories(folder);
    for (const char* part : {"picture", "sound", "game.exe"})
        fs::copy(source / part, folder / part, fs::copy_options::recursive);
    return folder;
}

// Starts the game in the folder, its standard error into the file, closes its window once it
// shows one of 800 x 600 and gives its exit code; -1 when it did not show one or end.
long runGameUntilClosed(const fs::path& program, const fs::path& folder, const fs::path& errors)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE errorFile = CreateFileW(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = errorFile;
    startup.hStdError = errorFile;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &process);
    CloseHandle(errorFile);
    if (!started)
        return -1;

    HWND window = nullptr;
    for (int i = 0; i < 600 && !window; ++i, Sleep(50))
        window = FindWindowA("OpenGL", nullptr);
    RECT client{};
    GetClientRect(window, &client);
    const bool shown = window && client.right - client.left == 800 && client.bottom - client.top == 600;
    PostMessageA(window, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 2);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return shown && ended ? static_cast<long>(exitCode) : -1;
}

class GameWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SGameWin32Calls& calls = GameWin32Calls();
        calls = SystemGameWin32Calls();
        calls.messageBox = recordMessageBox;
        calls.tickCount = testTicks;
        calls.swapBuffers = countSwap;
        Boxes.clear();
        Ticks = 1000;
        Swaps = 0;
        // The real pointer stays off the window, so only posted moves reach the game.
        SetCursorPos(1270, 1010);
        PreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(Folder.path()); // the score file goes here
        Game.programFolder = GAME_FILES_FOLDER;
    }

    void TearDown() override
    {
        if (GamePlatformWindow())
            CloseGameWindow(Game, Game.fullscreen);
        ShutDownPlatform();
        std::filesystem::current_path(PreviousFolder);
        GameWin32Calls() = SystemGameWin32Calls();
    }

    // Opens the game's window; the clock stands just after a frame.
    bool open()
    {
        const bool opened = OpenGameWindow(Game, 800, 600, false, 32);
        Game.lastFrameTick = Ticks;
        return opened;
    }

    void post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        PostMessageA(GamePlatformWindow(), message, wParam, lParam);
    }

    void moveTo(int32_t x, int32_t y) { post(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

    // Hands every pending message to the game; no frame is due meanwhile.
    void dispatchPending()
    {
        MSG message;
        for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE); ++i)
            ASSERT_EQ(RunMainLoopPass(Game), LOOP_GO_ON);
    }

    // Makes a frame due and runs passes until it is drawn; the pass that draws it.
    ELoopPass frame()
    {
        Ticks += 11;
        const uint32_t before = Game.lastFrameTick;
        for (int i = 0; i < 1000; ++i)
        {
            const ELoopPass pass = RunMainLoopPass(Game);
            if (pass != LOOP_GO_ON || Game.lastFrameTick != before)
                return pass;
        }
        ADD_FAILURE() << "no frame was drawn";
        return LOOP_FAILED;
    }

    void activate()
    {
        post(WM_ACTIVATEAPP, 1);
        dispatchPending();
    }

    // Presses the left button over (x, y) for one frame.
    void clickAt(int32_t x, int32_t y)
    {
        moveTo(x, y);
        post(WM_LBUTTONDOWN);
        ASSERT_EQ(frame(), LOOP_GO_ON);
        post(WM_LBUTTONUP);
        dispatchPending();
    }

    // (x, y) from the top-left of the frame just drawn again.
    SPixel pixelAt(int x, int y)
    {
        std::array<GLubyte, 4> rgba{};
        glReadPixels(x, Game.state.viewHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

    std::string windowText()
    {
        char text[64] = {};
        GetWindowTextA(GamePlatformWindow(), text, sizeof(text));
        return text;
    }

    // Posts what changed between the game's input and the script's.
    void postScriptedInput(const SScriptedInput& input)
    {
        const std::pair<bool, uint8_t> keys[] = {
            {input.left, KEY_LEFT}, {input.right, KEY_RIGHT}, {input.up, KEY_UP}, {input.down, KEY_DOWN}};
        for (const auto& [down, key] : keys)
            if (down != (Game.state.keys[key] != 0))
                post(down ? WM_KEYDOWN : WM_KEYUP, key);
        if (input.pointerX != Game.state.pointerX || input.pointerY != Game.state.pointerY)
            moveTo(input.pointerX, input.pointerY);
        if (input.fire != Game.state.leftButton)
            post(input.fire ? WM_LBUTTONDOWN : WM_LBUTTONUP);
        dispatchPending();
    }

    TempFolder Folder;
    std::filesystem::path PreviousFolder;
    SGameProgram Game;
};

const SPixel MENU_GREEN = {0, 128, 0};
const SPixel BUTTON = {0, 51, 230};
const SPixel HOVERED_BUTTON = {0, 0, 128};

TEST(GameProgram, opensItsWindowAndEndsWithZeroOnClose)
{
    TempFolder folder;
    EXPECT_EQ(runGameUntilClosed(fs::u8path(GAME_FILES_FOLDER) / "game.exe", folder.path(), folder.path() / "errors"),
              0);
}

// Started from another folder, a game whose folder is named in any letters finds its
// pictures and sounds beside itself: it has nothing to say about them.
TEST(GameProgram, findsItsFilesInAFolderOfAnyName)
{
    TempFolder folder;
    for (const char* name : FOLDER_NAMES)
    {
        SCOPED_TRACE(name);
        const fs::path program = copyOfTheGame(folder.path() / fs::u8path(name)) / "game.exe";
        EXPECT_EQ(runGameUntilClosed(program, folder.path(), folder.path() / "errors"), 0);
        EXPECT_EQ(readFile(folder.file("errors")), "");
    }
}

TEST_F(GameWin32, scriptedGameFromMenuToBestScoresAndExit)
{
    // One unreadable line counts as empty; the table is written back sorted, best first.
    std::ofstream(Folder.file("score.txt"), std::ios::binary) << "7\r\nx\r\n120\r\n3\r\n3\r\n9\r\n1\r\n2\r\n5\r\n4\r\n";
    ASSERT_TRUE(open());
    EXPECT_TRUE(Boxes.empty());

    activate();
    moveTo(650, 130);
    ASSERT_EQ(frame(), LOOP_GO_ON);
    ASSERT_TRUE(DrawCurrentScreen(Game));
    EXPECT_EQ(pixelAt(100, 100), MENU_GREEN);
    EXPECT_EQ(pixelAt(560, 110), HOVERED_BUTTON); // "game", under the pointer
    EXPECT_EQ(pixelAt(560, 190), BUTTON);         // "score"

    clickAt(650, 130);
    ASSERT_EQ(Game.state.screen, SCREEN_PLAY);

    int32_t frames = 0;
    while (Game.state.screen == SCREEN_PLAY && frames < SCRIPTED_GAME_FRAMES + 10)
    {
        const SScriptedInput input = ScriptedInputAt(frames, Game.state);
        postScriptedInput(input);
        ASSERT_EQ(Game.state.pointerX, input.pointerX); // nothing but the script moved it
        ASSERT_EQ(frame(), LOOP_GO_ON);
        ++frames;
    }
    EXPECT_EQ(Game.state.screen, SCREEN_BEST_SCORES);
    EXPECT_EQ(frames, SCRIPTED_GAME_FRAMES);
    EXPECT_EQ(Game.state.score, SCRIPTED_GAME_SCORE);

    postScriptedInput({});
    ASSERT_EQ(frame(), LOOP_GO_ON);
    EXPECT_EQ(readFile(Folder.file("score.txt")), "120\r\n9\r\n7\r\n5\r\n4\r\n3\r\n3\r\n2\r\n1\r\n0\r\n");

    clickAt(600, 210); // "back to menu"
    EXPECT_EQ(Game.state.screen, SCREEN_MENU);

    clickAt(600, 370); // "exit"
    EXPECT_EQ(Game.state.screen, SCREEN_QUIT);
    const int swapsBefore = Swaps;
    EXPECT_EQ(frame(), LOOP_DONE);
    EXPECT_EQ(Swaps, swapsBefore + 1);
}

TEST_F(GameWin32, aProgramFolderOfAnyNameServesEveryPictureAndSound)
{
    for (const char* name : FOLDER_NAMES)
    {
        SCOPED_TRACE(name);
        Game = SGameProgram();
        Game.programFolder = copyOfTheGame(Folder.path() / "program" / fs::u8path(name)).u8string() + "\\";
        ASSERT_TRUE(open());
        for (const TgaTexture* picture : {&Game.pictures.background, &Game.pictures.turret, &Game.pictures.body,
                                          &Game.pictures.enemy, &Game.font.picture})
            EXPECT_NE(picture->list, 0u);
        for (const char* sound : {"sound\\Blast.wav", "sound\\Explosion.wav"})
        {
            WaveSound wave;
            std::string refusal;
            EXPECT_TRUE(ReadWaveSound(ResolveGamePath(sound, Game.programFolder), 44100, wave, refusal)) << refusal;
        }
        CloseGameWindow(Game, Game.fullscreen);
    }
}

TEST_F(GameWin32, messagesGoBeforeFramesAndTheCaptionShowsTheRate)
{
    ASSERT_TRUE(open());
    activate();
    EXPECT_EQ(windowText(), "vantor");

    Ticks += 11;
    moveTo(300, 200);
    const uint32_t before = Game.lastFrameTick;
    EXPECT_EQ(RunMainLoopPass(Game), LOOP_GO_ON);
    EXPECT_EQ(Game.lastFrameTick, before); // the message, not the due frame
    EXPECT_EQ(Game.state.pointerX, 300);
    ASSERT_EQ(frame(), LOOP_GO_ON);
    EXPECT_EQ(windowText(), "vantor");

    Ticks += 1000;
    ASSERT_EQ(frame(), LOOP_GO_ON);
    EXPECT_EQ(windowText().rfind(" [ FPS - ", 0), 0u);
    EXPECT_EQ(windowText().substr(windowText().size() - 3), " ] ");

    SendMessageA(GamePlatformWindow(), WM_SIZE, 0, MAKELPARAM(640, 0));
    EXPECT_EQ(Game.state.viewWidth, 640);
    EXPECT_EQ(Game.state.viewHeight, 1);
}

TEST_F(GameWin32, inactiveWindowDrawsNothingAndIgnoresF1)
{
    ASSERT_TRUE(open());
    post(WM_ACTIVATEAPP, 0);
    post(WM_KEYDOWN, KEY_F1);
    dispatchPending();
    const HWND window = GamePlatformWindow();
    const uint32_t before = Game.lastFrameTick;
    Ticks += 100;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RunMainLoopPass(Game), LOOP_GO_ON);
    EXPECT_EQ(Game.lastFrameTick, before);
    EXPECT_EQ(Game.state.keys[KEY_F1], 1);
    EXPECT_EQ(GamePlatformWindow(), window);
}

TEST_F(GameWin32, f1RebuildsWindowAndContextAndTheGameGoesOn)
{
    ASSERT_TRUE(open());
    activate();
    Game.state.screen = SCREEN_PLAY;
    Game.state.score = 40;
    AddEnemy(Game.state, ENEMY_DOWN, 100, 100);

    post(WM_KEYDOWN, KEY_F1);
    ASSERT_EQ(frame(), LOOP_GO_ON);
    EXPECT_TRUE(Game.fullscreen);
    ASSERT_NE(GamePlatformWindow(), nullptr);
    // Where the display refuses the mode, the game says so and opens a window instead.
    for (const std::string& box : Boxes)
        EXPECT_EQ(box, "Unable to switch to fullscreen!");
    EXPECT_EQ(Game.state.keys[KEY_F1], 0);
    EXPECT_EQ(Game.state.screen, SCREEN_PLAY);
    EXPECT_EQ(Game.state.score, 40);
    EXPECT_EQ(Game.state.enemies.size(), 1u);
    EXPECT_NE(Game.font.base, 0u);

    activate();
    post(WM_KEYDOWN, KEY_F1);
    ASSERT_EQ(frame(), LOOP_GO_ON);
    EXPECT_FALSE(Game.fullscreen);
    ASSERT_NE(GamePlatformWindow(), nullptr);
    RECT client{};
    GetClientRect(GamePlatformWindow(), &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
}

TEST_F(GameWin32, openingFailuresTearDownFirstThenSayWhy)
{
    struct SCase
    {
        const char* call;
        void (*breakCall)(SGameWin32Calls&);
        std::vector<std::string> boxes;
    };
    const char* const NO_CONTEXT = "Release of rendering context failed!";
    const SCase cases[] = {
        {"RegisterClassA", [](SGameWin32Calls& c) { c.registerClass = [](const WNDCLASSA*) -> ATOM { return 0; }; },
         {"Failed to register the window class!"}},
        {"CreateWindowExA",
         [](SGameWin32Calls& c) {
             c.createWindow = [](DWORD, const char*, const char*, DWORD, int, int, int, int, HINSTANCE) -> HWND {
                 return nullptr;
             };
         },
         {NO_CONTEXT, "Unable to create window!"}},
        {"GetDC", [](SGameWin32Calls& c) { c.getDC = [](HWND) -> HDC { return nullptr; }; },
         {NO_CONTEXT, "Unable to get a device context!"}},
        {"ChoosePixelFormat",
         [](SGameWin32Calls& c) { c.choosePixelFormat = [](HDC, const PIXELFORMATDESCRIPTOR*) { return 0; }; },
         {NO_CONTEXT, "Unable to find a suitable pixel format"}},
        {"SetPixelFormat",
         [](SGameWin32Calls& c) {
             c.setPixelFormat = [](HDC, int, const PIXELFORMATDESCRIPTOR*) -> BOOL { return FALSE; };
         },
         {NO_CONTEXT, "Unable to set the pixel format"}},
        {"wglCreateContext", [](SGameWin32Calls& c) { c.createContext = [](HDC) -> HGLRC { return nullptr; }; },
         {NO_CONTEXT, "Unable to create an OpenGL rendering context"}},
        {"wglMakeCurrent",
         [](SGameWin32Calls& c) {
             c.makeCurrent = [](HDC, HGLRC context) -> BOOL { return context ? FALSE : TRUE; };
         },
         {"Unable to activate OpenGL rendering context"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.call);
        Boxes.clear();
        // Releasing no context succeeds on Windows; wine refuses it when none is current.
        GameWin32Calls().makeCurrent = [](HDC dc, HGLRC context) -> BOOL {
            return context ? SystemGameWin32Calls().makeCurrent(dc, context) : TRUE;
        };
        c.breakCall(GameWin32Calls());
        EXPECT_FALSE(open());
        EXPECT_EQ(Boxes, c.boxes);
        EXPECT_EQ(GamePlatformWindow(), nullptr);
        GameWin32Calls() = SystemGameWin32Calls();
        GameWin32Calls().messageBox = recordMessageBox;
        GameWin32Calls().tickCount = testTicks;
    }
}

TEST_F(GameWin32, everyFailedReleaseIsReportedAndTheTearDownGoesOn)
{
    ASSERT_TRUE(open());
    SGameWin32Calls& calls = GameWin32Calls();
    calls.makeCurrent = [](HDC, HGLRC) -> BOOL { return FALSE; };
    calls.deleteContext = [](HGLRC) -> BOOL { return FALSE; };
    calls.releaseDC = [](HWND, HDC) { return 0; };
    calls.destroyWindow = [](HWND) -> BOOL { return FALSE; };
    calls.unregisterClass = [](const char*, HINSTANCE) -> BOOL { return FALSE; };
    CloseGameWindow(Game, false);
    const std::vector<std::string> expected = {
        "Release of DC and RC failed!",      "Release of rendering context failed!", "Release of device context failed!",
        "Unable to destroy window!",         "Unable to unregister window class!",
    };
    EXPECT_EQ(Boxes, expected);
    EXPECT_EQ(GamePlatformWindow(), nullptr);
}

// A wave-out device that keeps the buffers it is given and records their loudest sample.
HANDLE DeviceEvent = nullptr;
std::atomic<int> Writes{0};
std::atomic<int> Peak{0};
WAVEHDR* Written[8] = {};

MMRESULT openRecordingDevice(HWAVEOUT* device, UINT, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR,
                             DWORD flags)
{
    if (format->nChannels != 2 || format->wBitsPerSample != 16 || format->nSamplesPerSec != 44100
        || flags != CALLBACK_EVENT)
        return MMSYSERR_INVALPARAM;
    DeviceEvent = reinterpret_cast<HANDLE>(callback);
    *device = reinterpret_cast<HWAVEOUT>(1);
    return MMSYSERR_NOERROR;
}

MMRESULT writeToRecordingDevice(HWAVEOUT, WAVEHDR* header, UINT)
{
    const auto* samples = reinterpret_cast<const int16_t*>(header->lpData);
    for (DWORD i = 0; i < header->dwBufferLength / 2; ++i)
        if (std::abs(samples[i]) > Peak)
            Peak = std::abs(samples[i]);
    const int index = Writes++;
    if (index < 8)
        Written[index] = header;
    return MMSYSERR_NOERROR;
}

TEST(GameSound, shotPlaysThroughTheWaveOutDevice)
{
    SGameWin32Calls& calls = GameWin32Calls();
    calls.waveOutOpen = openRecordingDevice;
    calls.waveOutPrepareHeader = [](HWAVEOUT, WAVEHDR*, UINT) -> MMRESULT { return MMSYSERR_NOERROR; };
    calls.waveOutWrite = writeToRecordingDevice;

    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    const int queued = Writes;
    ASSERT_GT(queued, 0);
    EXPECT_EQ(Peak, 0); // silence until something plays

    EXPECT_EQ(BASS_StreamCreateFile(false, "no such file.wav", 0, 0, 0), 0u);
    const HSTREAM shot = BASS_StreamCreateFile(false, (std::string(GAME_FILES_FOLDER) + "sound/Blast.wav").c_str(), 0, 0, 0);
    ASSERT_NE(shot, 0u);
    EXPECT_TRUE(BASS_ChannelPlay(shot, false));

    // The device hands the buffers back; the feeder refills them with the shot.
    for (int i = 0; i < queued; ++i)
        Written[i]->dwFlags |= WHDR_DONE;
    SetEvent(DeviceEvent);
    // A generous limit for the feeder thread, which a busy machine may start late.
    for (int i = 0; i < 3000 && Writes < 2 * queued; ++i)
        Sleep(10);
    EXPECT_GE(Writes, 2 * queued);
    EXPECT_GT(Peak, 1000);
}

} // namespace
