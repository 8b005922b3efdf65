// Drawing on the Direct3D 9 driver as Direct3D sees it: the index-range rule, primitive
// types, pixels at the target's edge, and render targets with their shared depth surfaces.
#include "d3dDrawingScene.h"

#include "engine/video/d3d/CD3D9Texture.h"
#include "engine/video/d3d/SDepthSurface.h"

namespace tarn {
namespace test {
namespace {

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

// Until a failed Lock has been made good, the buffer is drawn from memory.
TEST(D3D9Drawing, AFailedBufferLockDrawsFromMemoryAndIsTriedAgain)
{
    struct SCase
    {
        const char* lock;
        bool grow; // a larger buffer needs a new Direct3D buffer
    };
    const SCase cases[] = {{"VertexBuffer::Lock", true}, {"IndexBuffer::Lock", false}};
    for (const SCase& c : cases) {
        CD3D9Script script;
        CScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        scene::SMeshBuffer* buffer = screenQuadBuffer(video::SColor(255, 0, 255, 0));
        auto draw = [&]() {
            script.clear();
            ASSERT_TRUE(scene.Driver->beginScene(true, true, Background));
            scene.Driver->setMaterial(unlit());
            scene.Driver->drawMeshBuffer(buffer);
            EXPECT_TRUE(scene.Driver->endScene());
        };
        script.Recording = true;
        draw();
        ASSERT_EQ(script.count("DrawIndexedPrimitive"), 1u) << c.lock;

        if (c.grow)
            buffer->Vertices.push_back(buffer->Vertices[0]);
        buffer->setDirty();
        script.Results[c.lock].push_back(D3DERR_INVALIDCALL);
        draw();
        EXPECT_EQ(script.count(c.lock), 1u) << c.lock;
        EXPECT_EQ(script.count("DrawIndexedPrimitive"), 0u) << c.lock;
        EXPECT_EQ(script.count("DrawIndexedPrimitiveUP"), 1u) << c.lock;

        draw();
        EXPECT_EQ(script.count(c.lock), 1u) << c.lock << " is tried again";
        EXPECT_EQ(script.count("DrawIndexedPrimitive"), 1u) << c.lock;
        buffer->drop();
    }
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

} // namespace
} // namespace test
} // namespace tarn
