#include "engine/device/SDLVideoStart.h"

#include <SDL.h>

#include <string>

namespace tarn {
namespace sdl {

namespace {

// Wayland's client library looks for its display socket in XDG_RUNTIME_DIR unless
// WAYLAND_SOCKET or an absolute WAYLAND_DISPLAY names it, and without an absolute runtime
// folder it refuses with a line of its own on the standard error.
bool isWaylandUnreachable()
{
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtimeFolder = SDL_getenv("XDG_RUNTIME_DIR");
    return !SDL_getenv("WAYLAND_SOCKET") && !(display && display[0] == '/')
        && !(runtimeFolder && runtimeFolder[0] == '/');
}

// SDL's video drivers in the order it tries them, but Wayland, as SDL_VIDEODRIVER lists them.
std::string driversButWayland()
{
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (SDL_strcmp(driver, "wayland") == 0)
            continue;
        if (!drivers.empty())
            drivers += ',';
        drivers += driver;
    }
    return drivers;
}

} // namespace

bool initVideoSubsystem()
{
    const bool narrowed = !SDL_GetHint(SDL_HINT_VIDEODRIVER) && isWaylandUnreachable()
        && SDL_SetHint(SDL_HINT_VIDEODRIVER, driversButWayland().c_str());
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (narrowed)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

} // namespace sdl
} // namespace tarn
