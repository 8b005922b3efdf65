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
    NoteInputSeen(game.state);
    SwapPlatformBuffers();
    updateFrameRate(game, now);
    game.lastFrameTick = PlatformTickCount();
    return goOn;
}

// A press is down at once; a release comes at once only when a frame has seen the press.
void notePress(bool pressed, bool& down, bool& unseen, bool& releasedUnseen)
{
    releasedUnseen = !pressed && unseen;
    down = pressed || releasedUnseen;
    unseen = pressed || releasedUnseen;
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

void NoteInputSeen(SGameState& state)
{
    for (int key = 0; key < 256; ++key)
    {
        if (state.keysReleasedUnseen[key])
            state.keys[key] = 0;
        state.keysUnseen[key] = 0;
        state.keysReleasedUnseen[key] = 0;
    }
    if (state.leftButtonReleasedUnseen)
        state.leftButton = false;
    state.leftButtonUnseen = false;
    state.leftButtonReleasedUnseen = false;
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
    {
        const int key = message.first & 0xFF;
        bool down = state.keys[key] != 0;
        bool unseen = state.keysUnseen[key] != 0;
        bool releasedUnseen = state.keysReleasedUnseen[key] != 0;
        notePress(message.type == GAME_MESSAGE_KEY_DOWN, down, unseen, releasedUnseen);
        state.keys[key] = down ? 1 : 0;
        state.keysUnseen[key] = unseen ? 1 : 0;
        state.keysReleasedUnseen[key] = releasedUnseen ? 1 : 0;
        break;
    }
    case GAME_MESSAGE_MOUSE_MOVE:
        state.pointerX = message.first;
        state.pointerY = message.second;
        break;
    case GAME_MESSAGE_LEFT_BUTTON_DOWN:
    case GAME_MESSAGE_LEFT_BUTTON_UP:
        notePress(message.type == GAME_MESSAGE_LEFT_BUTTON_DOWN, state.leftButton, state.leftButtonUnseen,
                  state.leftButtonReleasedUnseen);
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
