// Cursor control over SDL. Where the video driver cannot read or warp the global cursor
// (the offscreen and dummy drivers, some Wayland set-ups), SDL still knows the cursor
// inside its own windows; the cursor is therefore placed through the window-relative call
// and read through it whenever the answer concerns the device window.
#include "engine/device/CCursorControlSDL.h"

#include <SDL.h>

namespace tarn {

CCursorControlSDL::CCursorControlSDL(const core::dimension2d<s32>& windowSize, SDL_Window* window)
    : CCursorControlStub(windowSize), Window(window)
{
}

void CCursorControlSDL::setWindow(SDL_Window* window)
{
    Window = window;
}

bool CCursorControlSDL::getClientOrigin(core::position2d<s32>& origin) const
{
    if (!Window)
        return false;
    SDL_GetWindowPosition(Window, &origin.X, &origin.Y);
    return true;
}

core::position2d<s32> CCursorControlSDL::getScreenCursor() const
{
    core::position2d<s32> global;
    SDL_GetGlobalMouseState(&global.X, &global.Y);
    if (!Window)
        return global;

    // Drivers that cannot read the global cursor answer the global query with the position
    // in the window that last had the mouse, the same as the window query. Over no window
    // such an answer is taken to be in the device window.
    core::position2d<s32> local;
    SDL_GetMouseState(&local.X, &local.Y);
    const SDL_Window* focus = SDL_GetMouseFocus();
    if (focus == Window || (!focus && local == global)) {
        core::position2d<s32> origin;
        getClientOrigin(origin);
        return local + origin;
    }
    return global;
}

void CCursorControlSDL::moveScreenCursor(s32 x, s32 y)
{
    core::position2d<s32> origin;
    if (getClientOrigin(origin))
        SDL_WarpMouseInWindow(Window, x - origin.X, y - origin.Y);
    else
        SDL_WarpMouseGlobal(x, y);
}

void CCursorControlSDL::applyVisibility(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace tarn
