#include "DeviceTestSupport.h"

#include "engine/device/CCursorControlStub.h"
#include "engine/device/ICursorControl.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// A screen with one cursor and a window whose client area starts at (50, 30).
class CFakeCursorControl : public CCursorControlStub
{
public:
    explicit CFakeCursorControl(const core::dimension2d<s32>& windowSize) : CCursorControlStub(windowSize) {}

    core::position2d<s32> Screen;
    bool WindowReadable = true;

protected:
    bool getClientOrigin(core::position2d<s32>& origin) const override
    {
        origin = core::position2d<s32>(50, 30);
        return WindowReadable;
    }
    core::position2d<s32> getScreenCursor() const override { return Screen; }
    void moveScreenCursor(s32 x, s32 y) override { Screen = core::position2d<s32>(x, y); }
    void applyVisibility(bool) override {}
};

TEST(CursorControl, RelativePositionsAreFractionsOfTheWindow)
{
    CFakeCursorControl* cursor = new CFakeCursorControl(core::dimension2d<s32>(640, 480));
    cursor->setRelativePosition(0.5f, 0.5f);
    EXPECT_EQ(cursor->Screen, core::position2d<s32>(370, 270));
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(320, 240));
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.5f, 0.5f));

    // Products are truncated toward zero.
    cursor->setRelativePosition(core::vector2d<f32>(0.9999f, -0.0015f));
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(639, 0));

    cursor->WindowReadable = false;
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(-1, -1));
    cursor->drop();
}

TEST(CursorControl, ReferenceRectGrowsOddAndEmptySides)
{
    CFakeCursorControl* cursor = new CFakeCursorControl(core::dimension2d<s32>(640, 480));
    core::rect<s32> reference(100, 100, 101, 100);
    cursor->setReferenceRect(&reference);

    // The rectangle is now 2 x 1 pixels.
    cursor->setRelativePosition(1.0f, 1.0f);
    EXPECT_EQ(cursor->Screen, core::position2d<s32>(102, 101));
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(1.0f, 1.0f));

    // Outside the rectangle the fractions leave 0 to 1.
    cursor->Screen = core::position2d<s32>(96, 103);
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(-4, 3));
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(-2.0f, 3.0f));

    cursor->setReferenceRect(nullptr);
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(46, 73));
    cursor->drop();
}

TEST(CursorControl, HidingKeepsThePosition)
{
    CFakeCursorControl* cursor = new CFakeCursorControl(core::dimension2d<s32>(100, 100));
    cursor->setPosition(10, 20);
    cursor->setVisible(false);
    EXPECT_FALSE(cursor->isVisible());
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(10, 20));
    cursor->setVisible(true);
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(10, 20));
    cursor->drop();
}

#ifndef _WIN32
TEST(CursorControlSDL, PlacesAndReadsTheCursorInTheDeviceWindow)
{
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_SOFTWARE;
    params.WindowSize = core::dimension2d<s32>(640, 480);
    CTarnDeviceSDL* device = new CTarnDeviceSDL(params);
    ASSERT_NE(device->getWindow(), nullptr);
    gui::ICursorControl* cursor = device->getCursorControl();

    cursor->setRelativePosition(0.5f, 0.5f);
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(320, 240));
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.5f, 0.5f));

    cursor->setVisible(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(320, 240));
    cursor->setVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    device->drop();
}
#endif

} // namespace
} // namespace tarn
