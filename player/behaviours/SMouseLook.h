// The cursor state of the camera behaviours that turn either with every cursor movement
// (re-centring the cursor) or only while the left button is held.
#ifndef PLAYER_BEHAVIOURS_S_MOUSE_LOOK_H
#define PLAYER_BEHAVIOURS_S_MOUSE_LOOK_H

#include "engine/core/SEvent.h"
#include "engine/core/position2d.h"

namespace tarn {
namespace gui {
class ICursorControl;
} // namespace gui
} // namespace tarn

struct SMouseLook
{
    // Cursor moves and left button presses and releases; true when the event is consumed.
    // A move always is; a press when it starts a drag and the camera looks only while the
    // button is held; a release when it ends such a drag more than 2/600 of the window away,
    // in X and in Y, from where the cursor was at the last turning frame.
    bool onMouseEvent(const tarn::SEvent::SMouseInput& mouse, tarn::gui::ICursorControl* cursor);
    // Reads the cursor; returns its movement since the last dragging frame (last minus now),
    // zero when the button is up or the camera looks all the time.
    tarn::core::position2d<tarn::f32> takeDrag(tarn::gui::ICursorControl* cursor);
    // Puts the cursor in the window centre and remembers it there.
    void centre(tarn::gui::ICursorControl* cursor);

    tarn::core::position2d<tarn::f32> CenterCursor{0.f, 0.f};
    tarn::core::position2d<tarn::f32> CursorPos{0.f, 0.f};
    tarn::core::position2d<tarn::f32> LastMousePos{0.f, 0.f};
    bool MouseDown = false;
    bool LookOnlyWhenMouseDown = false;
};

#endif // PLAYER_BEHAVIOURS_S_MOUSE_LOOK_H
