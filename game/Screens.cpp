#include "game/Screens.h"

#include "game/ScoreFile.h"

#include <utility>

const SMenuButton MENU_BUTTONS[MENU_BUTTON_COUNT] = {
    {SCREEN_PLAY, 550, 100, 200, 60, "game", 620, 135},
    {SCREEN_BEST_SCORES, 550, 180, 200, 60, "score", 615, 215},
    {SCREEN_QUIT, 550, 340, 200, 60, "exit", 620, 380},
};

const SMenuButton BACK_TO_MENU_BUTTON = {SCREEN_MENU, 550, 180, 200, 60, "back to menu", 580, 215};

bool PressMenuButton(SGameState& state, const SMenuButton& button)
{
    const float px = static_cast<float>(state.pointerX);
    const float py = static_cast<float>(state.pointerY);
    const bool inside = button.x < px && px < button.x + button.width
        && button.y < py && py < button.y + button.height;
    if (!inside)
        return false;
    if (state.leftButton)
        state.screen = button.target;
    state.leftButton = false;
    return true;
}

void SortBestScores(int32_t (&bestScores)[BEST_SCORE_COUNT])
{
    for (int i = 0; i < BEST_SCORE_COUNT - 1; ++i)
        for (int j = i + 1; j < BEST_SCORE_COUNT; ++j)
            if (bestScores[i] < bestScores[j])
                std::swap(bestScores[i], bestScores[j]);
}

bool UpdateBestScoreScreen(SGameState& state, const std::string& scoreFilePath, std::string& fault)
{
    SortBestScores(state.bestScores);
    bool written = true;
    if (!state.bestScoresSaved)
    {
        written = WriteScoreFile(scoreFilePath, state.bestScores, fault);
        state.bestScoresSaved = true;
    }
    if (state.screen != SCREEN_BEST_SCORES)
        state.bestScoresSaved = false;
    return written;
}
