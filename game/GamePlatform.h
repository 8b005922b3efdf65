#ifndef TARN_GAME_GAMEPLATFORM_H
#define TARN_GAME_GAMEPLATFORM_H

#include <cstdint>
#include <string>

// The seam between the game and its platform: the window with its OpenGL context, the
// message queue, the tick count and message boxes. One implementation per platform.

enum EGameMessageType
{
    GAME_MESSAGE_SIZE,       // first: width, second: height of the client area
    GAME_MESSAGE_ACTIVATE,   // first: 1 when the application became active, else 0
    GAME_MESSAGE_KEY_DOWN,   // first: the virtual-key code
    GAME_MESSAGE_KEY_UP,
    GAME_MESSAGE_MOUSE_MOVE, // first: x, second: y, in client pixels
    GAME_MESSAGE_LEFT_BUTTON_DOWN,
    GAME_MESSAGE_LEFT_BUTTON_UP
};

struct SGameMessage
{
    EGameMessageType type;
    int32_t first = 0;
    int32_t second = 0;
};

enum EPlatformOpening
{
    PLATFORM_OPENED,
    PLATFORM_NOTHING_OPENED, // failed before anything needed tearing down
    PLATFORM_OPENING_FAILED  // failed part way: tear down, then report
};

// Opens the window titled "vantor" with a client area of width by height, 16 depth bits,
// double buffering and a current OpenGL context. Full screen needs a display mode of exactly
// that size and depth; without one the platform shows "Unable to switch to fullscreen!" and a
// window opens instead. On failure, report holds the message, then the system's reason on a
// line of its own where it gives one.
EPlatformOpening OpenPlatformWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits,
                                    std::string& report);

// Releases context and window and restores the desktop mode, showing a message for each
// release that fails.
void ClosePlatformWindow(bool fullscreen);

// Where the platform delivers the window's messages: the game's window procedure. Set it
// before opening a window; some messages arrive while the window is being made.
typedef void (*GameMessageHandler)(void* context, const SGameMessage& message);
void SetPlatformMessageHandler(GameMessageHandler handler, void* context);

enum EPlatformPump
{
    PUMP_EMPTY,      // nothing was pending
    PUMP_DISPATCHED, // one message went to the handler (or was one the game ignores)
    PUMP_QUIT        // the quit message: the main loop ends
};

// Takes the next pending message and hands it to the handler.
EPlatformPump PumpPlatformMessage();

void SwapPlatformBuffers();
void SetPlatformWindowText(const std::string& text);
void ShowPlatformError(const std::string& message);

// Milliseconds, wrapping at 2^32.
uint32_t PlatformTickCount();

// Gives the processor away briefly while there is nothing to do.
void YieldPlatform();

// The folder holding the program, ending in a separator; empty when unknown.
std::string PlatformProgramFolder();

// Ends every platform service at program end.
void ShutDownPlatform();

#endif // TARN_GAME_GAMEPLATFORM_H
