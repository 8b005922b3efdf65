#include "engine/device/CCursorControlWin32.h"

namespace tarn {

CCursorControlWin32::CCursorControlWin32(const core::dimension2d<s32>& windowSize, HWND window, bool fullscreen)
    : CCursorControlStub(windowSize), Window(window), BorderX(0), BorderY(0)
{
    if (!fullscreen) {
        BorderX = GetSystemMetrics(SM_CXDLGFRAME);
        BorderY = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME);
    }
}

bool CCursorControlWin32::getClientOrigin(core::position2d<s32>& origin) const
{
    RECT frame;
    if (!Window || !GetWindowRect(Window, &frame))
        return false;
    origin = core::position2d<s32>(frame.left + BorderX, frame.top + BorderY);
    return true;
}

core::position2d<s32> CCursorControlWin32::getScreenCursor() const
{
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    return core::position2d<s32>(cursor.x, cursor.y);
}

void CCursorControlWin32::moveScreenCursor(s32 x, s32 y)
{
    SetCursorPos(x, y);
}

// The next WM_SETCURSOR over the window applies the flag.
void CCursorControlWin32::applyVisibility(bool /*visible*/)
{
}

} // namespace tarn
