// The Direct3D 8 driver's own ways with the device, seen through the recording layer: index
// lists by what the device takes, states written per texture stage, normals normalised with
// specular light, the vertex format sent with every 2D draw, 2D transforms kept through
// texture matrices, the viewport within the screen, render targets made again after a reset.
#include "d3d8TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/video/ITexture.h"

namespace tarn {
namespace {

using test::CD3D8Scene;

const s32 Side = 64;

// The index format of each DrawIndexedPrimitiveUP noted.
std::vector<DWORD> drawnIndexFormats(const test::CD3D8Script& script)
{
    std::vector<DWORD> formats;
    for (const test::SD3DCall& call : script.Calls)
        if (call.Name == "DrawIndexedPrimitiveUP")
            formats.push_back(call.Args[3]);
    return formats;
}

TEST(D3D8DriverStates, ThirtyTwoBitIndicesGoAsTheDeviceTakesThem)
{
    const char* refusal = "Cannot draw indices above 65535: the device takes only 16-bit indices.";
    struct SCase
    {
        const char* name;
        DWORD maxVertexIndex;
        u32 lastIndex;
        std::vector<DWORD> formats;
        bool refused;
    };
    // wine answers 0xFFFFFF; a device of 16-bit indices draws narrowed lists when they fit.
    const SCase cases[] = {
        {"32-bit device", 0xFFFFFF, 65536, {D3DFMT_INDEX32}, false},
        {"16-bit device, indices that fit", 0xFFFF, 65535, {D3DFMT_INDEX16}, false},
        {"16-bit device, an index that does not", 0xFFFF, 65536, {}, true},
        {"an index past the vertices", 0xFFFFFF, 65537, {}, false},
    };
    // A quad over the window's upper left quarter whose last corner lies at index 65536.
    std::vector<video::S3DVertex> vertices(65537, video::S3DVertex(-1, 0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0));
    vertices[0] = video::S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0);
    vertices[1] = video::S3DVertex(0, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0);
    vertices[65535] = vertices[65536] = video::S3DVertex(0, 0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::CD3D8Script script;
        script.AlterCaps = [&c](D3DCAPS8& caps) { caps.MaxVertexIndex = c.maxVertexIndex; };
        CD3D8Scene scene(Side);
        ASSERT_NE(scene.Driver, nullptr);
        const u32 indices[6] = {0, 1, c.lastIndex, 0, c.lastIndex, 2};
        ASSERT_TRUE(scene.Driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
        script.Recording = true;
        scene.Driver->drawVertexPrimitiveList(vertices.data(), static_cast<u32>(vertices.size()), indices, 2,
                                              video::EVT_STANDARD, video::EPT_TRIANGLES, video::EIT_32BIT);
        EXPECT_EQ(drawnIndexFormats(script), c.formats);
        EXPECT_EQ(scene.Receiver.hasLogLine(refusal), c.refused);
        EXPECT_TRUE(scene.Driver->endScene());
    }
}

// The pixels of a 32-bit texture (a render target), row by row; none when it cannot be read.
std::vector<u32> texturePixels(video::ITexture* texture)
{
    std::vector<u32> pixels;
    const u8* bits = static_cast<const u8*>(texture->lock(true));
    if (!bits)
        return pixels;
    const core::dimension2d<s32>& size = texture->getSize();
    for (s32 y = 0; y < size.Height; ++y) {
        const u32* row = reinterpret_cast<const u32*>(bits + y * texture->getPitch());
        pixels.insert(pixels.end(), row, row + size.Width);
    }
    texture->unlock();
    return pixels;
}

// A 32-bit list whose indices all fit in 16 bits, on a device of 16-bit indices (narrowed)
// and on one of 32-bit indices (drawn as it is): the same pixels in a render target.
TEST(D3D8DriverStates, NarrowedThirtyTwoBitIndicesDrawTheNativePixels)
{
    const video::S3DVertex vertices[4] = {video::S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFF0000, 0, 0),
                                          video::S3DVertex(0.5f, 1, 0.5f, 0, 0, -1, 0xFF00FF00, 0, 0),
                                          video::S3DVertex(0.5f, -0.5f, 0.5f, 0, 0, -1, 0xFF0000FF, 0, 0),
                                          video::S3DVertex(-1, -0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0)};
    const u32 indices[6] = {0, 1, 2, 0, 2, 3};
    const video::SColor background(255, 0, 64, 128);
    struct SDrawn
    {
        std::vector<DWORD> formats;
        std::vector<u32> pixels;
    };
    auto draw = [&](DWORD maxVertexIndex, SDrawn& drawn) {
        test::CD3D8Script script;
        script.AlterCaps = [maxVertexIndex](D3DCAPS8& caps) { caps.MaxVertexIndex = maxVertexIndex; };
        CD3D8Scene scene(Side);
        ASSERT_NE(scene.Driver, nullptr);
        video::ITexture* target = scene.Driver->addRenderTargetTexture({Side, Side}, "target");
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(target->getColorFormat(), video::ECF_A8R8G8B8);
        ASSERT_TRUE(scene.Driver->beginScene(true, true, background));
        ASSERT_TRUE(scene.Driver->setRenderTarget(target, true, true, background));
        video::SMaterial unlit;
        unlit.Lighting = false;
        scene.Driver->setMaterial(unlit);
        script.Recording = true;
        scene.Driver->drawVertexPrimitiveList(vertices, 4, indices, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                              video::EIT_32BIT);
        script.Recording = false;
        drawn.formats = drawnIndexFormats(script);
        ASSERT_TRUE(scene.Driver->setRenderTarget(nullptr, false, false));
        ASSERT_TRUE(scene.Driver->endScene());
        drawn.pixels = texturePixels(target);
    };
    SDrawn native;
    SDrawn narrowed;
    draw(0xFFFFFF, native);
    draw(0xFFFF, narrowed);
    EXPECT_EQ(native.formats, std::vector<DWORD>{D3DFMT_INDEX32});
    EXPECT_EQ(narrowed.formats, std::vector<DWORD>{D3DFMT_INDEX16});
    ASSERT_EQ(native.pixels.size(), static_cast<size_t>(Side * Side));
    // The quad covers nine sixteenths of the target.
    const long uncovered = std::count(native.pixels.begin(), native.pixels.end(), background.color);
    EXPECT_EQ(uncovered, Side * Side * 7 / 16);
    EXPECT_TRUE(narrowed.pixels == native.pixels);
}

TEST(D3D8DriverStates, AddressingAndFiltersAreTextureStageStates)
{
    test::CD3D8Script script;
    CD3D8Scene scene(Side);
    ASSERT_NE(scene.Services, nullptr);
    video::SMaterial material;
    material.TextureLayer[1].TextureWrap = video::ETC_MIRROR;
    material.TextureLayer[1].BilinearFilter = false;
    material.TextureLayer[1].TrilinearFilter = true;
    script.Recording = true;
    scene.Services->setBasicRenderStates(material, material, true);
    const std::vector<std::vector<DWORD>> states = CD3D8Scene::stageStates(script);
    const std::vector<std::vector<DWORD>> expected = {
        {1, D3DTSS_ADDRESSU, D3DTADDRESS_MIRROR}, {1, D3DTSS_ADDRESSV, D3DTADDRESS_MIRROR},
        {1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR},    {1, D3DTSS_MINFILTER, D3DTEXF_LINEAR},
        {1, D3DTSS_MIPFILTER, D3DTEXF_LINEAR}};
    for (const std::vector<DWORD>& state : expected)
        EXPECT_NE(std::find(states.begin(), states.end(), state), states.end())
            << "stage " << state[0] << " state " << state[1] << " = " << state[2];
}

TEST(D3D8DriverStates, SpecularLightNormalisesNormals)
{
    test::CD3D8Script script;
    CD3D8Scene scene(Side);
    ASSERT_NE(scene.Services, nullptr);
    video::SMaterial dull;
    dull.Shininess = 0.0f;
    video::SMaterial shiny = dull;
    shiny.Shininess = 20.0f;
    script.Recording = true;
    scene.Services->setBasicRenderStates(shiny, dull, false);
    // Set with the specular state, before the specular source; the material's own flag did
    // not change, so it is not written again.
    EXPECT_EQ(script.renderStates(D3DRS_NORMALIZENORMALS), std::vector<DWORD>{TRUE});
    EXPECT_EQ(script.renderStates(D3DRS_SPECULARENABLE), std::vector<DWORD>{TRUE});
    std::vector<DWORD> order;
    for (const test::SD3DCall& call : script.Calls)
        if (call.Name == "SetRenderState")
            order.push_back(call.Args[0]);
    const std::vector<DWORD> specularStates = {D3DRS_SPECULARENABLE, D3DRS_NORMALIZENORMALS,
                                               D3DRS_SPECULARMATERIALSOURCE};
    EXPECT_NE(std::search(order.begin(), order.end(), specularStates.begin(), specularStates.end()), order.end());

    script.clear();
    scene.Services->setBasicRenderStates(dull, shiny, false);
    EXPECT_EQ(script.renderStates(D3DRS_NORMALIZENORMALS), std::vector<DWORD>{FALSE});
}

TEST(D3D8DriverStates, EveryTwoDimensionalDrawSendsTheVertexFormat)
{
    test::CD3D8Script script;
    CD3D8Scene scene(Side);
    ASSERT_NE(scene.Driver, nullptr);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    script.Recording = true;
    scene.Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 10, 10));
    scene.Driver->draw2DRectangle(video::SColor(255, 0, 255, 0), core::rect<s32>(10, 0, 20, 10));
    scene.Driver->draw2DLine(core::position2d<s32>(0, 20), core::position2d<s32>(20, 20));
    EXPECT_EQ(script.count("SetVertexShader"), 3u);
    EXPECT_EQ(script.count("DrawIndexedPrimitiveUP"), 2u);
    EXPECT_EQ(script.count("DrawPrimitiveUP"), 1u);
    EXPECT_TRUE(scene.Driver->endScene());
}

// Only the view, world and projection make the 2D mode set its identity transforms again.
TEST(D3D8DriverStates, TextureMatricesLeaveTheTwoDimensionalTransformsAlone)
{
    test::CD3D8Script script;
    CD3D8Scene scene(Side);
    ASSERT_NE(scene.Driver, nullptr);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    const core::rect<s32> area(0, 0, 10, 10);
    scene.Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), area);
    const test::SD3DCall setView = {"SetTransform", {D3DTS_VIEW}};
    script.Recording = true;
    scene.Driver->setTransform(video::ETS_TEXTURE_0, core::matrix4());
    scene.Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), area);
    EXPECT_EQ(std::count(script.Calls.begin(), script.Calls.end(), setView), 0);
    scene.Driver->setTransform(video::ETS_WORLD, core::matrix4());
    scene.Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), area);
    EXPECT_EQ(std::count(script.Calls.begin(), script.Calls.end(), setView), 1);
    EXPECT_TRUE(scene.Driver->endScene());
}

TEST(D3D8DriverStates, ViewportIsClippedToTheScreenEvenInASmallerTarget)
{
    CD3D8Scene scene(Side);
    ASSERT_NE(scene.Driver, nullptr);
    video::ITexture* target = scene.Driver->addRenderTargetTexture({32, 32}, "target");
    ASSERT_TRUE(scene.Driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    ASSERT_TRUE(scene.Driver->setRenderTarget(target, true, true, video::SColor(255, 0, 0, 0)));
    scene.Driver->setViewPort(core::rect<s32>(0, 0, 48, 100));
    EXPECT_EQ(scene.Driver->getViewPort(), core::rect<s32>(0, 0, 48, Side));
    ASSERT_TRUE(scene.Driver->setRenderTarget(nullptr, false, false));
    EXPECT_TRUE(scene.Driver->endScene());
}

// A failed Reset makes no render target again, so none can be set; the next, successful
// Reset makes them again.
TEST(D3D8DriverStates, RenderTargetsAreMadeAgainOnlyAfterASuccessfulReset)
{
    test::CD3D8Script script;
    CD3D8Scene scene(Side);
    ASSERT_NE(scene.Driver, nullptr);
    video::ITexture* target = scene.Driver->addRenderTargetTexture({32, 32}, "target");
    ASSERT_NE(target, nullptr);

    script.Recording = true;
    script.Results["Reset"] = {D3DERR_DEVICELOST};
    scene.Driver->handleResize(core::dimension2d<s32>(Side, Side / 2));
    EXPECT_EQ(script.count("Reset"), 1u);
    EXPECT_EQ(script.count("CreateTexture"), 0u);
    EXPECT_FALSE(scene.Driver->setRenderTarget(target, false, false));
    EXPECT_EQ(script.count("SetRenderTarget"), 0u);
    EXPECT_TRUE(scene.Receiver.hasLogLine("Error: Could not set render target."));
    scene.Driver->setRenderTarget(nullptr, false, false);

    script.Results["TestCooperativeLevel"] = {D3DERR_DEVICENOTRESET};
    EXPECT_TRUE(scene.Driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    EXPECT_EQ(script.count("Reset"), 2u);
    EXPECT_EQ(script.count("CreateTexture"), 1u);
    EXPECT_TRUE(scene.Driver->endScene());
}

} // namespace
} // namespace tarn
