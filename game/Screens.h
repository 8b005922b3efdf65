#ifndef TARN_GAME_SCREENS_H
#define TARN_GAME_SCREENS_H

#include "game/GameState.h"

#include <string>

// The buttons of the menu and the best-score screen, and the best-score screen's rules.

struct SMenuButton
{
    int16_t target;
    float x, y, width, height;
    const char* caption;
    int32_t captionX, captionY;
};

const int MENU_BUTTON_COUNT = 3;
extern const SMenuButton MENU_BUTTONS[MENU_BUTTON_COUNT];
extern const SMenuButton BACK_TO_MENU_BUTTON;

// Whether the pointer lies strictly inside the button. Over the button a held left button
// switches to its target screen, and the press is spent either way, so it reaches no other
// button and no later screen.
bool PressMenuButton(SGameState& state, const SMenuButton& button);

// Highest first; equal scores keep their places.
void SortBestScores(int32_t (&bestScores)[BEST_SCORE_COUNT]);

// Sorts the table and writes it to the score file once per visit of the screen; false and
// the fault when the file cannot be written.
bool UpdateBestScoreScreen(SGameState& state, const std::string& scoreFilePath, std::string& fault);

#endif // TARN_GAME_SCREENS_H
