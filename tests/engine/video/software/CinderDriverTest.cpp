#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/meshes/CGeometryCreator.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/software/CCinderVideoDriver.h"
#include "engine/video/software/CSoftwareTexture.h"
#include "tests/engine/video/logRecorder.h"
#include "tests/engine/video/software/backBufferProbe.h"
#include "tests/engine/video/software/cinderTestSupport.h"
#include "tests/support/allocationCounting.h"

namespace tarn {
namespace video {
namespace test {
namespace {

const u32 NoTexture = 1;
const SColor White(255, 255, 255, 255);

class CinderDriverTest : public ::testing::Test
{
protected:
    void SetUp() override { makeDriver(16); }
    void TearDown() override { Driver->drop(); }

    void makeDriver(s32 side)
    {
        if (Driver)
            Driver->drop();
        Driver = new CBackBufferProbe<CCinderVideoDriver>(core::dimension2d<s32>(side, side), nullptr, nullptr);
        Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, false);
    }

    // A texture of one colour in the driver's cache, or null for NoTexture.
    ITexture* texture(u32 argb, s32 width = 8, s32 height = 8)
    {
        if (argb == NoTexture)
            return nullptr;
        CImage* image = solidImage(width, height, argb);
        ITexture* made = Driver->addTexture(("t" + std::to_string(++TextureCount)).c_str(), image);
        image->drop();
        return made;
    }

    // A material that shows the vertex colour and draws both windings.
    static SMaterial plain(u32 type = EMT_SOLID)
    {
        SMaterial m;
        m.MaterialType = type;
        m.Lighting = false;
        m.BackfaceCulling = false;
        return m;
    }

    // Clip-space quad over x0..x1, y0..y1 (w = 1 with the identity transformations),
    // texture coordinates 0 on both layers.
    void drawQuad(SColor colour, f32 z = 0.5f, f32 x0 = -1.f, f32 y0 = -1.f, f32 x1 = 1.f, f32 y1 = 1.f)
    {
        S3DVertex2TCoords v[4];
        const f32 xs[4] = {x0, x1, x1, x0};
        const f32 ys[4] = {y0, y0, y1, y1};
        for (u32 i = 0; i < 4; ++i) {
            v[i].Pos.set(xs[i], ys[i], z);
            v[i].Normal.set(0, 0, -1);
            v[i].Color = colour;
            v[i].TCoords = core::vector2df(0, 0);
            v[i].TCoords2 = core::vector2df(0, 0);
        }
        const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        Driver->drawVertexPrimitiveList(v, 4, indices, 2, EVT_2TCOORDS, EPT_TRIANGLES, EIT_16BIT);
    }

    // A pixel of the back buffer as drawing left it.
    u32 pixel(s32 x, s32 y)
    {
        CImage* image = Driver->backBufferImage();
        return static_cast<u32*>(image->lock())[y * image->getDimension().Width + x];
    }

    s32 countPixels(u32 colour)
    {
        CImage* image = Driver->backBufferImage();
        const u32* p = static_cast<u32*>(image->lock());
        return static_cast<s32>(std::count(p, p + image->getImageDataSizeInPixels(), colour));
    }

    CBackBufferProbe<CCinderVideoDriver>* Driver = nullptr;
    int TextureCount = 0;
};

// Every rasterizer class the driver selects, with the pixel its equation gives.
TEST_F(CinderDriverTest, MaterialsSelectTheirSlotAndDrawTheirEquation)
{
    struct Row
    {
        const char* Name;
        u32 Type;
        u32 Texel0;
        u32 Texel1;
        SColor Vertex;
        u32 FrameBuffer;
        u8 ZBuffer;
        bool ZWrite;
        f32 Param;
        s32 Slot;
        u32 Pixel;
    };
    const Row rows[] = {
        {"Gouraud2 white", EMT_SOLID, NoTexture, NoTexture, White, 0xFF000000, 1, true, 0, 2, 0xFFFFFF},
        {"TextureGouraud2 with white", EMT_SOLID, 0xFFC8C8C8, NoTexture, White, 0xFF000000, 1, true, 0, 6, 0xC8C8C8},
        {"TextureGouraud2 halves", EMT_SOLID, 0xFFC8C8C8, NoTexture, SColor(255, 0, 0, 0), 0xFF000000, 1, true, 0, 6,
         0},
        {"NoZ2 keeps the texel alpha", EMT_SOLID, 0x80C8C8C8, NoTexture, White, 0xFF000000, 0, false, 0, 8,
         0x80C8C8C8},
        {"Add2 200 + 100", EMT_TRANSPARENT_ADD_COLOR, 0xFFC8C8C8, NoTexture, White, 0xFF646464, 1, true, 0, 9,
         0xFFFFFF},
        {"Add2 20 + 30", EMT_TRANSPARENT_ADD_COLOR, 0xFF141414, NoTexture, White, 0xFF1E1E1E, 1, true, 0, 9, 0x323232},
        {"Add2 without the vertex colour", EMT_TRANSPARENT_ADD_COLOR, 0xFF141414, NoTexture, SColor(255, 0, 0, 0),
         0xFF1E1E1E, 1, true, 0, 9, 0x323232},
        {"AddNoZ2 without depth test", EMT_TRANSPARENT_ADD_COLOR, 0xFFC8C8C8, NoTexture, White, 0xFF646464, 0, true,
         0, 10, 0xFFFFFF},
        {"VertexAlpha with red 0", EMT_TRANSPARENT_VERTEX_ALPHA, 0xFFC8C8C8, NoTexture, SColor(255, 0, 255, 255),
         0xFF646464, 1, true, 0, 11, 0x646464},
        {"VertexAlpha with red 255", EMT_TRANSPARENT_VERTEX_ALPHA, 0xFF141414, NoTexture, SColor(0, 255, 0, 0),
         0xFF646464, 1, true, 0, 11, 0x787878},
        {"LightMap M1 128/128", EMT_LIGHTMAP, 0xFF808080, 0xFF808080, White, 0xFF000000, 1, true, 0, 12, 0x404040},
        {"LightMap M1 white lightmap", EMT_LIGHTMAP_LIGHT, 0xFF808080, 0xFFFFFFFF, White, 0xFF000000, 1, true, 0, 12,
         0x7F7F7F},
        {"LightMap M2 128/128", EMT_LIGHTMAP_M2, 0xFF808080, 0xFF808080, White, 0xFF000000, 1, true, 0, 13, 0x808080},
        {"LightMap M2 of the lit type", EMT_LIGHTMAP_LIGHT_M2, 0xFF808080, 0xFF808080, White, 0xFF000000, 1, true, 0,
         13, 0x808080},
        {"LightMap M4 128/128", EMT_LIGHTMAP_M4, 0xFF808080, 0xFF808080, White, 0xFF000000, 1, true, 0, 14, 0xFFFFFF},
        {"GLightMap M4 white", EMT_LIGHTMAP_LIGHT_M4, 0xFF808080, 0xFF808080, White, 0xFF000000, 1, true, 0, 15,
         0xFFFFFF},
        {"GLightMap M4 black", EMT_LIGHTMAP_LIGHT_M4, 0xFF808080, 0xFF808080, SColor(255, 0, 0, 0), 0xFF000000, 1, true,
         0, 15, 0},
        {"LightMap Add 200 + 100", EMT_LIGHTMAP_ADD, 0xFFC8C8C8, 0xFF646464, White, 0xFF000000, 1, true, 0, 16,
         0xFFFFFF},
        {"Detail 200 with 0", EMT_DETAIL_MAP, 0xFFC8C8C8, 0xFF000000, White, 0xFF000000, 1, true, 0, 17, 0x484848},
        {"Detail 128 with 128", EMT_DETAIL_MAP, 0xFF808080, 0xFF808080, White, 0xFF000000, 1, true, 0, 17, 0x808080},
        {"Detail 20 with 0", EMT_DETAIL_MAP, 0xFF141414, 0xFF000000, White, 0xFF000000, 1, true, 0, 17, 0},
        {"Alpha2 0.5 rejects alpha 127", EMT_TRANSPARENT_ALPHA_CHANNEL, 0x7FC8C8C8, NoTexture, White, 0xFF000000, 1,
         true, 0.5f, 20, 0xFF000000},
        {"Alpha2 0.5 draws alpha 128", EMT_TRANSPARENT_ALPHA_CHANNEL, 0x80C8C8C8, NoTexture, White, 0xFF000000, 1,
         true, 0.5f, 20, 0x646464},
        {"Alpha2 without the vertex colour", EMT_TRANSPARENT_ALPHA_CHANNEL, 0xFFC8C8C8, NoTexture,
         SColor(255, 0, 0, 255), 0xFF000000, 1, true, 0, 20, 0xC7C7C7},
        {"AlphaNoZ of type 14", EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0x80C8C8C8, NoTexture, White, 0xFF000000, 0, true,
         0.5f, 21, 0x646464},
        {"Blend 128 on 64", EMT_ONETEXTURE_BLEND, 0xFF808080, NoTexture, White, 0xFF404040, 1, true, 0, 22, 0x808080},
        {"Blend 255 on 64", EMT_ONETEXTURE_BLEND, 0xFFFFFFFF, NoTexture, White, 0xFF404040, 1, true, 0, 22, 0xFFFFFF},
        {"Blend without depth test", EMT_ONETEXTURE_BLEND, 0xFF808080, NoTexture, White, 0xFF404040, 0, true, 0, 22,
         0xFF404040},
        // Two-texture types without a stage-1 texture fall back to the default.
        {"Lightmap without stage 1", EMT_LIGHTMAP, 0xFFC8C8C8, NoTexture, White, 0xFF000000, 1, true, 0, 6, 0xC8C8C8},
        {"M2 without stage 1", EMT_LIGHTMAP_M2, 0xFFC8C8C8, NoTexture, White, 0xFF000000, 1, true, 0, 6, 0xC8C8C8},
        {"Lit lightmap without stage 1", EMT_LIGHTMAP_LIGHT, 0xFFC8C8C8, NoTexture, White, 0xFF000000, 1, true, 0, 6,
         0xC8C8C8},
        {"Lit M2 without stage 1", EMT_LIGHTMAP_LIGHT_M2, 0xFFC8C8C8, NoTexture, White, 0xFF000000, 1, true, 0, 6,
         0xC8C8C8},
        {"Detail without stage 1", EMT_DETAIL_MAP, 0xFFC8C8C8, NoTexture, White, 0xFF000000, 1, true, 0, 6, 0xC8C8C8},
        {"M4 without stage 1", EMT_LIGHTMAP_M4, 0xFFC8C8C8, NoTexture, White, 0xFF000000, 1, true, 0, 6, 0xC8C8C8},
        {"Type above 24", 30, 0xFFC8C8C8, NoTexture, White, 0xFF000000, 1, true, 0, 6, 0xC8C8C8},
        {"Lightmap without any texture", EMT_LIGHTMAP, NoTexture, 0xFF808080, White, 0xFF000000, 1, true, 0, 2,
         0xFFFFFF},
    };
    for (const Row& row : rows) {
        SMaterial m = plain(row.Type);
        m.setTexture(0, texture(row.Texel0));
        m.setTexture(1, texture(row.Texel1));
        m.ZBuffer = row.ZBuffer;
        m.ZWriteEnable = row.ZWrite;
        m.MaterialTypeParam = row.Param;
        Driver->beginScene(true, true, SColor(row.FrameBuffer));
        Driver->setMaterial(m);
        EXPECT_EQ(Driver->getCurrentShaderSlot(), row.Slot) << row.Name;
        drawQuad(row.Vertex);
        EXPECT_EQ(pixel(8, 8), row.Pixel) << row.Name;
    }
}

TEST_F(CinderDriverTest, WireframeWinsAndTheRectangleAndBlendClassesDrawTheirPixels)
{
    SMaterial m = plain(EMT_LIGHTMAP_M4);
    m.setTexture(0, texture(0xFF808080));
    m.Wireframe = true;
    Driver->setMaterial(m);
    EXPECT_EQ(Driver->getCurrentShaderSlot(), 7);
    m.setTexture(0, nullptr);
    Driver->setMaterial(m);
    EXPECT_EQ(Driver->getCurrentShaderSlot(), 7);

    // A half-alpha red rectangle over black.
    Driver->beginScene(true, true, SColor(0xFF000000));
    const SColor halfRed(128, 255, 0, 0);
    Driver->draw2DRectangle(core::rect<s32>(2, 2, 10, 10), halfRed, halfRed, halfRed, halfRed);
    EXPECT_EQ(pixel(5, 5), 127u << 16);
    EXPECT_EQ(pixel(12, 12), 0xFF000000u);

    // Depth compare 2 draws only over equal depth: the second pass of the same geometry.
    Driver->beginScene(true, true, SColor(0xFF404040));
    Driver->setMaterial(plain());
    drawQuad(SColor(255, 64, 64, 64), 0.5f, -1, -1, 0, 0);
    SMaterial blend = plain(EMT_ONETEXTURE_BLEND);
    blend.setTexture(0, texture(0xFF808080));
    blend.ZBuffer = 2;
    Driver->setMaterial(blend);
    drawQuad(White);
    EXPECT_EQ(pixel(4, 12), 0x808080u);
    EXPECT_EQ(pixel(12, 4), 0xFF404040u);
}

TEST_F(CinderDriverTest, DriverStateAndFeatures)
{
    EXPECT_STREQ(Driver->getName(), L"cinders video 0.39b");
    EXPECT_EQ(Driver->getDriverType(), DRIVER_CINDER);
    EXPECT_EQ(Driver->getMaximalDynamicLightAmount(), 8u);
    EXPECT_FALSE(Driver->queryFeature(EVDF_TEXTURE_NPOT));
    EXPECT_TRUE(Driver->queryFeature(EVDF_TEXTURE_NSQUARE));
    EXPECT_TRUE(Driver->queryFeature(EVDF_MIP_MAP));
    Driver->disableFeature(EVDF_MIP_MAP);
    EXPECT_FALSE(Driver->queryFeature(EVDF_MIP_MAP));

    // The reference rasterizer and eighteen further classes; slots 0, 1, 3, 4, 5 and 24 stay empty.
    u32 rasterizers = 0;
    for (u32 slot = 0; slot < CCinderVideoDriver::SHADER_COUNT; ++slot)
        rasterizers += Driver->getShader(slot) != nullptr;
    EXPECT_EQ(rasterizers, 19u);
    for (u32 slot : {0u, 1u, 3u, 4u, 5u, 24u})
        EXPECT_EQ(Driver->getShader(slot), nullptr) << slot;

    // Transparent materials go to the transparent pass.
    EXPECT_TRUE(Driver->getMaterialRenderer(EMT_TRANSPARENT_ADD_COLOR)->isTransparent());
    EXPECT_TRUE(Driver->getMaterialRenderer(EMT_LIGHTMAP_ADD)->isTransparent());
    EXPECT_FALSE(Driver->getMaterialRenderer(EMT_SOLID)->isTransparent());
    EXPECT_EQ(Driver->getMaterialRenderer(EMT_SPHERE_MAP)->getRenderCapability(), 1);
    EXPECT_EQ(Driver->getMaterialRendererCount(), 24u);

    Driver->handleResize(core::dimension2d<s32>(641, 480));
    EXPECT_EQ(Driver->getScreenSize(), core::dimension2d<s32>(642, 480));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(642, 480));
    EXPECT_EQ(Driver->getViewPort(), core::rect<s32>(0, 0, 642, 480));
    IImage* shot = Driver->createScreenShot();
    EXPECT_EQ(shot->getDimension(), core::dimension2d<s32>(642, 480));
    shot->drop();
}

// Drawing leaves see-through pixels in the back buffer; a picture of the screen has none.
TEST_F(CinderDriverTest, TheScreenShotIsTheBackBufferMadeOpaque)
{
    Driver->beginScene(true, true, SColor(0, 0, 0, 255));
    Driver->setMaterial(plain());
    drawQuad(White, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f);
    Driver->setMaterial(plain(EMT_TRANSPARENT_VERTEX_ALPHA));
    drawQuad(SColor(128, 255, 0, 0), 0.4f, 0.f, 0.f, 1.f, 1.f);
    EXPECT_EQ(pixel(6, 10), 0x00FFFFFFu) << "the solid quad";
    EXPECT_NE(pixel(10, 6), pixel(6, 10)) << "the blended quad";
    const SScreenShotComparison comparison = compareScreenShot(Driver);
    EXPECT_EQ(comparison.SeeThroughDrawn, 16 * 16);
    EXPECT_EQ(comparison.Differing, 0);
}

TEST_F(CinderDriverTest, TransformationsDeriveInTheSceneGraphsOrder)
{
    core::matrix4 projection, view, world;
    projection.buildProjectionMatrixPerspectiveFovLH(1.f, 1.f, 1.f, 100.f);
    view.setTranslation(core::vector3df(1, 2, 3));
    world.setScale(core::vector3df(2, 2, 2));
    Driver->setTransform(ETS_PROJECTION, projection);
    Driver->setTransform(ETS_VIEW, view);
    Driver->setTransform(ETS_WORLD, world);
    EXPECT_EQ(Driver->getTransform((E_TRANSFORMATION_STATE)ETS_VIEW_PROJECTION), projection * view);
    EXPECT_EQ(Driver->getTransform((E_TRANSFORMATION_STATE)ETS_CURRENT), projection * view * world);
    EXPECT_EQ(Driver->getTransform((E_TRANSFORMATION_STATE)ETS_WORLD_VIEW), view * world);
    // A new projection alone does not refresh the derived matrices.
    Driver->setTransform(ETS_PROJECTION, core::matrix4());
    EXPECT_EQ(Driver->getTransform((E_TRANSFORMATION_STATE)ETS_CURRENT), projection * view * world);
    const core::matrix4& clip = Driver->getTransform((E_TRANSFORMATION_STATE)ETS_CLIPSCALE);
    EXPECT_FLOAT_EQ(clip[0], (16 - 0.75f) * 0.5f);
    EXPECT_FLOAT_EQ(clip[5], (16 - 0.75f) * -0.5f);
    EXPECT_FLOAT_EQ(clip[12], 7.5f);
}

TEST_F(CinderDriverTest, RenderTargetsTakeOnlyCinderTexturesAndReceive2DDrawing)
{
    tarn::testing::CLogRecorder log;
    CImage* image = solidImage(8, 8, 0xFF000000);
    CSoftwareTexture foreign(image, "foreign");
    image->drop();
    EXPECT_FALSE(Driver->setRenderTarget(&foreign));
    EXPECT_TRUE(log.has("Fatal Error: Tried to set a texture not owned by this driver."));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(16, 16));

    ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(8, 4));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isRenderTarget());
    EXPECT_EQ(target->getName(), "rt");
    Driver->beginScene(true, true, SColor(0xFF000000));
    EXPECT_TRUE(Driver->setRenderTarget(target, true, true, SColor(0xFF101010)));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(8, 4));
    Driver->draw2DRectangle(SColor(0xFFFF0000), core::rect<s32>(0, 0, 2, 2));
    Driver->setMaterial(plain());
    drawQuad(White, 0.5f, 0.f, -1.f, 1.f, 1.f);
    const u32* texels = static_cast<u32*>(target->lock());
    EXPECT_EQ(texels[0], 0xFFFF0000u);
    EXPECT_EQ(texels[3], 0xFF101010u);
    EXPECT_EQ(texels[6], 0xFFFFFFu);
    target->unlock();
    EXPECT_EQ(pixel(0, 0), 0xFF000000u);

    Driver->setRenderTarget(nullptr, false, false);
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(16, 16));
    Driver->draw2DImage(target, core::position2d<s32>(4, 4), core::rect<s32>(0, 0, 8, 4));
    EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
    Driver->draw2DImage(&foreign, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 8, 8));
    EXPECT_TRUE(log.has("Fatal Error: Tried to copy from a surface not owned by this driver."));
}

TEST_F(CinderDriverTest, ATargetOfOddSizeIsDrawnAtItsPowerOfTwoLevelAndShownWhole)
{
    ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(12, 5));
    EXPECT_EQ(target->getOriginalSize(), core::dimension2d<s32>(12, 5));
    EXPECT_EQ(target->getSize(), core::dimension2d<s32>(8, 4));
    Driver->setRenderTarget(target, true, true, SColor(0xFF000000));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(8, 4));
    Driver->setMaterial(plain());
    drawQuad(White);
    Driver->setRenderTarget(nullptr, true, true, SColor(0xFF000000));
    // The whole target shows in 2D, at its own size, and as a texture.
    Driver->draw2DImage(target, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 12, 5));
    EXPECT_EQ(pixel(11, 4), 0xFFFFFFu);
    EXPECT_EQ(pixel(12, 5), 0xFF000000u);
    SMaterial textured = plain();
    textured.setTexture(0, target);
    Driver->setMaterial(textured);
    drawQuad(White);
    EXPECT_EQ(pixel(12, 12), 0xFFFFFFu);
}

TEST_F(CinderDriverTest, WithoutABackBufferEveryDrawDoesNothing)
{
    makeDriver(0);
    Driver->beginScene(true, true, White);
    Driver->setMaterial(plain());
    drawQuad(White);
    Driver->draw3DLine(core::vector3df(0, 0, 0.5f), core::vector3df(1, 1, 0.5f));
    Driver->draw2DRectangle(White, core::rect<s32>(0, 0, 4, 4));
    Driver->draw2DRectangle(core::rect<s32>(0, 0, 4, 4), White, White, White, White);
    Driver->draw2DLine(core::position2d<s32>(0, 0), core::position2d<s32>(3, 3));
    Driver->drawPixel(1, 1, White);
    EXPECT_TRUE(Driver->endScene());
    EXPECT_EQ(Driver->createScreenShot(), nullptr);
}

TEST_F(CinderDriverTest, ABackBufferTooLargeToMakeLeavesTheDriverWithoutOne)
{
    makeDriver(1 << 20);
    EXPECT_EQ(Driver->createScreenShot(), nullptr);
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(0, 0));

    makeDriver(16);
    Driver->handleResize(core::dimension2d<s32>(1 << 20, 1 << 20));
    EXPECT_EQ(Driver->createScreenShot(), nullptr);
    Driver->beginScene(true, true, White);
    Driver->setMaterial(plain());
    drawQuad(White);
    EXPECT_TRUE(Driver->endScene());

    Driver->handleResize(core::dimension2d<s32>(16, 16));
    Driver->beginScene(true, true, White);
    EXPECT_EQ(pixel(3, 3), White.color);
}

TEST_F(CinderDriverTest, BadIndicesDropTheDrawAnd32BitIndicesDrawNothing)
{
    tarn::testing::CLogRecorder log;
    Driver->setMaterial(plain());
    S3DVertex v[3] = {S3DVertex(-1, -1, 0.5f, 0, 0, -1, White, 0, 0), S3DVertex(1, -1, 0.5f, 0, 0, -1, White, 0, 0),
                      S3DVertex(0, 1, 0.5f, 0, 0, -1, White, 0, 0)};
    const u16 badIndices[6] = {0, 1, 2, 0, 2, 3};
    Driver->drawVertexPrimitiveList(v, 3, badIndices, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT);
    EXPECT_EQ(countPixels(0xFFFFFF), 0);

    const u32 wide[3] = {0, 1, 2};
    Driver->drawVertexPrimitiveList(v, 3, wide, 1, EVT_STANDARD, EPT_TRIANGLES, EIT_32BIT);
    EXPECT_EQ(countPixels(0xFFFFFF), 0);
    EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), "Software driver can not render 32bit buffers"), 1);

    // Strips are refused, lists draw.
    Driver->drawVertexPrimitiveList(v, 3, badIndices, 1, EVT_STANDARD, EPT_TRIANGLE_STRIP, EIT_16BIT);
    EXPECT_EQ(countPixels(0xFFFFFF), 0);
    Driver->drawVertexPrimitiveList(v, 3, badIndices, 1, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT);
    EXPECT_GT(countPixels(0xFFFFFF), 50);
}

TEST_F(CinderDriverTest, LongFansKeepTheirFirstVertex)
{
    // A disk of 24 rim vertices around its centre, as a fan and as a list.
    const u32 rim = 24;
    std::vector<S3DVertex> v(1, S3DVertex(0, 0, 0.5f, 0, 0, -1, White, 0, 0));
    for (u32 i = 0; i <= rim; ++i) {
        const f32 angle = (f32)i * 6.2831853f / (f32)rim;
        v.push_back(S3DVertex(0.9f * std::cos(angle), 0.9f * std::sin(angle), 0.5f, 0, 0, -1, White, 0, 0));
    }
    std::vector<u16> fan, list;
    for (u32 i = 0; i < v.size(); ++i)
        fan.push_back((u16)i);
    for (u32 i = 1; i <= rim; ++i)
        list.insert(list.end(), {0, (u16)i, (u16)(i + 1)});

    Driver->setMaterial(plain());
    Driver->drawVertexPrimitiveList(v.data(), (u32)v.size(), list.data(), rim, EVT_STANDARD, EPT_TRIANGLES);
    const s32 asList = countPixels(0xFFFFFF);
    Driver->beginScene(true, true, SColor(0xFF000000));
    Driver->drawVertexPrimitiveList(v.data(), (u32)v.size(), fan.data(), rim, EVT_STANDARD, EPT_TRIANGLE_FAN);
    EXPECT_GT(asList, 120);
    EXPECT_EQ(countPixels(0xFFFFFF), asList);
}

TEST_F(CinderDriverTest, TrianglesCrossingTheNearPlaneAreClippedAndThoseBehindItRejected)
{
    Driver->setMaterial(plain());
    // The apex lies behind the near plane (z < -w): the rest draws as a quad with a flat top.
    S3DVertex v[3] = {S3DVertex(-0.5f, -0.5f, 0.5f, 0, 0, -1, White, 0, 0),
                      S3DVertex(0.5f, -0.5f, 0.5f, 0, 0, -1, White, 0, 0),
                      S3DVertex(0.f, 0.5f, -3.f, 0, 0, -1, White, 0, 0)};
    const u16 indices[3] = {0, 1, 2};
    Driver->drawVertexPrimitiveList(v, 3, indices, 1, EVT_STANDARD, EPT_TRIANGLES);
    s32 top = -1;
    s32 topWidth = 0;
    for (s32 y = 0; y < 16 && top < 0; ++y) {
        for (s32 x = 0; x < 16; ++x)
            topWidth += pixel(x, y) == 0xFFFFFFu;
        if (topWidth)
            top = y;
    }
    EXPECT_EQ(top, 9);
    EXPECT_GE(topWidth, 3);
    EXPECT_GE(countPixels(0xFFFFFF), 15);

    Driver->beginScene(true, true, SColor(0xFF000000));
    for (S3DVertex& vertex : v)
        vertex.Pos.Z = -3.f;
    Driver->drawVertexPrimitiveList(v, 3, indices, 1, EVT_STANDARD, EPT_TRIANGLES);
    EXPECT_EQ(countPixels(0xFFFFFF), 0);
}

TEST_F(CinderDriverTest, BackAndFrontFaceCulling)
{
    SMaterial m = plain();
    struct Case
    {
        bool Back, Front;
        bool Drawn;
    };
    // The quad's triangles are clockwise on screen: back faces.
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        m.BackfaceCulling = c.Back;
        m.FrontfaceCulling = c.Front;
        Driver->beginScene(true, true, SColor(0xFF000000));
        Driver->setMaterial(m);
        drawQuad(White);
        EXPECT_EQ(pixel(8, 8) == 0xFFFFFFu, c.Drawn) << c.Back << c.Front;
    }
}

TEST_F(CinderDriverTest, TexturesAreSampledPerspectiveCorrect)
{
    makeDriver(64);
    // A floor receding from z 2 to 10, black for u below 0.5 and white above.
    CImage* image = solidImage(2, 1, 0xFF000000);
    image->setPixel(1, 0, SColor(0xFFFFFFFF));
    ITexture* checker = Driver->addTexture("checker", image);
    image->drop();
    SMaterial m = plain();
    m.setTexture(0, checker);
    m.ZBuffer = 0;
    m.ZWriteEnable = false;
    core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2.f, 1.f, 1.f, 100.f);
    Driver->setTransform(ETS_PROJECTION, projection);
    Driver->setTransform(ETS_VIEW, core::matrix4());
    Driver->setMaterial(m);
    Driver->setTransform(ETS_WORLD, core::matrix4());
    Driver->beginScene(true, true, SColor(0xFF0000FF));
    const S3DVertex v[4] = {S3DVertex(-1, -1, 2, 0, 1, 0, White, 0, 0), S3DVertex(1, -1, 2, 0, 1, 0, White, 0, 1),
                            S3DVertex(1, -1, 10, 0, 1, 0, White, 1, 1), S3DVertex(-1, -1, 10, 0, 1, 0, White, 1, 0)};
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    Driver->drawIndexedTriangleList(v, 4, indices, 2);

    // The first black row in the middle column, against the projected middle (z = 6).
    s32 firstBlack = -1;
    for (s32 y = 0; y < 64 && firstBlack < 0; ++y)
        if ((pixel(32, y) & 0xFFFFFF) == 0)
            firstBlack = y;
    const f32 middle = (1.f / 6.f) * (64 - 0.75f) * 0.5f + 31.5f;
    EXPECT_NEAR((f32)firstBlack, middle, 1.f);
    EXPECT_EQ(pixel(32, firstBlack - 2) & 0xFFFFFF, 0xFFFFFFu);
}

class CinderLightingTest : public CinderDriverTest
{
protected:
    void SetUp() override
    {
        makeDriver(64);
        core::matrix4 projection;
        projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2.f, 1.f, 1.f, 100.f);
        Driver->setTransform(ETS_PROJECTION, projection);
        Driver->setTransform(ETS_VIEW, core::matrix4());
        Sphere = scene::createSphereMesh(2.f, 24, 24);
    }
    void TearDown() override
    {
        Sphere->drop();
        CinderDriverTest::TearDown();
    }

    // The sphere at z 5 under the material; pixels left and right of its centre.
    void drawSphere(const SMaterial& m, u32& left, u32& right)
    {
        Driver->beginScene(true, true, SColor(0xFF000000));
        Driver->setMaterial(m);
        core::matrix4 world;
        world.setTranslation(core::vector3df(0, 0, 5));
        Driver->setTransform(ETS_WORLD, world);
        Driver->drawMeshBuffer(Sphere->getMeshBuffer(0));
        left = pixel(24, 32) & 0xFFFFFF;
        right = pixel(40, 32) & 0xFFFFFF;
    }

    static SMaterial lit(SColor diffuse, SColor specular, SColor emissive, f32 shininess)
    {
        SMaterial m;
        m.DiffuseColor = diffuse;
        m.AmbientColor = SColor(0);
        m.SpecularColor = specular;
        m.EmissiveColor = emissive;
        m.Shininess = shininess;
        return m;
    }

    // A directional light shining towards +x, lighting the sphere's left side.
    void addLightFromTheLeft()
    {
        SLight light;
        light.Type = ELT_DIRECTIONAL;
        light.Position.set(-1, 0, 0);
        Driver->addDynamicLight(light);
    }

    scene::SMesh* Sphere = nullptr;
};

TEST_F(CinderLightingTest, WithoutLightsOnlyTheEmissiveColourShows)
{
    u32 left, right;
    drawSphere(lit(White, White, SColor(255, 0, 0, 80), 0.f), left, right);
    EXPECT_NEAR((f32)(left & 0xFF), 80.f, 1.f);
    EXPECT_EQ(left & 0xFFFF00, 0u);
    EXPECT_EQ(left, right);
}

TEST_F(CinderLightingTest, ADirectionalLightBrightensTheFacingSide)
{
    addLightFromTheLeft();
    Driver->setAmbientLight(SColorf(0.f, 0.f, 0.f, 0.f));
    u32 left, right;
    drawSphere(lit(SColor(255, 200, 200, 200), SColor(0), SColor(0), 0.f), left, right);
    EXPECT_GT(left & 0xFF, 50u);
    EXPECT_EQ(right & 0xFF, 0u);

    // Shininess 0 raises N.H to the power 0: the full specular colour wherever N.L > 0.
    drawSphere(lit(SColor(0), White, SColor(0), 0.f), left, right);
    EXPECT_EQ(left, 0xFFFFFFu);
    EXPECT_EQ(right, 0u);

    // A lit material after an unlit one under the same world: the lighting sees that world
    // (turned half round, so the sphere's own left side now faces the light).
    SMaterial unlit = lit(White, SColor(0), SColor(0), 0.f);
    unlit.Lighting = false;
    Driver->beginScene(true, true, SColor(0xFF000000));
    Driver->setMaterial(unlit);
    core::matrix4 turned;
    turned.setEulerRotationDegrees(core::vector3df(0, 180, 0));
    turned.setTranslation(core::vector3df(0, 0, 5));
    Driver->setTransform(ETS_WORLD, turned);
    Driver->setMaterial(lit(SColor(255, 200, 200, 200), SColor(0), SColor(0), 0.f));
    Driver->drawMeshBuffer(Sphere->getMeshBuffer(0));
    EXPECT_GT(pixel(24, 32) & 0xFF, 50u);
    EXPECT_EQ(pixel(40, 32) & 0xFF, 0u);

    // Eight lights at most.
    for (int i = 0; i < 10; ++i)
        addLightFromTheLeft();
    EXPECT_EQ(Driver->getDynamicLightCount(), 8u);
    Driver->deleteAllDynamicLights();
    EXPECT_EQ(Driver->getDynamicLightCount(), 0u);
}

TEST_F(CinderDriverTest, DrawingAllocatesNothing)
{
    SMaterial m = plain(EMT_LIGHTMAP_M2);
    m.Lighting = true;
    m.setTexture(0, texture(0xFF808080, 64, 64));
    m.setTexture(1, texture(0xFF808080, 16, 16));
    SLight light;
    Driver->addDynamicLight(light);
    Driver->setMaterial(m);
    Driver->beginScene(true, true, SColor(0xFF000000));
    // Crosses the near plane, so the clipping runs too.
    drawQuad(White, -0.8f, -1.5f, -1.5f, 1.5f, 1.5f);
    drawQuad(White);

    tarn::test::Allocations = 0;
    tarn::test::CountAllocations = true;
    drawQuad(White, -0.8f, -1.5f, -1.5f, 1.5f, 1.5f);
    drawQuad(White);
    Driver->draw3DLine(core::vector3df(-1, -1, 0.5f), core::vector3df(1, 1, 0.5f));
    tarn::test::CountAllocations = false;
    EXPECT_EQ(tarn::test::Allocations, 0);
}

TEST_F(CinderDriverTest, ThreeDLinesUseTheWireRasterizerWithTheLineColour)
{
    Driver->setMaterial(plain());
    Driver->draw3DLine(core::vector3df(-1, 0, 0.5f), core::vector3df(3, 0, 0.5f), SColor(255, 255, 0, 0));
    EXPECT_EQ(pixel(0, 7), 0xFF0000u);
    EXPECT_EQ(pixel(15, 7), 0xFF0000u);
    EXPECT_EQ(Driver->getCurrentShaderSlot(), 2);
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
