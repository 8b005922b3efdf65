// The game's platform layer over SDL2 with an OpenGL compatibility context.
#include "game/GamePlatform.h"

#include <SDL.h>

#include <cstdio>
#include <deque>

namespace
{

bool VideoStarted = false;
bool OpenGlLoaded = false;
SDL_Window* Window = nullptr;
SDL_GLContext Context = nullptr;
std::deque<SGameMessage> Posted; // messages the layer makes itself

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

void setPixelFormat(int32_t colourBits)
{
    const int channelBits = colourBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SDL_Window* createWindow(int32_t width, int32_t height, bool fullscreen)
{
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    return SDL_CreateWindow(WINDOW_TITLE, 0, 0, width, height, flags);
}

bool translate(const SDL_Event& event, SGameMessage& message)
{
    switch (event.type)
    {
    case SDL_QUIT:
        message = {GAME_MESSAGE_QUIT};
        return true;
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

const char* OpenPlatformWindow(int32_t width, int32_t height, bool fullscreen, int32_t colourBits)
{
    // Video and the OpenGL library stay loaded from window to window until the program
    // ends; the driver is not reloaded on every display-mode switch.
    if (!VideoStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return "Failed to register the window class!";
    VideoStarted = true;
    if (!OpenGlLoaded)
        OpenGlLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    setPixelFormat(colourBits);

    if (fullscreen)
    {
        Window = createWindow(width, height, true);
        if (!Window)
            ShowPlatformError("Unable to switch to fullscreen!");
    }
    if (!Window)
        Window = createWindow(width, height, false);
    if (!Window)
        return "Unable to create window!";

    Context = SDL_GL_CreateContext(Window);
    if (!Context)
        return "Unable to create an OpenGL rendering context";
    if (SDL_GL_MakeCurrent(Window, Context) != 0)
        return "Unable to activate OpenGL rendering context";

    SDL_ShowWindow(Window);
    SDL_RaiseWindow(Window);
    // Bringing the window to the front activates the application; not every video driver
    // reports focus, so the layer says so itself.
    Posted.push_back({GAME_MESSAGE_ACTIVATE, 1});
    return nullptr;
}

void ClosePlatformWindow(bool)
{
    if (Context)
    {
        SDL_GL_MakeCurrent(Window, nullptr);
        SDL_GL_DeleteContext(Context);
        Context = nullptr;
    }
    if (Window)
    {
        // Destroying a full-screen window restores the desktop mode.
        SDL_DestroyWindow(Window);
        Window = nullptr;
    }
    Posted.clear();
}

bool PeekPlatformMessage(SGameMessage& message)
{
    if (!Posted.empty())
    {
        message = Posted.front();
        Posted.pop_front();
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (translate(event, message))
            return true;
    return false;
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

void ShowPlatformError(const char* message)
{
    std::fprintf(stderr, "Error: %s\n", message);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message, nullptr);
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
