#ifndef TARN_GAME_GAMEPROGRAM_H
#define TARN_GAME_GAMEPROGRAM_H

#include "game/Bass.h"
#include "game/FontUnit.h"
#include "game/GamePlatform.h"
#include "game/GameState.h"
#include "game/PlayRules.h"
#include "game/TgaTexture.h"

#include <cstdint>
#include <string>

// The four streams the game creates at each set-up; only the first shot stream is played.
struct SGameSounds : public IGameSounds
{
    HSTREAM shot[3] = {};
    HSTREAM explosion = 0;

    void playShot() override;
    void playExplosion() override;
};

struct SGamePictures
{
    TgaTexture background; // loaded, never drawn
    TgaTexture turret;
    TgaTexture body;
    TgaTexture enemy;
};

// Everything the program owns for its whole run.
struct SGameProgram
{
    SGameState state;
    SGamePictures pictures;
    SGameFont font;
    SGameSounds sounds;
    bool fullscreen = false;
    std::string programFolder;

    int32_t frameCounter = 0;  // frames since the last frame-rate update
    uint32_t rateTimeBase = 0; // tick of the last frame-rate update
    uint32_t lastFrameTick = 0;
    int32_t frameRate = 0;
};

enum ELoopPass
{
    LOOP_GO_ON,
    LOOP_DONE,  // the loop ends and the window is torn down
    LOOP_FAILED // reopening the window failed: the program ends at once
};

// Window, context, view and set-up; false after showing the failure message.
bool OpenGameWindow(SGameProgram& game, int32_t width, int32_t height, bool fullscreen, int32_t colourBits);
void CloseGameWindow(SGameProgram& game, bool fullscreen);
void ResizeView(SGameState& state, int32_t width, int32_t height);
void GameWindowProc(SGameProgram& game, const SGameMessage& message);
// After a frame: the presses it saw released since take effect.
void NoteInputSeen(SGameState& state);

// Score file, frame-rate counters, font, turret, pictures, sounds and blending.
void SetupGame(SGameProgram& game);

// Draws one frame of the current screen without presenting it; false on the quit screen.
bool DrawCurrentScreen(SGameProgram& game);
void DrawMenuScreen(SGameProgram& game);
void DrawScoreScreen(SGameProgram& game);
void PlayFrame(SGameProgram& game);

// One pass of the main loop: a pending message, else a frame when one is due, then F1.
ELoopPass RunMainLoopPass(SGameProgram& game);

// The program body: opens the window, runs the loop, tears down. Returns the exit code.
int RunGame(SGameProgram& game);

// Shows the report and ends the program with exit code 1.
[[noreturn]] void EndWithErrorReport(const std::string& report);

extern const char* const SCORE_FILE_NAME;

#endif // TARN_GAME_GAMEPROGRAM_H
