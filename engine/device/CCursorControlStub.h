// The platform-independent part of a device's cursor control: positions in window pixels or
// fractions, the reference rectangle and the visibility flag. A platform cursor control
// supplies the screen cursor and the window's client origin.
#ifndef TARN_DEVICE_C_CURSOR_CONTROL_STUB_H
#define TARN_DEVICE_C_CURSOR_CONTROL_STUB_H

#include "engine/core/dimension2d.h"
#include "engine/device/ICursorControl.h"

namespace tarn {

class CCursorControlStub : public gui::ICursorControl
{
public:
    // windowSize is the client size the relative positions refer to.
    explicit CCursorControlStub(const core::dimension2d<s32>& windowSize);

    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setPosition(s32 x, s32 y) override;
    void setPosition(const core::position2d<s32>& position) override;
    void setRelativePosition(f32 x, f32 y) override;
    void setRelativePosition(const core::vector2d<f32>& position) override;
    core::position2d<s32> getPosition() override;
    core::position2d<f32> getRelativePosition() override;
    void setReferenceRect(core::rect<s32>* rect = nullptr) override;

protected:
    // The screen position of the client area's upper-left corner; false when the window
    // cannot be asked.
    virtual bool getClientOrigin(core::position2d<s32>& origin) const = 0;

    virtual core::position2d<s32> getScreenCursor() const = 0;
    virtual void moveScreenCursor(s32 x, s32 y) = 0;

    // Called when the visibility flag changes.
    virtual void applyVisibility(bool visible) = 0;

private:
    void updateCursorPosition();

    core::position2d<s32> CursorPos;
    core::dimension2d<s32> WindowSize;
    core::dimension2d<f32> InvWindowSize;
    bool Visible;
    bool UseReferenceRect;
    core::rect<s32> ReferenceRect;
};

} // namespace tarn

#endif // TARN_DEVICE_C_CURSOR_CONTROL_STUB_H
