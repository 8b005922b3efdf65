#include "game/Screens.h"

#include "game/GameProgram.h"
#include "game/ScoreFile.h"
#include "tests/game/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// One menu frame's button handling, in drawing order.
void menuFrame(SGameState& state)
{
    for (const SMenuButton& button : MENU_BUTTONS)
        PressMenuButton(state, button);
}

SGameState pointingAt(int32_t x, int32_t y, bool pressed)
{
    SGameState state;
    state.pointerX = x;
    state.pointerY = y;
    state.leftButton = pressed;
    return state;
}

} // end anonymous namespace

TEST(Screens, menuButtonsLeadToTheirScreens)
{
    struct SCase
    {
        int32_t x, y;
        int16_t screen;
    };
    const SCase cases[] = {
        {600, 130, SCREEN_PLAY}, {600, 210, SCREEN_BEST_SCORES}, {600, 370, SCREEN_QUIT},
        {551, 101, SCREEN_PLAY}, {749, 159, SCREEN_PLAY},
        {550, 130, SCREEN_MENU}, {750, 130, SCREEN_MENU}, {600, 100, SCREEN_MENU}, {600, 160, SCREEN_MENU}, // edges
        {100, 100, SCREEN_MENU}, {600, 300, SCREEN_MENU},
    };
    for (const SCase& c : cases)
    {
        SGameState state = pointingAt(c.x, c.y, true);
        menuFrame(state);
        EXPECT_EQ(state.screen, c.screen) << c.x << ", " << c.y;
    }
}

TEST(Screens, aPressIsSpentOverAButtonButStaysPendingElsewhere)
{
    SGameState outside = pointingAt(100, 100, true);
    menuFrame(outside);
    EXPECT_TRUE(outside.leftButton);

    // Moving onto a button with the button held counts as a click.
    outside.pointerX = 600;
    outside.pointerY = 130;
    menuFrame(outside);
    EXPECT_EQ(outside.screen, SCREEN_PLAY);
    EXPECT_FALSE(outside.leftButton);
}

TEST(Screens, oneClickOnScoreDoesNotAlsoPressBackToMenu)
{
    SGameState state = pointingAt(600, 210, true);
    menuFrame(state);
    ASSERT_EQ(state.screen, SCREEN_BEST_SCORES);
    EXPECT_TRUE(PressMenuButton(state, BACK_TO_MENU_BUTTON)); // highlighted, same place
    EXPECT_EQ(state.screen, SCREEN_BEST_SCORES);

    state.leftButton = true;
    PressMenuButton(state, BACK_TO_MENU_BUTTON);
    EXPECT_EQ(state.screen, SCREEN_MENU);
}

TEST(Screens, bestScoresSortDescendingAndKeepEqualPlaces)
{
    int32_t scores[BEST_SCORE_COUNT] = {5, 70, -1, 70, 0, 3, 900, 2, 2, 8};
    SortBestScores(scores);
    const int32_t expected[BEST_SCORE_COUNT] = {900, 70, 70, 8, 5, 3, 2, 2, 0, -1};
    for (int k = 0; k < BEST_SCORE_COUNT; ++k)
        EXPECT_EQ(scores[k], expected[k]);
}

TEST(Screens, theScoreFileIsWrittenOncePerVisit)
{
    TempFolder folder;
    const std::string path = folder.file("score.txt");
    SGameState state;
    state.screen = SCREEN_BEST_SCORES;
    state.bestScores[9] = 40;
    std::string fault;

    EXPECT_TRUE(UpdateBestScoreScreen(state, path, fault));
    EXPECT_EQ(state.bestScores[0], 40);
    EXPECT_EQ(folder.read("score.txt"), "40\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");

    std::filesystem::remove(path);
    UpdateBestScoreScreen(state, path, fault);
    EXPECT_FALSE(std::filesystem::exists(path));

    // "back to menu" pressed this frame: the next visit writes again.
    state.screen = SCREEN_MENU;
    UpdateBestScoreScreen(state, path, fault);
    EXPECT_FALSE(std::filesystem::exists(path));
    state.screen = SCREEN_BEST_SCORES;
    UpdateBestScoreScreen(state, path, fault);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A click or a key tap whose press and release both fall between two frames is seen by the
// next frame; a release after a frame saw the press takes effect at once.
TEST(Screens, aTapBetweenTwoFramesIsSeenByTheNextFrame)
{
    SGameProgram game;
    SGameState& state = game.state;
    state.pointerX = 600;
    state.pointerY = 130;
    GameWindowProc(game, {GAME_MESSAGE_LEFT_BUTTON_DOWN});
    GameWindowProc(game, {GAME_MESSAGE_LEFT_BUTTON_UP});
    menuFrame(state);
    NoteInputSeen(state);
    EXPECT_EQ(state.screen, SCREEN_PLAY);
    EXPECT_FALSE(state.leftButton);

    GameWindowProc(game, {GAME_MESSAGE_KEY_DOWN, KEY_ESCAPE});
    GameWindowProc(game, {GAME_MESSAGE_KEY_UP, KEY_ESCAPE});
    EXPECT_EQ(state.keys[KEY_ESCAPE], 1) << "the next frame sees the tap";
    NoteInputSeen(state);
    EXPECT_EQ(state.keys[KEY_ESCAPE], 0) << "and no later one";

    GameWindowProc(game, {GAME_MESSAGE_KEY_DOWN, KEY_LEFT});
    NoteInputSeen(state);
    EXPECT_EQ(state.keys[KEY_LEFT], 1) << "a held key stays down";
    GameWindowProc(game, {GAME_MESSAGE_KEY_UP, KEY_LEFT});
    EXPECT_EQ(state.keys[KEY_LEFT], 0);
    GameWindowProc(game, {GAME_MESSAGE_LEFT_BUTTON_DOWN});
    NoteInputSeen(state);
    GameWindowProc(game, {GAME_MESSAGE_LEFT_BUTTON_UP});
    EXPECT_FALSE(state.leftButton);
}
