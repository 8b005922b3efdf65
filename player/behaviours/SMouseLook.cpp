#include "player/behaviours/SMouseLook.h"

#include <cmath>

#include "engine/device/ICursorControl.h"

using namespace tarn;

namespace {

// A release is a drag's end only beyond this travel, in window fractions times 600.
const f32 RELEASE_TRAVEL = 2.f;
const f32 RELEASE_SCALE = 600.f;

} // namespace

bool SMouseLook::onMouseEvent(const SEvent::SMouseInput& mouse, gui::ICursorControl* cursor)
{
    switch (mouse.Event) {
    case MOUSE_MOVED:
        if (cursor)
            CursorPos = cursor->getRelativePosition();
        return true;
    case MOUSE_LEFT_PRESSED: {
        if (cursor)
            LastMousePos = cursor->getRelativePosition();
        const bool wasDown = MouseDown;
        MouseDown = true;
        return !wasDown && LookOnlyWhenMouseDown;
    }
    case MOUSE_LEFT_RELEASED: {
        const bool wasDown = MouseDown;
        MouseDown = false;
        return wasDown && LookOnlyWhenMouseDown
            && std::fabs(LastMousePos.X - CursorPos.X) * RELEASE_SCALE > RELEASE_TRAVEL
            && std::fabs(LastMousePos.Y - CursorPos.Y) * RELEASE_SCALE > RELEASE_TRAVEL;
    }
    default:
        return false;
    }
}

core::position2d<f32> SMouseLook::takeDrag(gui::ICursorControl* cursor)
{
    if (!cursor)
        return core::position2d<f32>(0.f, 0.f);
    CursorPos = cursor->getRelativePosition();
    if (!LookOnlyWhenMouseDown || !MouseDown)
        return core::position2d<f32>(0.f, 0.f);
    const core::position2d<f32> drag(LastMousePos.X - CursorPos.X, LastMousePos.Y - CursorPos.Y);
    LastMousePos = CursorPos;
    return drag;
}

void SMouseLook::centre(gui::ICursorControl* cursor)
{
    cursor->setRelativePosition(0.5f, 0.5f);
    CenterCursor = cursor->getRelativePosition();
    CursorPos = CenterCursor;
}
