// The player on the real device and OpenGL driver, headless (SDL's offscreen driver): the
// loading screen shows the recorded colour, the window carries the caption, the window's own
// events have the still picture drawn again, and its close (as the script's own end) ends a
// command that the system native waits for, a native that waits for a file or a pipe, and a
// run that loops.
#include "tests/player/shell/playerInternals.h"
#include "tests/player/shell/playerTestSupport.h"

#include "engine/core/ILogger.h"
#include "engine/core/tarnLog.h"
#include "engine/device/CTarnDeviceSDL.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

#include "player/shell/playerPlatform.h"
#include "tests/support/processGroup.h"

#include <SDL_events.h>
#include <SDL_video.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

using namespace tarn;
using namespace tarn::playertest;

namespace {

// Counts the white pixels of the shot inside and outside a rectangle.
void countInk(video::IImage* shot, const core::rect<s32>& box, int& inside, int& outside)
{
    inside = outside = 0;
    const core::dimension2d<s32>& size = shot->getDimension();
    for (s32 y = 0; y < size.Height; ++y)
        for (s32 x = 0; x < size.Width; ++x)
            if (shot->getPixel(static_cast<u32>(x), static_cast<u32>(y)).color == 0xFFFFFFFF)
                ++(box.isPointInside(core::position2d<s32>(x, y)) ? inside : outside);
}

// The SDL device whose loop the test steps: each turn first runs OnTurn, and sleeping moves
// the test clock instead of waiting.
class CSteppedSDLDevice : public CTarnDeviceSDL
{
public:
    explicit CSteppedSDLDevice(const SDeviceCreationParameters& params) : CTarnDeviceSDL(params) {}

    bool run() override
    {
        if (OnTurn)
            OnTurn();
        return CTarnDeviceSDL::run();
    }

    void sleep(u32 milliseconds, bool) override { testClock() += milliseconds; }

    std::function<void()> OnTurn;
};

// The settings of an OpenGL window of the size.
SPlayerSettingsTrailer openGLWindow(s32 width, s32 height)
{
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    settings.DriverType = video::DRIVER_OPENGL;
    settings.WindowWidth = width;
    settings.WindowHeight = height;
    return settings;
}

void pushWindowEvent(SDL_Window* window, Uint8 kind)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = kind;
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

// The ways a player is ended while a native waits: closing the window, SDL's quit event (as
// the system turns a request to end into), each pushed once the native waits, and the script's
// own end before the native.
const struct SPlayerEnd
{
    const char* Name;
    const char* BeforeNative;
    Uint32 Event; // 0 for none
    Uint8 WindowEvent;
} PLAYER_ENDS[] = {
    {"the window closed", "", SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE},
    {"the quit event", "", SDL_QUIT, 0},
    {"the script's own end", "vqbEndProgram();", 0, 0},
};

// The frame handler's script: the end's own end, if any, then the body.
std::string frameScriptEndedBy(const SPlayerEnd& end, const std::string& body)
{
    return std::string("function onFrame() {\n  ") + end.BeforeNative + "\n" + body + "}\n"
           "vqbRegisterOnFrameEvent('onFrame');\n";
}

// Plays the published document with the script until it ends, with its debug output when
// asked; the end's event (if any) is pushed for the player's window once the file is there, or
// two minutes later: far beyond what a command takes to start on a busy machine.
void playEndedBy(const SPlayerEnd& end, const std::string& script, const std::string& file, bool debug = false)
{
    CPlayer player(debug, true, script.c_str());
    ASSERT_NE(nullptr, player.getDevice());
    SDL_Event event = {};
    event.type = end.Event;
    event.window.windowID = SDL_GetWindowID(static_cast<CTarnDeviceSDL*>(player.getDevice())->getWindow());
    event.window.event = end.WindowEvent;
    std::thread closer([&] {
        for (int waited = 0; event.type != 0 && !std::filesystem::exists(file) && waited < 120000; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (event.type != 0)
            SDL_PushEvent(&event);
    });
    player.run();
    closer.join();
}

// Asked to end before its window exists, the player ends as soon as it has one, with exit
// code 0 as later.
TEST_F(PlayerTest, AnEndRequestedBeforeTheWindowEndsThePlayerOnceItHasOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    settings.DriverType = video::DRIVER_OPENGL;
    useProgram(publish(settings, ""));
    EXPECT_EXIT(
        {
            player::platform::endOnTerminationRequests(nullptr);
            std::raise(SIGTERM);
            CPlayer player(false, false, nullptr, SPlayerFactories());
            player.run();
            std::exit(player.getDevice() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerTest, LoadingScreenOnOpenGL)
{
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    settings.DriverType = video::DRIVER_OPENGL;
    settings.WindowWidth = 128;
    settings.WindowHeight = 64;
    settings.ColorBits = 32;
    settings.LoadingColor = 0xFF336699;
    setLoadingText(settings, "$PROGRESS$HHHH");
    useProgram(publish(settings, ""));

    CPlayer player(true, false, nullptr);
    ASSERT_NE(nullptr, player.getDevice());
    video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(128, shot->getDimension().Width);
    EXPECT_EQ(0xFF336699u, shot->getPixel(3, 3).color);
    EXPECT_EQ(0xFF336699u, shot->getPixel(124, 60).color);

    // The text, without its progress marker, centred.
    const core::dimension2d<s32> text =
        player.getDevice()->getGUIEnvironment()->getBuiltInFont()->getDimension(L"HHHH");
    const core::rect<s32> box((128 - text.Width) / 2 - 1, (64 - text.Height) / 2 - 1, (128 + text.Width) / 2 + 1,
                              (64 + text.Height) / 2 + 1);
    int inside = 0;
    int outside = 0;
    countInk(shot, box, inside, outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(0, outside);
    shot->drop();

    SDL_Window* window = static_cast<CTarnDeviceSDL*>(player.getDevice())->getWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_STREQ("runvale: no document - Testing. Press ESCAPE to close", SDL_GetWindowTitle(window));
}

TEST_F(PlayerTest, UnusableWindowSizesPassCleanly)
{
    const s32 sizes[][2] = {{0, 0}, {-5, -7}, {0, 480}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
        settings.DriverType = video::DRIVER_OPENGL;
        settings.WindowWidth = size[0];
        settings.WindowHeight = size[1];
        useProgram(publish(settings));
        // The size goes to the window system as recorded; the window it gives (or none)
        // takes the loading screen and the teardown without harm.
        CPlayer player(false, false, nullptr);
    }
}

TEST_F(PlayerTest, CorruptRecordFallsBackToOpenGLWithoutDocument)
{
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    settings.DriverType = static_cast<s8>(0xFF);
    settings.WindowWidth = 32;
    settings.WindowHeight = 32;
    setLoadingText(settings, "\xC3 not UTF-8");
    const std::string program = publish(settings);
    // Move the document range past the end of the file.
    std::fstream file(program, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-static_cast<std::streamoff>(PLAYER_SETTINGS_SIZE) + 8, std::ios::end);
    const u32 size = 0xFFFFFFFFu;
    file.write(reinterpret_cast<const char*>(&size), sizeof(size));
    file.close();
    useProgram(program);

    CPlayer player(false, false, nullptr);
    ASSERT_NE(nullptr, player.getDevice());
    EXPECT_EQ(video::DRIVER_OPENGL, player.getDevice()->getVideoDriver()->getDriverType());
    EXPECT_EQ(nullptr, player.openEmbeddedDocument());
}

// The per-frame handler draws over the scene of a real OpenGL frame.
TEST_F(PlayerTest, ScriptRectangleShowsInAnOpenGLFrame)
{
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    settings.DriverType = video::DRIVER_OPENGL;
    settings.WindowWidth = 96;
    settings.WindowHeight = 64;
    settings.ColorBits = 32;
    useProgram(publish(settings, ""));
    const std::string script = Folder.write(
        "draw.js", "function frame() { vqbDrawColoredRectangle(-16711936, 10, 10, 50, 30); }"
                   "vqbRegisterOnFrameEvent('frame');");

    CPlayer player(false, true, script.c_str());
    ASSERT_NE(nullptr, player.getDevice());
    CPlayerInspector::drawFrame(player);
    video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(0xFF00FF00u, shot->getPixel(20, 20).color);
    EXPECT_NE(0xFF00FF00u, shot->getPixel(70, 50).color);
    shot->drop();
}

// With the log level raised no "Resizing window" line reaches the player: resizing,
// exposing and focusing the window have it draw its still picture again all the same, in the
// turn they come, and a log line that nothing shows does not.
TEST_F(PlayerTest, WindowEventsDrawTheStillPictureAgainWithTheLogLevelRaised)
{
    useProgram(publish(openGLWindow(64, 48), ""));
    CSteppedSDLDevice* device = nullptr;
    SPlayerFactories factories;
    factories.CreateDevice = [&device](const SDeviceCreationParameters& params) {
        device = new CSteppedSDLDevice(params);
        return device;
    };
    factories.CreateSoundEngine = [] { return nullptr; };
    factories.CreateScriptEngine = [](TarnwickDevice*, wavrel::ISoundEngine*) { return nullptr; };
    CPlayer player(false, false, nullptr, factories);
    ASSERT_NE(nullptr, player.getDevice());
    ASSERT_EQ(video::DRIVER_OPENGL, device->getVideoDriver()->getDriverType());
    SDL_Window* window = device->getWindow();
    device->getLogger()->setLogLevel(LOG_WARNING);

    // One step every other turn; the turns between them sleep.
    const std::function<void()> steps[] = {
        [] {},
        [window] { SDL_SetWindowSize(window, 80, 60); },
        [window] { pushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED); },
        [window] { pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED); },
        [] { logText("a warning", LOG_WARNING); },
    };
    const u32 turns = 2 * (sizeof(steps) / sizeof(steps[0]));
    std::vector<u32> framesBefore;
    device->OnTurn = [&] {
        const u32 turn = static_cast<u32>(framesBefore.size());
        framesBefore.push_back(CPlayerInspector::countFrames(player));
        if (turn == turns)
            device->closeDevice();
        else if (turn % 2 == 0)
            steps[turn / 2]();
    };
    player.run();

    ASSERT_EQ(turns + 1, framesBefore.size());
    std::vector<u32> drawn;
    for (u32 turn = 0; turn < turns; ++turn)
        drawn.push_back(framesBefore[turn + 1] - framesBefore[turn]);
    EXPECT_EQ((std::vector<u32>{1, 0, 1, 0, 1, 0, 1, 0, 0, 0}), drawn);
    EXPECT_EQ(core::dimension2d<s32>(80, 60), device->getVideoDriver()->getScreenSize());
}

// Closing the window, SDL's quit event (as the system turns a request to end into) and the
// script's own end each end the command that the system native waits for, with its group, or
// keep it from starting: the frame goes on and the player ends after it.
TEST_F(PlayerTest, EveryEndOfThePlayerEndsTheCommandTheSystemNativeWaitsFor)
{
    useProgram(publish(openGLWindow(64, 48), ""));
    const std::string group = Folder.file("group");
    const std::string finished = Folder.file("finished");
    const std::string command = "echo $$ > '" + group + ".tmp'; mv '" + group + ".tmp' '" + group +
                                "'; trap '' TERM; sleep 60; : > '" + finished + "'";
    for (const SPlayerEnd& c : PLAYER_ENDS) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(group);
        playEndedBy(c, Folder.write("end.js", frameScriptEndedBy(c, "  system(\"" + command + "\");\n")), group);
        if (c.Event == 0) {
            EXPECT_FALSE(std::filesystem::exists(group)) << "started after the end";
            continue;
        }
        const pid_t commandGroup = std::stoi(Folder.read("group"));
        EXPECT_TRUE(test::endsWithin(commandGroup, std::chrono::seconds(120)));
    }
    EXPECT_FALSE(std::filesystem::exists(finished));
}

// Closing the window, SDL's quit event and the script's own end each end a native that waits
// to open a pipe that nobody writes or to write into a full one that nobody reads, and a run
// that loops, long before the run's time would stop it (which the debug output would show):
// the native returns, failing, and the script goes on; the loop is stopped; the player ends
// after the frame.
TEST_F(PlayerTest, EveryEndOfThePlayerEndsANativeThatWaitsOrALoop)
{
    useProgram(publish(openGLWindow(64, 48), ""));
    const std::string unwritten = Folder.file("unwritten");
    ASSERT_EQ(0, mkfifo(unwritten.c_str(), 0600));
    const std::string unread = Folder.file("unread");
    ASSERT_EQ(0, mkfifo(unread.c_str(), 0600));
    const int reader = open(unread.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::string waiting = Folder.file("waiting");
    const std::string after = Folder.file("after");
    const struct
    {
        const char* Name;
        std::string Hold;
        std::string After;
    } holds[] = {
        {"a read", "vqbReadFileContent('" + unwritten + "');", "went on"},
        {"a write", "vqbWriteFileContent('" + unread + "', 'x'.repeat(1 << 20));", "went on"},
        {"a loop", "for (;;) {}", ""},
    };
    for (const auto& hold : holds) {
        for (const SPlayerEnd& c : PLAYER_ENDS) {
            SCOPED_TRACE(std::string(hold.Name) + ", " + c.Name);
            std::filesystem::remove(waiting);
            std::filesystem::remove(after);
            const std::string body = "  vqbWriteFileContent('" + waiting + "', 'yes');\n"
                                     "  " + hold.Hold + "\n"
                                     "  vqbWriteFileContent('" + after + "', 'went on');\n";
            testing::internal::CaptureStdout();
            playEndedBy(c, Folder.write("end.js", frameScriptEndedBy(c, body)), waiting, true);
            const std::string output = testing::internal::GetCapturedStdout();
            EXPECT_EQ(std::string::npos, output.find("Script stopped")) << output;
            EXPECT_EQ(hold.After, Folder.read(after));
            // What the write left in the pipe goes, so that the next write waits again.
            char drained[65536];
            while (read(reader, drained, sizeof(drained)) > 0) {
            }
        }
    }
    close(reader);
}

} // namespace
