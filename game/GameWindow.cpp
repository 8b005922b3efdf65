#include "game/GameProgram.h"

#include "game/GameGl.h"
#include "game/UTypes.h"

#include <cstdlib>

namespace
{

const int32_t COLOUR_BITS = 32;
const uint32_t FRAME_INTERVAL_MS = 10;
const int32_t RATE_INTERVAL_MS = 1000;

void updateFrameRate(SGameProgram& game, uint32_t now)
{
    const int32_t elapsed = static_cast<int32_t>(now - game.rateTimeBase);
    if (elapsed <= RATE_INTERVAL_MS)
        return;
    game.frameRate = static_cast<int32_t>(game.frameCounter * 1000.0 / elapsed);
    SetPlatformWindowText(" [ FPS - " + IntToText(game.frameRate) + " ] ");
    game.rateTimeBase = now;
    game.frameCounter = 0;
}

// Returns false when the frame found the quit screen.
bool runFrame(SGameProgram& game)
{
    const uint32_t now = PlatformTickCount();
    ++game.frameCounter;
    const bool goOn = DrawCurrentScreen(game);
    SwapPlatformBuffers();
    updateFrameRate(game, now);
    game.lastFrameTick = PlatformTickCount();
    return goOn;
}

bool switchDisplayModeOnF1(SGameProgram& game)
{
    if (!game.state.keys[KEY_F1])
        return true;
    game.state.keys[KEY_F1] = 0;
    CloseGameWindow(game, game.fullscreen);
    game.fullscreen = !game.fullscreen;
    return OpenGameWindow(game, game.state.viewWidth, game.state.viewHeight, game.fullscreen, COLOUR_BITS);
}

void deliverMessage(void* game, const SGameMessage& message)
{
    GameWindowProc(*static_cast<SGameProgram*>(game), message);
}

} // end anonymous namespace

bool OpenGameWindow(SGameProgram& game, int32_t width, int32_t height, bool fullscreen, int32_t colourBits)
{
    SetPlatformMessageHandler(deliverMessage, &game);
    std::string report;
    const EPlatformOpening opening = OpenPlatformWindow(width, height, fullscreen, colourBits, report);
    if (opening != PLATFORM_OPENED)
    {
        if (opening == PLATFORM_OPENING_FAILED)
            CloseGameWindow(game, fullscreen);
        ShowPlatformError(report);
        return false;
    }
    ResizeView(game.state, width, height);
    SetupGame(game);
    return true;
}

void CloseGameWindow(SGameProgram& game, bool fullscreen)
{
    FreeFont(game.font);
    ClosePlatformWindow(fullscreen);
}

void ResizeView(SGameState& state, int32_t width, int32_t height)
{
    if (height == 0)
        height = 1;
    state.viewWidth = width;
    state.viewHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GameWindowProc(SGameProgram& game, const SGameMessage& message)
{
    SGameState& state = game.state;
    switch (message.type)
    {
    case GAME_MESSAGE_SIZE:
        ResizeView(state, message.first, message.second);
        break;
    case GAME_MESSAGE_ACTIVATE:
        state.active = message.first != 0;
        break;
    case GAME_MESSAGE_KEY_DOWN:
    case GAME_MESSAGE_KEY_UP:
        state.keys[message.first & 0xFF] = message.type == GAME_MESSAGE_KEY_DOWN ? 1 : 0;
        break;
    case GAME_MESSAGE_MOUSE_MOVE:
        state.pointerX = message.first;
        state.pointerY = message.second;
        break;
    case GAME_MESSAGE_LEFT_BUTTON_DOWN:
    case GAME_MESSAGE_LEFT_BUTTON_UP:
        state.leftButton = message.type == GAME_MESSAGE_LEFT_BUTTON_DOWN;
        break;
    }
}

ELoopPass RunMainLoopPass(SGameProgram& game)
{
    switch (PumpPlatformMessage())
    {
    case PUMP_QUIT:
        return LOOP_DONE;
    case PUMP_DISPATCHED:
        return LOOP_GO_ON;
    case PUMP_EMPTY:
        break;
    }
    if (!game.state.active)
    {
        YieldPlatform();
        return LOOP_GO_ON;
    }

    bool goOn = true;
    if (PlatformTickCount() - game.lastFrameTick > FRAME_INTERVAL_MS)
        goOn = runFrame(game);
    else
        YieldPlatform();
    if (!switchDisplayModeOnF1(game))
        return LOOP_FAILED;
    return goOn ? LOOP_GO_ON : LOOP_DONE;
}

void EndWithErrorReport(const std::string& report)
{
    ShowPlatformError(report);
    ShutDownPlatform();
    std::exit(1);
}

int RunGame(SGameProgram& game)
{
    game.programFolder = PlatformProgramFolder();
    game.fullscreen = false;
    if (!OpenGameWindow(game, game.state.viewWidth, game.state.viewHeight, false, COLOUR_BITS))
        return 1;
    game.lastFrameTick = 0;

    ELoopPass pass = LOOP_GO_ON;
    while (pass == LOOP_GO_ON)
        pass = RunMainLoopPass(game);
    if (pass == LOOP_DONE)
        CloseGameWindow(game, game.fullscreen);
    ShutDownPlatform();
    return pass == LOOP_DONE ? 0 : 1;
}
