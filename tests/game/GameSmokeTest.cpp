// Runs the real program pieces headless: window, context, pictures, font and sound
// through the platform layer, main-loop passes, and frames read back from OpenGL.
#include "game/GameGl.h"
#include "game/Bass.h"
#include "game/GameProgram.h"

#include "tests/game/TempFolder.h"
#include "tests/support/buildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

// The platform layer keeps the OpenGL library loaded to the end, so SDL's record of it
// outlives SDL_Quit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2-2.0.so\n";
}

namespace
{

struct SPixel
{
    int r, g, b;
};

// (x, y) from the top-left, as the game draws.
SPixel pixelAt(const SGameState& state, int x, int y)
{
    std::array<GLubyte, 4> rgba{};
    glReadPixels(x, state.viewHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return {rgba[0], rgba[1], rgba[2]};
}

bool near(SPixel pixel, SPixel expected)
{
    return std::abs(pixel.r - expected.r) <= 2 && std::abs(pixel.g - expected.g) <= 2 && std::abs(pixel.b - expected.b) <= 2;
}

int whitePixelsIn(const SGameState& state, int left, int top, int width, int height)
{
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
        {
            const SPixel p = pixelAt(state, x, y);
            count += p.r > 200 && p.g > 200 && p.b > 200;
        }
    return count;
}

void send(SGameProgram& game, EGameMessageType type, int32_t first = 0, int32_t second = 0)
{
    GameWindowProc(game, {type, first, second});
}

void click(SGameProgram& game, int32_t x, int32_t y)
{
    send(game, GAME_MESSAGE_MOUSE_MOVE, x, y);
    send(game, GAME_MESSAGE_LEFT_BUTTON_DOWN);
}

// Runs loop passes until at least frames frames were drawn; false when the loop ended.
bool runFrames(SGameProgram& game, int frames)
{
    for (int drawn = 0; drawn < frames;)
    {
        const uint32_t before = game.lastFrameTick;
        if (RunMainLoopPass(game) != LOOP_GO_ON)
            return false;
        drawn += game.lastFrameTick != before;
    }
    return true;
}

// The second frame of a new game whose first enemy enters at once, read back from OpenGL
// (the first frame turns on the depth test that every later frame has).
std::vector<uint32_t> playScreen(SGameProgram& game)
{
    game.state = SGameState();
    ResetTurret(game.state);
    game.state.screen = SCREEN_PLAY;
    game.state.spawnCounter = 26;
    PlayFrame(game);
    PlayFrame(game);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(game.state.viewWidth * game.state.viewHeight));
    glReadPixels(0, 0, game.state.viewWidth, game.state.viewHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int differentPixels(const std::vector<uint32_t>& one, const std::vector<uint32_t>& other)
{
    int count = 0;
    for (std::size_t i = 0; i < std::min(one.size(), other.size()); ++i)
        count += one[i] != other[i];
    return count;
}

class GameSmoke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(Folder.path()); // the score file goes here
        Game.programFolder = GAME_FILES_FOLDER;
        ASSERT_TRUE(OpenGameWindow(Game, 800, 600, false, 32));
    }

    void TearDown() override
    {
        CloseGameWindow(Game, false);
        ShutDownPlatform();
        std::filesystem::current_path(PreviousFolder);
    }

    TempFolder Folder;
    std::filesystem::path PreviousFolder;
    SGameProgram Game;
};

TEST_F(GameSmoke, loopDrawsTheMenuThenPlaysAndQuits)
{
    ASSERT_NE(Game.font.picture.list, 0u);
    ASSERT_NE(Game.pictures.turret.list, 0u);
    EXPECT_NE(Game.sounds.shot[0], 0u);
    EXPECT_NE(Game.sounds.explosion, 0u);
    EXPECT_TRUE(std::filesystem::exists("score.txt"));

    ASSERT_TRUE(runFrames(Game, 3));
    ASSERT_TRUE(DrawCurrentScreen(Game));
    EXPECT_TRUE(near(pixelAt(Game.state, 100, 100), {0, 128, 0}));   // green menu
    EXPECT_TRUE(near(pixelAt(Game.state, 560, 110), {0, 51, 230}));  // the "game" button
    EXPECT_GT(whitePixelsIn(Game.state, 615, 115, 60, 25), 20);      // its caption

    click(Game, 600, 130);
    ASSERT_TRUE(runFrames(Game, 3));
    ASSERT_EQ(Game.state.screen, SCREEN_PLAY);
    ASSERT_TRUE(DrawCurrentScreen(Game));
    EXPECT_TRUE(near(pixelAt(Game.state, 15, 15), {255, 0, 0}));     // the map's border
    EXPECT_TRUE(near(pixelAt(Game.state, 700, 500), {0, 0, 0}));     // beside the map
    EXPECT_TRUE(near(pixelAt(Game.state, 640, 55), {0, 255, 0}));    // the lives bar
    const SPixel turret = pixelAt(Game.state, 410, 400);
    EXPECT_FALSE(near(turret, {77, 77, 0}));                         // not the floor

    send(Game, GAME_MESSAGE_KEY_DOWN, KEY_ESCAPE);
    ASSERT_TRUE(runFrames(Game, 2));
    ASSERT_EQ(Game.state.screen, SCREEN_MENU);
    click(Game, 600, 370);
    ELoopPass pass = LOOP_GO_ON;
    for (int i = 0; i < 10000 && pass == LOOP_GO_ON; ++i)
        pass = RunMainLoopPass(Game);
    EXPECT_EQ(pass, LOOP_DONE);
}

// A picture cut short leaves out what shows it: the screen is the one that a picture of
// nothing but transparent pixels gives, which differs from the real picture's. Loaded over
// a picture that was there, it leaves nothing of that behind either.
TEST_F(GameSmoke, aRefusedPictureIsLeftOut)
{
    const std::vector<uint8_t> transparent = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8, 0, 0, 0, 0};
    const std::vector<uint8_t> cutShort = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 32, 0, 32, 8, 1, 2, 3};
    const std::pair<const char*, TgaTexture*> pictures[] = {
        {"turret.tga", &Game.pictures.turret},
        {"poop.tga", &Game.pictures.body},
        {"enemy.tga", &Game.pictures.enemy},
        {"font.tga", &Game.font.picture},
    };
    const std::vector<uint32_t> withAll = playScreen(Game);
    for (const auto& [name, picture] : pictures)
    {
        SCOPED_TRACE(name);
        std::string ioFault;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadTgaTexture(*picture, Folder.write(name, cutShort), ioFault));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(name + std::string(": pixels cut short")), std::string::npos);
        const std::vector<uint32_t> refused = playScreen(Game);

        ASSERT_TRUE(LoadTgaTexture(*picture, Folder.write(name, transparent), ioFault));
        const std::vector<uint32_t> withoutIt = playScreen(Game);
        EXPECT_GT(differentPixels(withoutIt, withAll), 0);
        EXPECT_EQ(differentPixels(refused, withoutIt), 0);
        ASSERT_TRUE(LoadTgaTexture(*picture, std::string(GAME_FILES_FOLDER) + "picture/" + name, ioFault));
    }
}

// Without a sound card, ALSA's lines about the missing card are not shown; with one (or a
// sound server) the sound opens.
// Each help word prints the usage, and "--version" the version line, and ends with 0 instead of
// starting the game, which without a display would end with 1.
TEST(GameProgram, aHelpWordOrTheVersionOptionPrintsInsteadOfStartingTheGame)
{
    const std::regex usage("usage: game\n[\\s\\S]*");
    const std::regex version("game [0-9]+(\\.[0-9]+)*\n");
    const struct
    {
        const char* arguments;
        const std::regex& printed;
    } cases[] = {
        {"--help", usage}, {"-h", usage}, {"/?", usage}, {"--version --help", usage}, {"--version", version},
        {"-x --version", version},
    };
    for (const auto& c : cases)
    {
        const std::string command = std::string("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY '")
            + GAME_PROGRAM + "' " + c.arguments + " 2>&1";
        FILE* output = popen(command.c_str(), "r");
        ASSERT_NE(output, nullptr);
        std::string printed;
        char buffer[256];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof(buffer), output)) > 0;)
            printed.append(buffer, read);
        const int status = pclose(output);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.arguments << ": " << printed;
        EXPECT_TRUE(std::regex_match(printed, c.printed)) << c.arguments << ": " << printed;
    }
}

TEST(GameSound, openingThroughAlsaWritesNothingToTheStandardError)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    BASS_Init(-1, 44100, 0, nullptr, nullptr);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    if (before)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// Sets the game's sound up with the audio driver and makes three streams of "Blast.wav" as
// every set-up does, then ends the process: 0 when a device opened as expected and the refused
// sounds were named once each, else 1 with what differed. The game opens its device once, for
// the process's life, so each driver is tried in a process of its own.
[[noreturn]] void exitAfterSettingUpSound(const std::string& driver)
{
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    const bool opened = BASS_Init(-1, 44100, 0, nullptr, nullptr);
    std::string said;
    std::string expected;
    bool refused = true;
    {
        TempFolder folder;
        const std::string missing = folder.file("Blast.wav");
        const std::string damaged = folder.write("Explosion.wav", "RIFF");
        expected = "Could not read sound " + missing + ": No such file or directory\n"
                   "Could not read sound " + damaged + ": not a RIFF WAVE file\n";
        testing::internal::CaptureStderr();
        for (int setUp = 0; setUp < 3; ++setUp)
            for (const std::string& sound : {missing, damaged})
                refused = refused && BASS_StreamCreateFile(false, sound.c_str(), 0, 0, 0) == 0;
        said = testing::internal::GetCapturedStderr();
    }
    const bool passed = opened == (driver == "dummy") && refused && said == expected;
    if (!passed)
        std::fprintf(stderr, "device opened: %d, every stream refused: %d, said:\n%sinstead of:\n%s", opened,
                     refused, said.c_str(), expected.c_str());
    std::_Exit(passed ? 0 : 1);
}

// A refused sound is named once, without an audio device (no such driver) and with one.
TEST(GameSoundFiles, aRefusedSoundIsNamedOnceWithOrWithoutADevice)
{
    // A new process, not a copy of this one, whose device may be open.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const std::string driver : {"none such", "dummy"})
    {
        SCOPED_TRACE(driver);
        EXPECT_EXIT(exitAfterSettingUpSound(driver), testing::ExitedWithCode(0), "");
    }
}

} // namespace
