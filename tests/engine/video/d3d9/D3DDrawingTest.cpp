// Drawing on both Direct3D drivers, read back through GDI: 2D images and their clipping,
// 32-bit index lists, the viewport, stencil shadows, a window resize, the screenshot and a
// steady frame without allocations.
#include "d3dDrawingScene.h"

#include "tests/support/allocationCounting.h"

namespace tarn {
namespace test {
namespace {

class D3DDrawing : public ::testing::TestWithParam<video::E_DRIVER_TYPE>
{
};

INSTANTIATE_TEST_SUITE_P(Drivers, D3DDrawing, ::testing::Values(video::DRIVER_DIRECT3D9, video::DRIVER_DIRECT3D8),
                         [](const ::testing::TestParamInfo<video::E_DRIVER_TYPE>& info) {
                             return test::direct3DName(info.param);
                         });

TEST_P(D3DDrawing, ImageLeftOfTheTargetDrawsItsVisibleColumns)
{
    CScene scene(nullptr, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    video::ITexture* texture = scene.gradient("gradient", 64, 8);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    scene.Driver->draw2DImage(texture, core::position2d<s32>(-10, 20), core::rect<s32>(0, 0, 64, 8));
    // Right of the target: nothing.
    scene.Driver->draw2DImage(texture, core::position2d<s32>(Side, 40), core::rect<s32>(0, 0, 64, 8));
    const test::CWindowPixels pixels = scene.shown();
    EXPECT_EQ(pixels.at(0, 20).getRed(), 40u);
    EXPECT_EQ(pixels.at(53, 20).getRed(), 252u);
    EXPECT_EQ(pixels.at(54, 20).color, Background.color);
    EXPECT_EQ(pixels.at(Side - 1, 40).color, Background.color);
}

TEST_P(D3DDrawing, RectangleClippedAndImageStretchedIntoADestination)
{
    CScene scene(nullptr, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    video::ITexture* texture = scene.gradient("gradient", 64, 64);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    const core::rect<s32> clip(10, 10, 20, 20);
    scene.Driver->draw2DRectangle(video::SColor(255, 255, 255, 0), core::rect<s32>(0, 0, 50, 50), &clip);
    scene.Driver->draw2DImage(texture, core::rect<s32>(64, 64, 128, 128), core::rect<s32>(0, 0, 32, 32));
    const test::CWindowPixels pixels = scene.shown();
    EXPECT_EQ(pixels.at(10, 10).color, 0xFFFFFF00);
    EXPECT_EQ(pixels.at(19, 19).color, 0xFFFFFF00);
    EXPECT_EQ(pixels.at(20, 20).color, Background.color);
    EXPECT_EQ(pixels.at(9, 15).color, Background.color);
    // Two screen pixels per texel: the last one shows texel 31.
    EXPECT_TRUE(test::closeTo(pixels.at(127, 127), video::SColor(255, 124, 0, 124), 4))
        << test::describe(pixels.at(127, 127));
}

// Direct3D 9 clips with the scissor test, Direct3D 8 cuts the rectangle and its texture
// coordinates: the same picture.
TEST_P(D3DDrawing, StretchedImageShowsUnderItsClipTheTexelsItWouldShowWhole)
{
    CScene scene(nullptr, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    video::ITexture* texture = scene.gradient("gradient", 64, 64);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    const core::rect<s32> clip(64, 32, 128, 96);
    scene.Driver->draw2DImage(texture, core::rect<s32>(0, 0, Side, Side), core::rect<s32>(0, 0, 64, 64), &clip);
    // A clip beside the destination leaves nothing to draw.
    const core::rect<s32> beside(0, 100, 60, 128);
    scene.Driver->draw2DImage(texture, core::rect<s32>(0, 0, 60, 90), core::rect<s32>(0, 0, 64, 64), &beside);
    const test::CWindowPixels pixels = scene.shown();
    struct SCase
    {
        s32 x, y;
        video::SColor expected;
    };
    // Two screen pixels per texel: pixel (x, y) shows texel (x / 2, y / 2).
    const SCase cases[] = {{64, 32, video::SColor(255, 128, 0, 64)},
                           {127, 95, video::SColor(255, 252, 0, 188)},
                           {90, 60, video::SColor(255, 180, 0, 120)},
                           {63, 60, Background},
                           {90, 31, Background},
                           {90, 96, Background},
                           {30, 45, Background}};
    for (const SCase& c : cases)
        EXPECT_TRUE(test::closeTo(pixels.at(c.x, c.y), c.expected, 4))
            << c.x << "," << c.y << ": " << test::describe(pixels.at(c.x, c.y));
}

TEST_P(D3DDrawing, QuadWith32BitIndicesDraws)
{
    CScene scene(nullptr, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    const video::S3DVertex vertices[4] = {video::S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFF8000, 0, 0),
                                          video::S3DVertex(0, 1, 0.5f, 0, 0, -1, 0xFFFF8000, 0, 0),
                                          video::S3DVertex(0, 0, 0.5f, 0, 0, -1, 0xFFFF8000, 0, 0),
                                          video::S3DVertex(-1, 0, 0.5f, 0, 0, -1, 0xFFFF8000, 0, 0)};
    const u32 indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    scene.Driver->setMaterial(unlit());
    scene.Driver->drawVertexPrimitiveList(vertices, 4, indices, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                          video::EIT_32BIT);
    const test::CWindowPixels pixels = scene.shown();
    EXPECT_EQ(pixels.at(Side / 4, Side / 4).color, 0xFFFF8000);
    EXPECT_EQ(pixels.at(3 * Side / 4, Side / 4).color, Background.color);
}

TEST_P(D3DDrawing, LineLoopWith32BitIndicesIsClosed)
{
    CScene scene(nullptr, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    // A rectangle 8 pixels inside the border: the strip draws its left, top and right sides,
    // the closing line from vertex 0 to vertex 3 its bottom.
    const f32 inner = 1.0f - 16.0f / Side;
    const video::S3DVertex vertices[4] = {video::S3DVertex(-inner, -inner, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
                                          video::S3DVertex(-inner, inner, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
                                          video::S3DVertex(inner, inner, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
                                          video::S3DVertex(inner, -inner, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0)};
    const u32 indices[4] = {0, 1, 2, 3};
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    scene.Driver->setMaterial(unlit());
    scene.Driver->drawVertexPrimitiveList(vertices, 4, indices, 3, video::EVT_STANDARD, video::EPT_LINE_LOOP,
                                          video::EIT_32BIT);
    const test::CWindowPixels pixels = scene.shown();
    auto drawnAcross = [&pixels](s32 x, s32 y, bool vertical) {
        for (s32 d = -2; d <= 2; ++d)
            if (pixels.at(vertical ? x : x + d, vertical ? y + d : y).color == 0xFFFFFFFF)
                return true;
        return false;
    };
    EXPECT_TRUE(drawnAcross(Side / 2, 8, true));
    EXPECT_TRUE(drawnAcross(Side / 2, Side - 8, true));
}

TEST_P(D3DDrawing, ViewportRightOfTheScreenIsEmptyAtItsEdge)
{
    test::CRecordingReceiver receiver;
    CScene scene(&receiver, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    scene.Driver->setViewPort(core::rect<s32>(Side + 10, 0, Side + 50, 20));
    EXPECT_TRUE(receiver.hasLogLine("Failed setting the viewport."));
    EXPECT_EQ(scene.Driver->getViewPort(), core::rect<s32>(Side, 0, Side, 20));
}

TEST_P(D3DDrawing, StencilShadowDarkensOnlyInsideTheVolume)
{
    CD3D9Script script;
    SDeviceCreationParameters params = test::d3dParameters(GetParam(), Side, Side);
    params.Stencilbuffer = true;
    TarnwickDevice* device = createDevice(params);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    ASSERT_TRUE(driver->queryFeature(video::EVDF_STENCIL_BUFFER));
    // Front faces over the left half, in front of everything: z-pass counts one there.
    const core::vector3df volume[6] = {{-1, 1, 0.2f}, {0, 1, 0.2f}, {0, -1, 0.2f},
                                       {-1, 1, 0.2f}, {0, -1, 0.2f}, {-1, -1, 0.2f}};
    ASSERT_TRUE(driver->beginScene(true, true, Background));
    script.Recording = true;
    driver->drawStencilShadowVolume(volume, 6, false);
    driver->drawStencilShadowVolume(volume, 6, false);
    // The second volume in the same mode sets no stencil states again (the recording layer
    // sees Direct3D 9 only).
    if (GetParam() == video::DRIVER_DIRECT3D9) {
        EXPECT_EQ(script.renderStates(D3DRS_STENCILREF).size(), 1u);
    }
    driver->drawStencilShadow(true, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000);
    EXPECT_TRUE(driver->endScene());
    const test::CWindowPixels shown = test::readWindow(driver);
    EXPECT_EQ(shown.at(Side / 4, Side / 2).color, 0xFF000000);
    EXPECT_EQ(shown.at(3 * Side / 4, Side / 2).color, Background.color);
    device->drop();
}

TEST_P(D3DDrawing, AfterAResizeBuffersTargetsAnd2DDrawAgain)
{
    test::CRecordingReceiver receiver;
    CScene scene(&receiver, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    video::IVideoDriver* driver = scene.Driver;
    scene::SMeshBuffer* buffer = test::screenQuadBuffer(video::SColor(255, 0, 255, 0));
    video::ITexture* target = driver->addRenderTargetTexture({64, 64}, "target");
    video::ITexture* image = scene.gradient("gradient", 16, 16);

    auto drawFrame = [&]() {
        EXPECT_TRUE(driver->beginScene(true, true, Background));
        EXPECT_TRUE(driver->setRenderTarget(target, true, true, video::SColor(255, 255, 0, 0)));
        EXPECT_TRUE(driver->setRenderTarget(nullptr, false, false));
        driver->setMaterial(unlit());
        driver->drawMeshBuffer(buffer);
        driver->draw2DImage(target, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 16, 16));
        driver->draw2DImage(image, core::position2d<s32>(20, 0), core::rect<s32>(0, 0, 16, 16));
        const test::CWindowPixels pixels = scene.shown();
        EXPECT_EQ(pixels.at(pixels.Width - 2, pixels.Height - 2).color, 0xFF00FF00);
        EXPECT_EQ(pixels.at(8, 8).color, 0xFFFF0000);
        EXPECT_EQ(pixels.at(21, 0).getRed(), 4u);
    };
    drawFrame();

    const HWND window = static_cast<CTarnDeviceWin32*>(scene.Device)->getWindow();
    scene.Device->setResizable(true);
    RECT frame = {0, 0, 160, 144};
    AdjustWindowRect(&frame, GetWindowLongW(window, GWL_STYLE), FALSE);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(scene.Device->run());
    EXPECT_EQ(driver->getScreenSize(), core::dimension2d<s32>(160, 144));
    EXPECT_TRUE(receiver.hasLogLine(GetParam() == video::DRIVER_DIRECT3D8 ? "Resetting D3D8 device."
                                                                          : "Resetting D3D9 device."));
    EXPECT_FALSE(receiver.hasLogLine("Resetting failed due to invalid call: You need to release some more surfaces."));
    EXPECT_FALSE(receiver.hasLogLine("Resetting failed."));
    drawFrame();
    buffer->drop();
}

TEST_P(D3DDrawing, ScreenShotHasTheWindowSizeAndOpaquePixels)
{
    CScene scene(nullptr, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    // Drawn away from the first pixel, half transparent over the background.
    scene.Driver->draw2DRectangle(video::SColor(128, 255, 0, 0), core::rect<s32>(32, 32, 96, 96));
    scene.shown();
    video::IImage* shot = scene.Driver->createScreenShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getDimension(), core::dimension2d<s32>(Side, Side));
    EXPECT_EQ(shot->getColorFormat(), video::ECF_A8R8G8B8);
    const u32* pixels = static_cast<const u32*>(shot->lock());
    bool opaque = true;
    for (s32 i = 0; i < Side * Side; ++i)
        opaque = opaque && (pixels[i] >> 24) == 0xFF;
    shot->unlock();
    EXPECT_TRUE(opaque);
    shot->drop();
}

TEST_P(D3DDrawing, TextureWithoutAlphaFallsBackTo16Bits)
{
    CScene scene(nullptr, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    scene.Driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
    scene.Driver->setTextureCreationFlag(video::ETCF_NO_ALPHA_CHANNEL, true);
    EXPECT_EQ(scene.gradient("opaque", 8, 8)->getColorFormat(), video::ECF_R5G6B5);
}

TEST_P(D3DDrawing, SteadyTwoDimensionalFrameAllocatesNothing)
{
    CScene scene(nullptr, GetParam());
    ASSERT_NE(scene.Driver, nullptr);
    const core::line2d<s32> lines[3] = {{0, 0, 10, 10}, {5, 0, 5, 20}, {0, 30, 40, 30}};
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
        test::Allocations = 0;
        test::CountAllocations = frame == 1;
        scene.Driver->draw2DLineList(lines, 3, video::SColor(255, 255, 255, 255));
        scene.Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(50, 50, 60, 60));
        test::CountAllocations = false;
        EXPECT_TRUE(scene.Driver->endScene());
    }
    EXPECT_EQ(test::Allocations, 0);
}

} // namespace
} // namespace test
} // namespace tarn
