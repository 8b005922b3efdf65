// The game's platform layer over SDL2 with an OpenGL compatibility context.
#include "game/GamePlatform.h"

#include <SDL.h>

#include <cstdio>
#include <deque>
#include <string>

namespace
{

bool VideoStarted = false;
bool OpenGlLoaded = false;
SDL_Window* Window = nullptr;
SDL_GLContext Context = nullptr;
std::deque<SGameMessage> Posted; // messages the layer makes itself
GameMessageHandler Handler = nullptr;
void* HandlerContext = nullptr;

const char* const WINDOW_TITLE = "vantor";

// SDL key codes of the keys the game reads, as Windows virtual-key codes; 0 for others.
int32_t virtualKeyOf(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_F1: return 0x70;
    default: return 0;
    }
}

// The message, then SDL's reason for the failure on a line of its own.
std::string withReason(const char* message)
{
    const std::string reason = SDL_GetError();
    return reason.empty() ? message : std::string(message) + "\n" + reason;
}

// Without a display SDL falls back to drivers that show nothing; only the offscreen driver,
// asked for by name, runs the game without one on purpose.
bool hasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    const bool displayless = !driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
    return !displayless || (wanted && SDL_strcasecmp(wanted, "offscreen") == 0 && SDL_strcmp(driver, "offscreen") == 0);
}

// Wayland's client library looks for its display socket in XDG_RUNTIME_DIR unless
// WAYLAND_SOCKET or an absolute WAYLAND_DISPLAY names it; without an absolute runtime folder
// it refuses with a line of its own on the standard error.
bool waylandUnreachable()
{
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtimeFolder = SDL_getenv("XDG_RUNTIME_DIR");
    return !SDL_getenv("WAYLAND_SOCKET") && !(display && display[0] == '/')
        && !(runtimeFolder && runtimeFolder[0] == '/');
}

// Starts SDL's video. Unless SDL_VIDEODRIVER names the drivers, SDL tries each in turn; a
// Wayland display that cannot be reached is left out, so that its library says nothing.
bool startVideo()
{
    std::string others;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (SDL_strcmp(SDL_GetVideoDriver(i), "wayland") != 0)
            others += std::string(others.empty() ? "" : ",") + SDL_GetVideoDriver(i);
    const bool narrowed = !SDL_GetHint(SDL_HINT_VIDEODRIVER) && waylandUnreachable()
        && SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (narrowed)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

const char* const NO_DISPLAY_REPORT =
    "No display: the game needs a desktop to show its window.\n"
    "Set DISPLAY (or WAYLAND_DISPLAY) to a running display, or start the game from a desktop session;\n"
    "SDL_VIDEODRIVER=offscreen runs it without a display on purpose.";

bool setPixelFormat(int32_t colourBits)
{
    const int channelBits = colourBits >= 24 ? 8 : 5;
    return SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY) == 0
        && SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits) == 0
        && SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits) == 0
        && SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits) == 0
        && SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16) == 0
        && SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
}

// A display mode of exactly this size and depth, as a full-screen switch needs.
bool findExactMode(int32_t width, int32_t height, int32_t colourBits, SDL_DisplayMode& found)
{
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height
            && static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8 == colourBits)
        {
            found = mode;
            return true;
        }
    }
    return false;
}

// Switches the window to the exact mode; anything else, also a mode of another size, is refused.
bool switchToFullscreen(SDL_Window* window, int32_t width, int32_t height, int32_t colourBits)
{
    SDL_DisplayMode mode;
    if (!findExactMode(width, height, colourBits, mode) || SDL_SetWindowDisplayMode(window, &mode) != 0
        || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        return false;
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    if (shownWidth == width && shownHeight == height)
        return true;
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, width, height);
    return false;
}

EPlatformOpening fail(EPlatformOpening opening, const char* message, std::string& report)
{
    report = withReason(message);
    return opening;
}

bool translate(const SDL_Event& event, SGameMessage& message)
{
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            message = {GAME_MESSAGE_SIZE, event.window.data1, event.window.data2};
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            message = {GAME_MESSAGE_ACTIVATE, event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0};
        else
            return false;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        message = {event.type == SDL_KEYDOWN ? GAME_MESSAGE_KEY_DOWN : GAME_MESSAGE_KEY_UP, virtualKeyOf(event.key.keysym.sym)};
        return message.first != 0;
    case SDL_MOUSEMOTION:
        // The window message packs both coordinates as unsigned 16-bit values.
        message = {GAME_MESSAGE_MOUSE_MOVE, event.motion.x & 0xFFFF, event.motion.y & 0xFFFF};
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        message = {event.type == SDL_MOUSEBUTTONDOWN ? GAME_MESSAGE_LEFT_BUTTON_DOWN : GAME_MESSAGE_LEFT_BUTTON_UP};
        return event.button.button == SDL_BUTTON_LEFT;
    default:
        return false;
    }
}

} // end anonymous namespace

EPlatformOpening OpenPlatformWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits,
                                    std::string& report)
{
    // Video and the OpenGL library stay loaded from window to window until the program
    // ends; the driver is not reloaded on every display-mode switch.
    SDL_ClearError();
    if (!VideoStarted && !startVideo())
        return fail(PLATFORM_NOTHING_OPENED, "Failed to register the window class!", report);
    VideoStarted = true;
    if (!hasDisplay())
    {
        report = NO_DISPLAY_REPORT;
        return PLATFORM_NOTHING_OPENED;
    }

    // The OpenGL library stands for the device context, and the attributes, which the window
    // takes on at its creation, for the pixel format.
    if (!OpenGlLoaded && SDL_GL_LoadLibrary(nullptr) != 0)
        return fail(PLATFORM_OPENING_FAILED, "Unable to get a device context!", report);
    OpenGlLoaded = true;
    if (!setPixelFormat(colourBits))
        return fail(PLATFORM_OPENING_FAILED, "Unable to find a suitable pixel format", report);

    Window = SDL_CreateWindow(WINDOW_TITLE, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!Window)
        return fail(PLATFORM_OPENING_FAILED, "Unable to create window!", report);
    if (fullscreen && !switchToFullscreen(Window, width, height, colourBits))
        ShowPlatformError("Unable to switch to fullscreen!");

    Context = SDL_GL_CreateContext(Window);
    if (!Context)
        return fail(PLATFORM_OPENING_FAILED, "Unable to create an OpenGL rendering context", report);
    if (SDL_GL_MakeCurrent(Window, Context) != 0)
        return fail(PLATFORM_OPENING_FAILED, "Unable to activate OpenGL rendering context", report);

    SDL_ShowWindow(Window);
    SDL_RaiseWindow(Window);
    // Bringing the window to the front activates the application; not every video driver
    // reports focus, so the layer says so itself.
    Posted.push_back({GAME_MESSAGE_ACTIVATE, 1});
    return PLATFORM_OPENED;
}

// A failed release is reported and forgotten; the tear-down goes on. Deleting a context that
// was never made fails as it would on the system the game was written for.
void ClosePlatformWindow(bool)
{
    SDL_ClearError();
    if (SDL_GL_MakeCurrent(Window, nullptr) != 0)
        ShowPlatformError(withReason("Release of DC and RC failed!"));
    if (Context)
        SDL_GL_DeleteContext(Context);
    else
        ShowPlatformError("Release of rendering context failed!");
    Context = nullptr;
    if (Window)
    {
        // Destroying a full-screen window restores the desktop mode.
        SDL_DestroyWindow(Window);
        Window = nullptr;
    }
    Posted.clear();
}

void SetPlatformMessageHandler(GameMessageHandler handler, void* context)
{
    Handler = handler;
    HandlerContext = context;
}

EPlatformPump PumpPlatformMessage()
{
    SGameMessage message{};
    bool taken = false;
    if (!Posted.empty())
    {
        message = Posted.front();
        Posted.pop_front();
        taken = true;
    }
    SDL_Event event;
    while (!taken && SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
            return PUMP_QUIT;
        taken = translate(event, message);
    }
    if (!taken)
        return PUMP_EMPTY;
    if (Handler)
        Handler(HandlerContext, message);
    return PUMP_DISPATCHED;
}

void SwapPlatformBuffers()
{
    if (Window)
        SDL_GL_SwapWindow(Window);
}

void SetPlatformWindowText(const std::string& text)
{
    if (Window)
        SDL_SetWindowTitle(Window, text.c_str());
}

void ShowPlatformError(const std::string& message)
{
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), nullptr);
}

uint32_t PlatformTickCount()
{
    return SDL_GetTicks();
}

void YieldPlatform()
{
    SDL_Delay(1);
}

std::string PlatformProgramFolder()
{
    char* path = SDL_GetBasePath();
    const std::string folder = path ? path : "";
    SDL_free(path);
    return folder;
}

// The OpenGL library is left loaded: some drivers lose track of memory when unloaded.
void ShutDownPlatform()
{
    OpenGlLoaded = false;
    VideoStarted = false;
    SDL_Quit();
}
