// The program's failure paths: a full-screen mode that cannot be set, files that exist but
// cannot be read, and a machine without a display. The fatal ones run in a child process.
#include "game/GameProgram.h"

#include "tests/game/TempFolder.h"
#include "tests/support/buildPaths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{

// The fatal paths end the program with a non-zero code after their report.
bool endedWithFailure(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) != 0;
}

// Opens the game window with the score file in folder and the pictures and sounds taken
// from programFolder.
bool openInFolder(SGameProgram& game, const TempFolder& folder, const std::string& programFolder)
{
    std::filesystem::current_path(folder.path());
    game.programFolder = programFolder;
    return OpenGameWindow(game, 800, 600, false, 32);
}

} // end anonymous namespace

// The offscreen display has no 800 x 600 mode: F1 says so and the game stays in its window.
TEST(GameFailure, fullscreenWithoutTheExactModeKeepsTheWindow)
{
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    TempFolder folder;
    auto game = std::make_unique<SGameProgram>();
    ASSERT_TRUE(openInFolder(*game, folder, GAME_FILES_FOLDER));

    testing::internal::CaptureStderr();
    GameWindowProc(*game, {GAME_MESSAGE_KEY_DOWN, KEY_F1});
    ELoopPass pass = LOOP_GO_ON;
    for (int i = 0; i < 100 && pass == LOOP_GO_ON && !game->fullscreen; ++i)
        pass = RunMainLoopPass(*game); // pending messages go first
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(pass, LOOP_GO_ON);
    EXPECT_TRUE(game->fullscreen);
    EXPECT_NE(errors.find("Unable to switch to fullscreen!"), std::string::npos) << errors;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(game->state.viewWidth, 800);
    EXPECT_EQ(game->state.viewHeight, 600);

    CloseGameWindow(*game, game->fullscreen);
    ShutDownPlatform();
    std::filesystem::current_path(previousFolder);
}

TEST(GameFailure, fatalFileErrorsAndAMissingDisplayEndTheProgramWithAReport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;

    // A picture that exists but cannot be read (a folder in its place).
    TempFolder programFolder;
    std::filesystem::create_directories(programFolder.file("picture/turret.tga"));
    EXPECT_EXIT(
        {
            auto game = std::make_unique<SGameProgram>();
            openInFolder(*game, folder, programFolder.path().string() + "/");
        },
        endedWithFailure, "Could not read picture .*turret\\.tga");

    // A score file that cannot be read.
    TempFolder scoreFolder;
    std::filesystem::create_directories(scoreFolder.file("score.txt"));
    EXPECT_EXIT(
        {
            auto game = std::make_unique<SGameProgram>();
            openInFolder(*game, scoreFolder, GAME_FILES_FOLDER);
        },
        endedWithFailure, "Could not read the score file .*score\\.txt");

    // No display: SDL's dummy driver and no DISPLAY stand for a machine without one.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            auto game = std::make_unique<SGameProgram>();
            std::exit(RunGame(*game));
        },
        endedWithFailure, "No display");

    // A machine without a display, nor Wayland's runtime folder, where SDL tries every driver:
    // the game's report is all that is written.
    EXPECT_EXIT(
        {
            for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"})
                unsetenv(name);
            auto game = std::make_unique<SGameProgram>();
            std::exit(RunGame(*game));
        },
        endedWithFailure, ::testing::MatchesRegex("Error: No display: [^\n]*\n[^\n]*\n[^\n]*\n"));
}
