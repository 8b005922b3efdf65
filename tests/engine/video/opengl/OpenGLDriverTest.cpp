// Creation, frames, 2D drawing, render targets and the screenshot of the OpenGL driver,
// checked by reading the frames back.
#include "tests/engine/video/opengl/openGLTestSupport.h"

#include <string>

#include "engine/video/opengl/openGLDriverFactory.h"
#include "tests/engine/video/logRecorder.h"

namespace tarn {
namespace video {
namespace test {
namespace {

TEST(OpenGLDriverCreationTest, FailsWithoutAWindow)
{
    testing::CLogRecorder log;
    SDeviceCreationParameters params;
    params.DriverType = DRIVER_OPENGL;
    EXPECT_EQ(nullptr, createOpenGLDriver(params, nullptr));
    EXPECT_TRUE(log.has("Cannot create a GL device context."));
}

TEST(OpenGLDriverCreationTest, CreatesMultisampledContextsWithVsync)
{
    SDeviceCreationParameters params;
    params.DriverType = DRIVER_OPENGL;
    params.WindowSize = core::dimension2d<s32>(32, 32);
    params.AntiAlias = true;
    params.Vsync = true;
    TarnwickDevice* device = createDevice(params);
    ASSERT_NE(nullptr, device);
    IVideoDriver* driver = device->getVideoDriver();
    EXPECT_NE(nullptr, driver->getExposedVideoData().OpenGLWin32.HRc);
    EXPECT_NE(nullptr, driver->getExposedVideoData().OpenGLWin32.HWnd);
    EXPECT_FALSE(driver->queryFeature(EVDF_STENCIL_BUFFER));
    driver->beginScene(true, true, SColor(255, 10, 200, 30));
    EXPECT_TRUE(driver->endScene());
    IImage* shot = driver->createScreenShot();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 10, 200, 30), shot->getPixel(16, 16), 8));
    shot->drop();
    device->drop();
}

TEST_F(OpenGLDriverTest, CreatesTheDriverWithItsRenderers)
{
    EXPECT_EQ(DRIVER_OPENGL, Driver->getDriverType());
    EXPECT_EQ(0, std::wstring(Driver->getName()).find(L"OpenGL "));
    EXPECT_EQ(std::wstring::npos, std::wstring(Driver->getName()).find(L' ', 7));
    EXPECT_LT(0u, Driver->getVendorInfo().size());
    EXPECT_TRUE(Driver->queryFeature(EVDF_STENCIL_BUFFER));
    EXPECT_EQ(25u, Driver->getMaterialRendererCount());
    EXPECT_STREQ("solid", Driver->getMaterialRendererName(EMT_SOLID));
    EXPECT_STREQ("onetexture_blend", Driver->getMaterialRendererName(EMT_ONETEXTURE_BLEND));
    EXPECT_STREQ("", Driver->getMaterialRendererName(24));
    EXPECT_EQ(Driver->getMaterialRenderer(EMT_LIGHTMAP), Driver->getMaterialRenderer(EMT_LIGHTMAP_LIGHT_M4));
    EXPECT_TRUE(Driver->getMaterialRenderer(EMT_TRANSPARENT_ALPHA_CHANNEL)->isTransparent());
    EXPECT_FALSE(Driver->getMaterialRenderer(EMT_TRANSPARENT_ALPHA_CHANNEL_REF)->isTransparent());
}

TEST_F(OpenGLDriverTest, ClearsToTheColour)
{
    Driver->beginScene(true, true, SColor(255, 200, 100, 50));
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(core::dimension2d<s32>(ScreenSide, ScreenSide), shot->getDimension());
    EXPECT_TRUE(colorNear(SColor(255, 200, 100, 50), framePixel(shot, 0, 0)));
    EXPECT_TRUE(colorNear(SColor(255, 200, 100, 50), framePixel(shot, ScreenSide - 1, ScreenSide - 1)));
    shot->drop();
}

TEST_F(OpenGLDriverTest, DrawsRectanglesClippedToTheClipRectangle)
{
    Driver->beginScene(true, true, ClearBlue);
    const core::rect<s32> clip(0, 0, 32, 64);
    Driver->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(10, 10, 50, 20), &clip);
    // Wholly right of the clip: collapses to nothing.
    Driver->draw2DRectangle(SColor(255, 255, 255, 0), core::rect<s32>(40, 30, 60, 40), &clip);
    // Inverted without a clip: not drawn.
    Driver->draw2DRectangle(SColor(255, 255, 255, 255), core::rect<s32>(30, 50, 10, 60));
    Driver->draw2DRectangle(core::rect<s32>(0, 44, 64, 48), SColor(255, 0, 255, 0), SColor(255, 0, 255, 0),
                            SColor(255, 0, 255, 0), SColor(255, 0, 255, 0));
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 12, 12)));
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 31, 19)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 33, 12)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 45, 35)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 20, 55)));
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 60, 46)));
    shot->drop();
}

TEST_F(OpenGLDriverTest, BlendsTranslucentRectangles)
{
    Driver->beginScene(true, true, SColor(255, 0, 0, 0));
    Driver->draw2DRectangle(SColor(128, 255, 255, 255), core::rect<s32>(0, 0, 64, 64));
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 128, 128, 128), framePixel(shot, 32, 32), 2));
    shot->drop();
}

TEST_F(OpenGLDriverTest, DrawsLinesAndPixels)
{
    Driver->beginScene(true, true, ClearBlue);
    Driver->draw2DLine(core::position2d<s32>(0, 20), core::position2d<s32>(64, 20), SColor(255, 255, 255, 0));
    Driver->drawPixel(40, 40, SColor(255, 255, 0, 0));
    // Beyond the target: refused.
    Driver->drawPixel(65, 40, SColor(255, 0, 255, 0));
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 255, 255, 0), framePixel(shot, 30, 20)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 30, 22)));
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 40, 40)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 63, 40)));
    shot->drop();
}

// An 8 x 8 texture: left half red, right half green.
ITexture* halvesTexture(IVideoDriver* driver)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
    image->fill(SColor(255, 255, 0, 0));
    image->drawRectangle(core::rect<s32>(4, 0, 8, 8), SColor(255, 0, 255, 0));
    ITexture* texture = driver->addTexture("halves", image);
    image->drop();
    return texture;
}

TEST_F(OpenGLDriverTest, Draws2DImagesClippedFromTheMatchingSourcePart)
{
    ITexture* texture = halvesTexture(Driver);
    ASSERT_NE(nullptr, texture);
    Driver->beginScene(true, true, ClearBlue);
    const core::rect<s32> source(0, 0, 8, 8);
    Driver->draw2DImage(texture, core::position2d<s32>(0, 0), source);
    // Starts 4 pixels left of the clip: only the green half remains, at the clip's edge.
    const core::rect<s32> clip(20, 0, 64, 64);
    Driver->draw2DImage(texture, core::position2d<s32>(16, 20), source, &clip);
    // Wholly left of the clip: nothing.
    Driver->draw2DImage(texture, core::position2d<s32>(0, 40), source, &clip);
    // Stretched into a rectangle with a scissor clip.
    const core::rect<s32> scissor(40, 0, 48, 64);
    Driver->draw2DImage(texture, core::rect<s32>(32, 50, 64, 58), source, &scissor);
    // Next to it with a scissor clip of its own, which cuts it alone.
    const core::rect<s32> otherScissor(8, 0, 16, 64);
    Driver->draw2DImage(texture, core::rect<s32>(0, 50, 32, 58), source, &otherScissor);
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 1, 4)));
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 6, 4)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 19, 22)));
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 20, 22)));
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 23, 22)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 24, 22)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 4, 44)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 36, 54)));
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 44, 54)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 50, 54)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 6, 54)));
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 12, 54)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 18, 54)));
    shot->drop();
}

TEST_F(OpenGLDriverTest, RendersIntoATextureDrawnUpright)
{
    ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(32, 32));
    ASSERT_NE(nullptr, target);
    EXPECT_TRUE(target->isRenderTarget());
    EXPECT_EQ(target, Driver->findTexture("rt"));

    Driver->beginScene(true, true, ClearBlue);
    ASSERT_TRUE(Driver->setRenderTarget(target, true, true, SColor(255, 0, 255, 0)));
    EXPECT_EQ(core::dimension2d<s32>(32, 32), Driver->getCurrentRenderTargetSize());
    Driver->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 16, 16));
    ASSERT_TRUE(Driver->setRenderTarget(nullptr, false, false));
    EXPECT_EQ(core::dimension2d<s32>(ScreenSide, ScreenSide), Driver->getCurrentRenderTargetSize());
    Driver->draw2DImage(target, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 32, 32));
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 4, 4)));
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 20, 4)));
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 4, 20)));
    EXPECT_TRUE(colorNear(ClearBlue, framePixel(shot, 40, 40)));
    shot->drop();

    // Read back upright through a lock.
    const u32* pixels = static_cast<const u32*>(target->lock(true));
    ASSERT_NE(nullptr, pixels);
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), SColor(pixels[2 * 32 + 2])));
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), SColor(pixels[30 * 32 + 2])));
    target->unlock();
}

// Making a texture between two draws of another must not change what the second draw shows.
TEST_F(OpenGLDriverTest, ATextureMadeBetweenDrawsLeavesTheDrawnTextureBound)
{
    ITexture* red = solidTexture("red", SColor(255, 255, 0, 0));
    Driver->beginScene(true, true, ClearBlue);
    Driver->draw2DImage(red, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 8, 8));
    ASSERT_NE(nullptr, solidTexture("green", SColor(255, 0, 255, 0)));
    Driver->draw2DImage(red, core::position2d<s32>(16, 0), core::rect<s32>(0, 0, 8, 8));
    Driver->draw2DRectangle(SColor(255, 255, 255, 0), core::rect<s32>(0, 20, 8, 28));
    ASSERT_NE(nullptr, solidTexture("blue", SColor(255, 0, 0, 255)));
    Driver->draw2DRectangle(SColor(255, 255, 255, 0), core::rect<s32>(16, 20, 24, 28));
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 20, 4)));
    EXPECT_TRUE(colorNear(SColor(255, 255, 255, 0), framePixel(shot, 20, 24)));
    shot->drop();
}

TEST_F(OpenGLDriverTest, RefusesForeignRenderTargets)
{
    IVideoDriver* nullDriver = createNullDriver(nullptr, core::dimension2d<s32>(8, 8));
    ITexture* foreign = nullDriver->addTexture(core::dimension2d<s32>(4, 4), "foreign");
    EXPECT_FALSE(Driver->setRenderTarget(foreign));
    nullDriver->drop();
}

TEST_F(OpenGLDriverTest, SavesAScreenshot)
{
    ITexture* texture = halvesTexture(Driver);
    Driver->beginScene(true, true, SColor(255, 40, 40, 90));
    Driver->draw2DRectangle(core::rect<s32>(4, 4, 60, 28), SColor(255, 255, 0, 0), SColor(255, 0, 255, 0),
                            SColor(255, 0, 0, 255), SColor(255, 255, 255, 255));
    Driver->draw2DImage(texture, core::rect<s32>(4, 36, 28, 60), core::rect<s32>(0, 0, 8, 8));
    Driver->draw2DLine(core::position2d<s32>(36, 36), core::position2d<s32>(60, 60), SColor(255, 255, 255, 0));
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    const std::string path = std::string(::testing::TempDir()) + "opengl_screenshot.png";
    EXPECT_TRUE(Driver->writeImageToFile(shot, path.c_str()));
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), framePixel(shot, 5, 5), 12));
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 24, 50)));
    shot->drop();
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
