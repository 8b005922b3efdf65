// The cursor control of the Win32 device. Window positions are outer-frame positions, so
// the client origin lies the frame's border away from them; a full-screen window has no
// border. Hiding is done by the device's window procedure, which removes the cursor over
// the window while the control is not visible.
#ifndef TARN_DEVICE_C_CURSOR_CONTROL_WIN32_H
#define TARN_DEVICE_C_CURSOR_CONTROL_WIN32_H

#include "engine/core/tarnWindows.h"
#include "engine/device/CCursorControlStub.h"

namespace tarn {

class CCursorControlWin32 : public CCursorControlStub
{
public:
    // window may be null (a device without window): positions then read (-1, -1) and
    // placing the cursor does nothing.
    CCursorControlWin32(const core::dimension2d<s32>& windowSize, HWND window, bool fullscreen);

protected:
    bool getClientOrigin(core::position2d<s32>& origin) const override;
    core::position2d<s32> getScreenCursor() const override;
    void moveScreenCursor(s32 x, s32 y) override;
    void applyVisibility(bool visible) override;

private:
    HWND Window;
    s32 BorderX;
    s32 BorderY;
};

} // namespace tarn

#endif // TARN_DEVICE_C_CURSOR_CONTROL_WIN32_H
