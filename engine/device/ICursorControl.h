// Shows, hides, reads and places the mouse cursor over a device window, in window pixels or
// in fractions of the window size, optionally relative to a reference rectangle of the
// screen.
#ifndef TARN_DEVICE_I_CURSOR_CONTROL_H
#define TARN_DEVICE_I_CURSOR_CONTROL_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/core/vector2d.h"

namespace tarn {
namespace gui {

class ICursorControl : public virtual IReferenceCounted
{
public:
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;

    // In pixels of the client area, or of the reference rectangle when one is set.
    virtual void setPosition(s32 x, s32 y) = 0;
    virtual void setPosition(const core::position2d<s32>& position) = 0;

    // In fractions of the window size (or of the reference rectangle); (0.5, 0.5) is the
    // centre.
    virtual void setRelativePosition(f32 x, f32 y) = 0;
    virtual void setRelativePosition(const core::vector2d<f32>& position) = 0;

    virtual core::position2d<s32> getPosition() = 0;

    // May lie outside 0 to 1 when the cursor is outside the window or reference rectangle.
    virtual core::position2d<f32> getRelativePosition() = 0;

    // A rectangle in screen coordinates that positions are measured in instead of the
    // window; null goes back to the window.
    virtual void setReferenceRect(core::rect<s32>* rect = nullptr) = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_DEVICE_I_CURSOR_CONTROL_H
