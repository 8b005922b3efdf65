// What only the Direct3D 8 driver does when drawing: render targets share the back
// buffer's depth buffer, so one larger than the screen is refused.
#include "d3dDrawingScene.h"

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

} // namespace
} // namespace tarn
