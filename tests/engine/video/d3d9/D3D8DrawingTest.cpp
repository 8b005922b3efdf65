// What only the Direct3D 8 driver does when drawing: render targets share the back
// buffer's depth buffer, so one larger than the screen is refused; 2D pixels are mapped by
// half the target's sides.
#include "d3dDrawingScene.h"

#include <algorithm>

namespace tarn {
namespace {

TEST(D3D8Drawing, RenderTargetLargerThanTheScreenIsRefused)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = test::createD3DDevice(video::DRIVER_DIRECT3D8, 800, 600, &receiver);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    video::ITexture* large = driver->addRenderTargetTexture({1024, 1024}, "large");
    // 600 high, raised to 1024: larger than the screen too.
    video::ITexture* raised = driver->addRenderTargetTexture({512, 600}, "raised");
    video::ITexture* fitting = driver->addRenderTargetTexture({512, 512}, "fitting");
    ASSERT_TRUE(driver->beginScene(true, true, test::Background));
    EXPECT_FALSE(driver->setRenderTarget(large, true, true, video::SColor(255, 255, 0, 0)));
    EXPECT_TRUE(receiver.hasLogLine("Error: Tried to set a render target texture which is bigger than the screen."));
    EXPECT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(800, 600));
    EXPECT_FALSE(driver->setRenderTarget(raised, true, true, video::SColor(255, 255, 0, 0)));
    EXPECT_TRUE(driver->setRenderTarget(fitting, true, true, video::SColor(255, 255, 0, 0)));
    EXPECT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(512, 512));
    EXPECT_TRUE(driver->setRenderTarget(nullptr, false, false));
    driver->draw2DImage(fitting, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 16, 16));
    EXPECT_TRUE(driver->endScene());
    EXPECT_EQ(test::readWindow(driver).at(8, 8).color, 0xFFFF0000);
    device->drop();
}

// On a window of odd sides Direct3D 8 maps 2D pixel x to (x - W2) / W2 with W2 = W >> 1 (y
// alike, from the bottom), Direct3D 9 by the whole sides: the same rectangle lands on other
// pixels.
TEST(D3D8Drawing, TwoDimensionalPixelsMapByHalfTheOddSides)
{
    const s32 side = 65;
    struct SCase
    {
        video::E_DRIVER_TYPE type;
        core::rect<s32> lit;
    };
    // The pixels a rectangle over columns 0 to 63 and rows 20 to 29 lights.
    const SCase cases[] = {{video::DRIVER_DIRECT3D8, core::rect<s32>(0, 20, 64, 29)},
                           {video::DRIVER_DIRECT3D9, core::rect<s32>(1, 21, 64, 30)}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(test::direct3DName(c.type));
        TarnwickDevice* device = test::createD3DDevice(c.type, side, side);
        ASSERT_NE(device, nullptr);
        video::IVideoDriver* driver = device->getVideoDriver();
        ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
        driver->draw2DRectangle(video::SColor(255, 255, 255, 255), core::rect<s32>(0, 20, 64, 30));
        EXPECT_TRUE(driver->endScene());
        const test::CWindowPixels pixels = test::readWindow(driver);
        // The first and last lit column and row.
        s32 left = side, top = side, right = -1, bottom = -1;
        for (s32 y = 0; y < side; ++y)
            for (s32 x = 0; x < side; ++x)
                if (pixels.at(x, y).color == 0xFFFFFFFF) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(core::rect<s32>(left, top, right, bottom), c.lit);
        device->drop();
    }
}

} // namespace
} // namespace tarn
