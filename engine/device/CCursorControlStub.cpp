#include "engine/device/CCursorControlStub.h"

#include "engine/core/tarnMath.h"

namespace tarn {

namespace {

f32 inverseOrZero(s32 side)
{
    return side != 0 ? 1.0f / static_cast<f32>(side) : 0.0f;
}

} // namespace

CCursorControlStub::CCursorControlStub(const core::dimension2d<s32>& windowSize)
    : WindowSize(windowSize), InvWindowSize(inverseOrZero(windowSize.Width), inverseOrZero(windowSize.Height)),
      Visible(true), UseReferenceRect(false), ReferenceRect(0, 0, 0, 0)
{
}

void CCursorControlStub::setVisible(bool visible)
{
    Visible = visible;
    applyVisibility(visible);
    updateCursorPosition();
    setPosition(CursorPos.X, CursorPos.Y);
}

bool CCursorControlStub::isVisible() const
{
    return Visible;
}

void CCursorControlStub::setPosition(s32 x, s32 y)
{
    if (UseReferenceRect) {
        moveScreenCursor(x + ReferenceRect.UpperLeftCorner.X, y + ReferenceRect.UpperLeftCorner.Y);
    } else {
        core::position2d<s32> origin;
        if (getClientOrigin(origin))
            moveScreenCursor(x + origin.X, y + origin.Y);
    }
    CursorPos = core::position2d<s32>(x, y);
}

void CCursorControlStub::setPosition(const core::position2d<s32>& position)
{
    setPosition(position.X, position.Y);
}

void CCursorControlStub::setRelativePosition(f32 x, f32 y)
{
    const core::dimension2d<s32> area =
        UseReferenceRect ? core::dimension2d<s32>(ReferenceRect.getWidth(), ReferenceRect.getHeight()) : WindowSize;
    setPosition(core::truncateToS32(x * static_cast<f32>(area.Width)),
                core::truncateToS32(y * static_cast<f32>(area.Height)));
}

void CCursorControlStub::setRelativePosition(const core::vector2d<f32>& position)
{
    setRelativePosition(position.X, position.Y);
}

core::position2d<s32> CCursorControlStub::getPosition()
{
    updateCursorPosition();
    return CursorPos;
}

core::position2d<f32> CCursorControlStub::getRelativePosition()
{
    updateCursorPosition();
    if (UseReferenceRect)
        return core::position2d<f32>(static_cast<f32>(CursorPos.X) / static_cast<f32>(ReferenceRect.getWidth()),
                                     static_cast<f32>(CursorPos.Y) / static_cast<f32>(ReferenceRect.getHeight()));
    return core::position2d<f32>(static_cast<f32>(CursorPos.X) * InvWindowSize.Width,
                                 static_cast<f32>(CursorPos.Y) * InvWindowSize.Height);
}

void CCursorControlStub::setReferenceRect(core::rect<s32>* rect)
{
    if (!rect) {
        UseReferenceRect = false;
        return;
    }

    ReferenceRect = *rect;
    UseReferenceRect = true;

    // Sides of 0 or an odd length grow by one pixel, so that the centre is a whole pixel
    // and relative positions never divide by zero.
    const s32 height = ReferenceRect.getHeight();
    if (height == 0 || height % 2 != 0)
        ++ReferenceRect.LowerRightCorner.Y;
    const s32 width = ReferenceRect.getWidth();
    if (width == 0 || width % 2 != 0)
        ++ReferenceRect.LowerRightCorner.X;
}

void CCursorControlStub::updateCursorPosition()
{
    const core::position2d<s32> screen = getScreenCursor();
    if (UseReferenceRect) {
        CursorPos = screen - ReferenceRect.UpperLeftCorner;
        return;
    }
    core::position2d<s32> origin;
    CursorPos = getClientOrigin(origin) ? screen - origin : core::position2d<s32>(-1, -1);
}

} // namespace tarn
