// Drawing on the Direct3D 9 driver: 2D images and their clipping, the index-range rule,
// render targets and their shared depth surfaces, a window resize with buffers in video
// memory, the screenshot and a steady frame without allocations.
#include "d3d9TestSupport.h"

#include <gtest/gtest.h>

#include "engine/scene/CMeshBuffer.h"
#include "engine/video/d3d/CD3D9Texture.h"
#include "engine/video/d3d/SDepthSurface.h"
#include "tests/support/allocationCounting.h"

namespace tarn {
namespace {

using test::CD3D9Script;

const s32 Side = 128;
const video::SColor Background(255, 0, 64, 128);

class CScene
{
public:
    explicit CScene(IEventReceiver* receiver = nullptr)
        : Device(test::createD3D9Device(Side, Side, receiver)), Driver(Device ? Device->getVideoDriver() : nullptr)
    {
    }
    ~CScene()
    {
        if (Device)
            Device->drop();
    }

    // A texture whose pixel (x, y) has red 4 * x and blue 4 * y.
    video::ITexture* gradient(const char* name, s32 width, s32 height)
    {
        video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(width, height));
        u32* pixels = static_cast<u32*>(image->lock());
        for (s32 y = 0; y < height; ++y)
            for (s32 x = 0; x < width; ++x)
                pixels[y * width + x] = video::SColor(255, (4 * x) & 0xFF, 0, (4 * y) & 0xFF).color;
        image->unlock();
        video::ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return texture;
    }

    test::CWindowPixels shown()
    {
        EXPECT_TRUE(Driver->endScene());
        return test::readWindow(Driver);
    }

    TarnwickDevice* Device;
    video::IVideoDriver* Driver;
};

// A clockwise quad over the whole target from hardware-mapped vertices; the buffer is
// big enough to be worth video memory.
scene::SMeshBuffer* screenQuadBuffer(video::SColor colour)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    buffer->Vertices.set_used(600);
    const f32 corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (u32 i = 0; i < buffer->Vertices.size(); ++i) {
        const f32* corner = corners[i % 4];
        buffer->Vertices[i] = video::S3DVertex(corner[0], corner[1], 0.5f, 0, 0, -1, colour, 0, 0);
    }
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    for (u16 index : indices)
        buffer->Indices.push_back(index);
    buffer->setHardwareMappingHint(scene::EHM_STATIC);
    return buffer;
}

video::SMaterial unlit()
{
    video::SMaterial material;
    material.Lighting = false;
    return material;
}

TEST(D3D9Drawing, ImageLeftOfTheTargetDrawsItsVisibleColumns)
{
    CScene scene;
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

TEST(D3D9Drawing, RectangleClippedAndImageStretchedIntoADestination)
{
    CScene scene;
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

TEST(D3D9Drawing, IndexBeyondTheVerticesDropsTheDraw)
{
    CD3D9Script script;
    CScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    const video::S3DVertex vertices[3] = {video::S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
                                          video::S3DVertex(1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
                                          video::S3DVertex(1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0)};
    const u16 inRange[3] = {0, 1, 2};
    const u16 outOfRange[3] = {0, 1, 3};
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    scene.Driver->setMaterial(unlit());
    script.Recording = true;
    scene.Driver->drawIndexedTriangleList(vertices, 3, outOfRange, 1);
    EXPECT_EQ(script.count("DrawIndexedPrimitiveUP"), 0u);
    scene.Driver->drawIndexedTriangleList(vertices, 3, inRange, 1);
    EXPECT_EQ(script.count("DrawIndexedPrimitiveUP"), 1u);
    EXPECT_TRUE(scene.Driver->endScene());
}

TEST(D3D9Drawing, PrimitiveTypesMapToTheirDirect3DDraws)
{
    CD3D9Script script;
    CScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    const video::S3DVertex vertices[4] = {video::S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
                                          video::S3DVertex(1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
                                          video::S3DVertex(1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
                                          video::S3DVertex(-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0)};
    const u16 indices[4] = {0, 1, 2, 3};
    struct SCase
    {
        video::E_PRIMITIVE_TYPE type;
        u32 primitives;
        size_t draws;
    };
    // A loop draws its strip and the closing line; quads change states but draw nothing.
    const SCase cases[] = {{video::EPT_LINE_LOOP, 3, 2}, {video::EPT_QUADS, 1, 0}, {video::EPT_POINTS, 4, 1}};
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    for (const SCase& c : cases) {
        scene.Driver->setMaterial(unlit());
        script.Recording = true;
        script.clear();
        scene.Driver->drawVertexPrimitiveList(vertices, 4, indices, c.primitives, video::EVT_STANDARD, c.type);
        EXPECT_EQ(script.count("DrawIndexedPrimitiveUP"), c.draws) << c.type;
        script.Recording = false;
    }
    EXPECT_TRUE(scene.Driver->endScene());
}

TEST(D3D9Drawing, LineLoopWith32BitIndicesIsClosed)
{
    CScene scene;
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

TEST(D3D9Drawing, PixelsUpToTheTargetSizeAreDrawn)
{
    CD3D9Script script;
    CScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    script.Recording = true;
    scene.Driver->drawPixel(Side, Side, video::SColor(255, 255, 255, 255));
    scene.Driver->drawPixel(Side + 1, 0, video::SColor(255, 255, 255, 255));
    scene.Driver->drawPixel(static_cast<u32>(-1), 0, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(script.count("DrawPrimitiveUP"), 1u);
    script.Recording = false;
    scene.Driver->drawPixel(5, 6, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(scene.shown().at(5, 6).color, 0xFFFFFFFF);
}

TEST(D3D9Drawing, ViewportRightOfTheScreenIsEmptyAtItsEdge)
{
    test::CRecordingReceiver receiver;
    CScene scene(&receiver);
    ASSERT_NE(scene.Driver, nullptr);
    scene.Driver->setViewPort(core::rect<s32>(Side + 10, 0, Side + 50, 20));
    EXPECT_TRUE(receiver.hasLogLine("Failed setting the viewport."));
    EXPECT_EQ(scene.Driver->getViewPort(), core::rect<s32>(Side, 0, Side, 20));
}

TEST(D3D9Drawing, StencilShadowDarkensOnlyInsideTheVolume)
{
    CD3D9Script script;
    SDeviceCreationParameters params = test::d3d9Parameters(Side, Side);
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
    // The second volume in the same mode sets no stencil states again.
    EXPECT_EQ(script.renderStates(D3DRS_STENCILREF).size(), 1u);
    driver->drawStencilShadow(true, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000);
    EXPECT_TRUE(driver->endScene());
    const test::CWindowPixels shown = test::readWindow(driver);
    EXPECT_EQ(shown.at(Side / 4, Side / 2).color, 0xFF000000);
    EXPECT_EQ(shown.at(3 * Side / 4, Side / 2).color, Background.color);
    device->drop();
}

TEST(D3D9Drawing, RenderTargetsShareTheSmallestDepthSurfaceTheyFitInto)
{
    CD3D9Script script;
    CScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    scene.Driver->disableFeature(video::EVDF_TEXTURE_NPOT);
    scene.Driver->disableFeature(video::EVDF_TEXTURE_NSQUARE);
    script.Recording = true;
    auto* wide = static_cast<video::CD3D9Texture*>(scene.Driver->addRenderTargetTexture({100, 60}, "wide"));
    auto* square = static_cast<video::CD3D9Texture*>(scene.Driver->addRenderTargetTexture({128, 128}, "square"));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(wide->getSize(), core::dimension2d<s32>(128, 64));
    // Both fit into the back buffer's own 128x128 surface.
    ASSERT_NE(wide->getDepthSurface(), nullptr);
    EXPECT_EQ(wide->getDepthSurface(), square->getDepthSurface());
    EXPECT_EQ(wide->getDepthSurface()->Size, core::dimension2d<s32>(128, 128));
    auto* larger = static_cast<video::CD3D9Texture*>(scene.Driver->addRenderTargetTexture({256, 64}, "larger"));
    ASSERT_NE(larger->getDepthSurface(), nullptr);
    EXPECT_EQ(larger->getDepthSurface()->Size, core::dimension2d<s32>(256, 256));
    const std::vector<test::SD3D9Call> expected = {{"CreateDepthStencilSurface", {256, 256}}};
    std::vector<test::SD3D9Call> created;
    for (const test::SD3D9Call& call : script.Calls)
        if (call.Name == "CreateDepthStencilSurface")
            created.push_back(call);
    EXPECT_EQ(created, expected);

    // A 300x200 image without non-power-of-two support.
    video::ITexture* image = scene.gradient("image", 300, 200);
    EXPECT_EQ(image->getOriginalSize(), core::dimension2d<s32>(300, 200));
    EXPECT_EQ(image->getSize(), core::dimension2d<s32>(512, 256));
}

TEST(D3D9Drawing, TargetWithoutDepthSurfaceKeepsTheCurrentOne)
{
    CD3D9Script script;
    test::CRecordingReceiver receiver;
    CScene scene(&receiver);
    ASSERT_NE(scene.Driver, nullptr);
    script.Results["CreateDepthStencilSurface"] = {E_FAIL};
    script.Recording = true;
    video::ITexture* target = scene.Driver->addRenderTargetTexture({256, 256}, "target");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(receiver.hasLogLine("Could not create DepthBuffer of 256x256"));
    EXPECT_EQ(static_cast<video::CD3D9Texture*>(target)->getDepthSurface(), nullptr);

    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
    script.clear();
    EXPECT_TRUE(scene.Driver->setRenderTarget(target, true, false, video::SColor(255, 255, 0, 0)));
    EXPECT_EQ(script.count("SetDepthStencilSurface"), 0u);
    EXPECT_TRUE(scene.Driver->setRenderTarget(nullptr, false, false));
    EXPECT_EQ(script.count("SetDepthStencilSurface"), 1u);
    scene.Driver->draw2DImage(target, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 16, 16));
    EXPECT_EQ(scene.shown().at(8, 8).color, 0xFFFF0000);
}

TEST(D3D9Drawing, AfterAResizeBuffersTargetsAnd2DDrawAgain)
{
    test::CRecordingReceiver receiver;
    CScene scene(&receiver);
    ASSERT_NE(scene.Driver, nullptr);
    video::IVideoDriver* driver = scene.Driver;
    scene::SMeshBuffer* buffer = screenQuadBuffer(video::SColor(255, 0, 255, 0));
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
    EXPECT_TRUE(receiver.hasLogLine("Resetting D3D9 device."));
    EXPECT_FALSE(receiver.hasLogLine("Resetting failed due to invalid call: You need to release some more surfaces."));
    drawFrame();
    buffer->drop();
}

TEST(D3D9Drawing, ScreenShotHasTheWindowSizeAndOpaquePixels)
{
    CScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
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

TEST(D3D9Drawing, TextureWithoutAlphaFallsBackTo16Bits)
{
    CScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    scene.Driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
    scene.Driver->setTextureCreationFlag(video::ETCF_NO_ALPHA_CHANNEL, true);
    EXPECT_EQ(scene.gradient("opaque", 8, 8)->getColorFormat(), video::ECF_R5G6B5);
}

TEST(D3D9Drawing, SteadyTwoDimensionalFrameAllocatesNothing)
{
    CScene scene;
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
} // namespace tarn
