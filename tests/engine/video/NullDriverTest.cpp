#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "tests/engine/video/driverTestHelpers.h"

namespace tarn {
namespace testing {
namespace {

using video::CNullDriver;
using video::SColor;

typedef NullDriverFixture NullDriverTest;

TEST_F(NullDriverTest, AnswersOfTheNullDriver)
{
    EXPECT_STREQ(Driver->getName(), L"Tarnwick NullDevice");
    EXPECT_EQ(Driver->getDriverType(), video::DRIVER_NULL);
    EXPECT_EQ(Driver->getColorFormat(), video::ECF_R5G6B5);
    EXPECT_STREQ(Driver->getVendorInfo().c_str(), "Not available on this driver.");
    EXPECT_EQ(Driver->getScreenSize(), core::dimension2d<s32>(640, 480));
    EXPECT_EQ(Driver->getViewPort(), core::rect<s32>(0, 0, 640, 480));
    EXPECT_TRUE(Driver->getTransform(video::ETS_PROJECTION).isIdentity());
    EXPECT_EQ(Driver->getExposedVideoData().Words[0], nullptr);
    EXPECT_EQ(Driver->getGPUProgrammingServices(), nullptr);
    EXPECT_NE(Driver->getMeshManipulator(), nullptr);
    EXPECT_EQ(Driver->createScreenShot(), nullptr);
    EXPECT_FALSE(Driver->queryFeature(video::EVDF_MULTITEXTURE));
    EXPECT_FALSE(Driver->setClipPlane(0, core::plane3df()));
    EXPECT_EQ(Driver->getMaximalDynamicLightAmount(), 0u);
    EXPECT_TRUE(Driver->checkPrimitiveCount(0xFFFFFFFF));
    EXPECT_STREQ(Driver->getTextureBaseDirectory(), "");
    Driver->setTextureBaseDirectory("textures");
    EXPECT_STREQ(Driver->getTextureBaseDirectory(), "textures");
    EXPECT_FALSE(Driver->getTexturesDisabled());
    Driver->setTexturesDisabled(true);
    EXPECT_TRUE(Driver->getTexturesDisabled());
}

// ---- statistics -----------------------------------------------------------------------

u32 fakeNow = 0;
u32 fakeClock()
{
    return fakeNow;
}

class FrameRateTest : public NullDriverFixture
{
protected:
    FrameRateTest() { setRealTimeClock(&fakeClock); }
    ~FrameRateTest() override { setRealTimeClock(nullptr); }

    void frame(u32 triangles)
    {
        Driver->beginScene();
        Driver->drawVertexPrimitiveList(nullptr, 0, nullptr, triangles);
        Driver->endScene();
    }
};

TEST_F(FrameRateTest, PrimitiveCountsOfTheLastFrameAndSinceTheStart)
{
    fakeNow = 100000;
    frame(12);
    EXPECT_EQ(Driver->getPrimitiveCountDrawn(0), 12u);
    frame(5);
    EXPECT_EQ(Driver->getPrimitiveCountDrawn(0), 5u);
    EXPECT_EQ(Driver->getPrimitiveCountDrawn(7), 17u);
}

TEST_F(FrameRateTest, RatesChangeAfterPeriodsOfAtLeastOneAndAHalfSeconds)
{
    struct Case
    {
        u32 frameMs;
        s32 fps;
        u32 primitivesPerSecond;
    };
    for (const Case c : {Case{10, 100, 200}, Case{16, 63, 125}}) {
        CNullDriver* driver = static_cast<CNullDriver*>(video::createNullDriver(FileSystem, {8, 8}));
        EXPECT_EQ(driver->getFPS(), 60);
        // The first frame closes the period that started at time 0: about 1 frame per second.
        fakeNow = 50000;
        driver->beginScene();
        driver->drawVertexPrimitiveList(nullptr, 0, nullptr, 2);
        driver->endScene();
        EXPECT_EQ(driver->getFPS(), 1);

        u32 frames = 0;
        while (fakeNow - 50000 < 1500) {
            fakeNow += c.frameMs;
            driver->beginScene();
            driver->drawVertexPrimitiveList(nullptr, 0, nullptr, 2);
            driver->endScene();
            ++frames;
        }
        EXPECT_EQ(driver->getFPS(), c.fps) << c.frameMs;
        EXPECT_EQ(driver->getPrimitiveCountDrawn(1), c.primitivesPerSecond) << c.frameMs;
        EXPECT_EQ(driver->getPrimitiveCountDrawn(2), 2 * (frames + 1));
        driver->drop();
    }
}

TEST_F(FrameRateTest, IndexedTrianglesCountAsPrimitives)
{
    const video::S3DVertex vertices[4];
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    Driver->beginScene();
    Driver->drawIndexedTriangleList(vertices, 4, indices, 2);
    Driver->drawIndexedTriangleFan(vertices, 4, indices, 2);
    Driver->endScene();
    EXPECT_EQ(Driver->getPrimitiveCountDrawn(), 4u);
}

// ---- composite drawing ----------------------------------------------------------------

// Records the simple drawing slots that the composite ones are built on.
class CRecordingDriver : public CNullDriver
{
public:
    CRecordingDriver() : CNullDriver(nullptr, {100, 100}) {}

    using CNullDriver::draw2DImage;
    using CNullDriver::draw2DRectangle;

    void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor) override
    {
        Lines3D.push_back({start, end});
    }
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor) override
    {
        Lines2D.push_back({start, end});
    }
    void draw2DImage(const video::ITexture*, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>*, SColor color, bool alpha) override
    {
        ImagePositions.push_back(destPos);
        ImageSources.push_back(sourceRect);
        LastColor = color;
        LastAlpha = alpha;
    }
    void draw2DRectangle(const core::rect<s32>&, SColor a, SColor b, SColor c, SColor d,
                         const core::rect<s32>*) override
    {
        RectangleColors = {a.color, b.color, c.color, d.color};
    }
    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indices, u32 primitiveCount,
                                 video::E_VERTEX_TYPE vType, video::E_PRIMITIVE_TYPE pType,
                                 video::E_INDEX_TYPE iType) override
    {
        CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indices, primitiveCount, vType, pType, iType);
        ListVertexCounts.push_back(vertexCount);
        ListPrimitiveCounts.push_back(primitiveCount);
        ListTypes.push_back(pType);
    }

    // Makes a link for every recommended buffer, as a hardware driver would.
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override
    {
        SHWBufferLink* link = new SHWBufferLink(mb);
        HWBufferMap.insert(reinterpret_cast<uintptr_t>(mb), link);
        return link;
    }
    void drawHardwareBuffer(SHWBufferLink* link) override
    {
        link->LastUsed = 0;
        ++HardwareDraws;
    }
    u32 linkCount() const { return HWBufferMap.size(); }

    void setViewPort(const core::rect<s32>& area) override { ViewPort = area; }
    bool featureEnabled(video::E_VIDEO_DRIVER_FEATURE f) const { return FeatureEnabled[f]; }

    std::vector<std::pair<core::vector3df, core::vector3df>> Lines3D;
    std::vector<std::pair<core::position2d<s32>, core::position2d<s32>>> Lines2D;
    std::vector<core::position2d<s32>> ImagePositions;
    std::vector<core::rect<s32>> ImageSources;
    SColor LastColor;
    bool LastAlpha = true;
    std::vector<u32> RectangleColors;
    std::vector<u32> ListVertexCounts;
    std::vector<u32> ListPrimitiveCounts;
    std::vector<video::E_PRIMITIVE_TYPE> ListTypes;
    int HardwareDraws = 0;
};

class CompositeDrawingTest : public ::testing::Test
{
protected:
    ~CompositeDrawingTest() override { Driver->drop(); }

    CRecordingDriver* Driver = new CRecordingDriver;
};

TEST_F(CompositeDrawingTest, TrianglesAndBoxesAreDrawnAsLines)
{
    const core::vector3df a(1, 0, 0), b(0, 1, 0), c(0, 0, 1);
    Driver->draw3DTriangle(core::triangle3df(a, b, c));
    ASSERT_EQ(Driver->Lines3D.size(), 3u);
    EXPECT_EQ(Driver->Lines3D[0], std::make_pair(a, b));
    EXPECT_EQ(Driver->Lines3D[1], std::make_pair(b, c));
    EXPECT_EQ(Driver->Lines3D[2], std::make_pair(c, a));

    Driver->Lines3D.clear();
    Driver->draw3DBox(core::aabbox3df(core::vector3df(0, 0, 0), core::vector3df(1, 2, 3)));
    ASSERT_EQ(Driver->Lines3D.size(), 12u);
    // Corner 5 has maximum x and y, corner 1 maximum y only, corner 0 is the minimum.
    EXPECT_EQ(Driver->Lines3D[0], std::make_pair(core::vector3df(1, 2, 0), core::vector3df(0, 2, 0)));
    EXPECT_EQ(Driver->Lines3D[4], std::make_pair(core::vector3df(0, 0, 0), core::vector3df(0, 0, 3)));
    EXPECT_EQ(Driver->Lines3D[11], std::make_pair(core::vector3df(1, 2, 0), core::vector3df(1, 0, 0)));
}

TEST_F(CompositeDrawingTest, ImageBatchesAdvanceByWidthAndKerning)
{
    core::array<core::rect<s32>> sources;
    sources.push_back(core::rect<s32>(0, 0, 10, 8));
    sources.push_back(core::rect<s32>(10, 0, 30, 8));
    core::array<s32> indices;
    indices.push_back(0);
    indices.push_back(1);
    indices.push_back(7); // outside the rectangle list: skipped
    indices.push_back(0);
    Driver->draw2DImageBatch(nullptr, core::position2d<s32>(5, 9), sources, indices, 2, nullptr,
                             SColor(0xFF00FF00), true);
    ASSERT_EQ(Driver->ImagePositions.size(), 3u);
    EXPECT_EQ(Driver->ImagePositions[0], core::position2d<s32>(5, 9));
    EXPECT_EQ(Driver->ImagePositions[1], core::position2d<s32>(17, 9));
    EXPECT_EQ(Driver->ImagePositions[2], core::position2d<s32>(39, 9));
    EXPECT_EQ(Driver->ImageSources[1], sources[1]);
    EXPECT_TRUE(Driver->LastAlpha);

    Driver->ImagePositions.clear();
    Driver->draw2DImageBatch(nullptr, core::position2d<s32>(0, 0), sources, core::array<s32>());
    EXPECT_TRUE(Driver->ImagePositions.empty());
}

TEST_F(CompositeDrawingTest, WholeTextureImagesRectanglesAndLineLists)
{
    Driver->draw2DImage(nullptr, core::position2d<s32>(1, 1));
    EXPECT_TRUE(Driver->ImagePositions.empty());

    video::ITexture* texture = Driver->addTexture({7, 3}, "whole");
    Driver->draw2DImage(texture, core::position2d<s32>(4, 6));
    ASSERT_EQ(Driver->ImageSources.size(), 1u);
    EXPECT_EQ(Driver->ImageSources[0], core::rect<s32>(0, 0, 7, 3));
    EXPECT_EQ(Driver->LastColor.color, 0xFFFFFFFFu);
    EXPECT_FALSE(Driver->LastAlpha);

    Driver->draw2DRectangle(SColor(0x11223344), core::rect<s32>(0, 0, 5, 5));
    EXPECT_EQ(Driver->RectangleColors, std::vector<u32>(4, 0x11223344u));

    const core::line2d<s32> lines[2] = {core::line2d<s32>(0, 0, 1, 1), core::line2d<s32>(2, 3, 4, 5)};
    Driver->draw2DLineList(lines, 2);
    ASSERT_EQ(Driver->Lines2D.size(), 2u);
    EXPECT_EQ(Driver->Lines2D[1].first, core::position2d<s32>(2, 3));
    EXPECT_EQ(Driver->Lines2D[1].second, core::position2d<s32>(4, 5));
}

TEST_F(CompositeDrawingTest, PolygonsStartBelowTheCentreAndClose)
{
    Driver->draw2DPolygon(core::position2d<s32>(50, 50), 10.f, SColor(0xFFFFFFFF), 1);
    EXPECT_TRUE(Driver->Lines2D.empty());

    Driver->draw2DPolygon(core::position2d<s32>(50, 50), 10.f, SColor(0xFFFFFFFF), 2);
    ASSERT_EQ(Driver->Lines2D.size(), 2u);
    EXPECT_EQ(Driver->Lines2D[0].first, core::position2d<s32>(50, 40));
    EXPECT_EQ(Driver->Lines2D[0].second, core::position2d<s32>(50, 60));
    EXPECT_EQ(Driver->Lines2D[1].first, core::position2d<s32>(50, 40));
    EXPECT_EQ(Driver->Lines2D[1].second, core::position2d<s32>(50, 60));

    Driver->Lines2D.clear();
    Driver->draw2DPolygon(core::position2d<s32>(0, 0), 10.f, SColor(0xFFFFFFFF), 4);
    ASSERT_EQ(Driver->Lines2D.size(), 4u);
    EXPECT_EQ(Driver->Lines2D[0].first, core::position2d<s32>(10, 0)); // point 1 to point 0
    EXPECT_EQ(Driver->Lines2D[0].second, core::position2d<s32>(0, 10));
    EXPECT_EQ(Driver->Lines2D[3].first, core::position2d<s32>(-10, 0)); // last point back to 0
    EXPECT_EQ(Driver->Lines2D[3].second, core::position2d<s32>(0, 10));
}

TEST_F(CompositeDrawingTest, ResizeMovesOnlyAViewportThatCoveredTheScreen)
{
    Driver->handleResize({200, 150});
    EXPECT_EQ(Driver->getViewPort(), core::rect<s32>(0, 0, 200, 150));
    EXPECT_EQ(Driver->getScreenSize(), core::dimension2d<s32>(200, 150));
    EXPECT_EQ(Driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(200, 150));

    Driver->setViewPort(core::rect<s32>(10, 10, 60, 60));
    Driver->handleResize({300, 300});
    EXPECT_EQ(Driver->getViewPort(), core::rect<s32>(10, 10, 60, 60));
    EXPECT_EQ(Driver->getScreenSize(), core::dimension2d<s32>(300, 300));
}

TEST_F(CompositeDrawingTest, FeaturesAreSwitchedOffByNumberWithinTheList)
{
    Driver->disableFeature(video::EVDF_MIP_MAP);
    EXPECT_FALSE(Driver->featureEnabled(video::EVDF_MIP_MAP));
    Driver->disableFeature(video::EVDF_MIP_MAP, false);
    EXPECT_TRUE(Driver->featureEnabled(video::EVDF_MIP_MAP));

    // Numbers past the list change nothing (and write nowhere).
    for (s32 feature : {24, 25, 1000, -1})
        Driver->disableFeature((video::E_VIDEO_DRIVER_FEATURE)feature);
    for (s32 f = 0; f < video::EVDF_COUNT; ++f)
        EXPECT_TRUE(Driver->featureEnabled((video::E_VIDEO_DRIVER_FEATURE)f)) << f;
}

// ---- hardware buffers -----------------------------------------------------------------

scene::SMeshBuffer* bufferWith(u32 vertexCount, scene::E_HARDWARE_MAPPING hint)
{
    scene::SMeshBuffer* mb = new scene::SMeshBuffer;
    mb->Vertices.set_used(vertexCount);
    for (u16 i = 0; i < 6; ++i)
        mb->Indices.push_back(i);
    mb->setHardwareMappingHint(hint);
    return mb;
}

TEST_F(CompositeDrawingTest, OnlyLargeBuffersThatMayMoveAreWorthHardwareBuffers)
{
    struct Case
    {
        u32 vertices;
        scene::E_HARDWARE_MAPPING vertexHint;
        scene::E_HARDWARE_MAPPING indexHint;
        bool recommended;
    };
    const Case cases[] = {
        {499, scene::EHM_STATIC, scene::EHM_STATIC, false}, {500, scene::EHM_STATIC, scene::EHM_STATIC, true},
        {5000, scene::EHM_NEVER, scene::EHM_NEVER, false},  {500, scene::EHM_NEVER, scene::EHM_DYNAMIC, true},
        {500, scene::EHM_STREAM, scene::EHM_NEVER, true},
    };
    for (const Case& c : cases) {
        scene::SMeshBuffer* mb = bufferWith(c.vertices, c.vertexHint);
        mb->setHardwareMappingHint(c.indexHint, scene::EBT_INDEX);
        EXPECT_EQ(Driver->isHardwareBufferRecommended(mb), c.recommended) << c.vertices;
        mb->drop();
    }
    EXPECT_FALSE(Driver->isHardwareBufferRecommended(nullptr));
    EXPECT_EQ(Driver->getBufferLink(nullptr), nullptr);
}

TEST_F(CompositeDrawingTest, MeshBuffersDrawThroughTheirLinkOrAsVertexLists)
{
    scene::SMeshBuffer* small = bufferWith(10, scene::EHM_STATIC);
    scene::SMeshBuffer* large = bufferWith(600, scene::EHM_STATIC);

    Driver->drawMeshBuffer(nullptr);
    Driver->drawMeshBuffer(small);
    ASSERT_EQ(Driver->ListVertexCounts.size(), 1u);
    EXPECT_EQ(Driver->ListVertexCounts[0], 10u);
    EXPECT_EQ(Driver->ListPrimitiveCounts[0], 2u);
    EXPECT_EQ(Driver->ListTypes[0], video::EPT_TRIANGLES);

    Driver->drawMeshBuffer(large);
    Driver->drawMeshBuffer(large);
    EXPECT_EQ(Driver->HardwareDraws, 2);
    EXPECT_EQ(Driver->ListVertexCounts.size(), 1u);
    EXPECT_EQ(Driver->linkCount(), 1u);
    EXPECT_EQ(large->getReferenceCount(), 2); // the link holds the buffer

    Driver->removeHardwareBuffer(small); // has no link: nothing happens
    Driver->removeHardwareBuffer(large);
    EXPECT_EQ(Driver->linkCount(), 0u);
    EXPECT_EQ(large->getReferenceCount(), 1);
    small->drop();
    large->drop();
}

TEST_F(CompositeDrawingTest, LinksNotDrawnForTwentyThousandFramesAreReleased)
{
    scene::SMeshBuffer* idle = bufferWith(700, scene::EHM_STATIC);
    scene::SMeshBuffer* busy = bufferWith(700, scene::EHM_STATIC);
    scene::SMeshBuffer* third = bufferWith(700, scene::EHM_DYNAMIC);
    Driver->getBufferLink(idle);
    Driver->getBufferLink(third);
    for (u32 frame = 0; frame < 20000; ++frame) {
        Driver->beginScene();
        Driver->drawMeshBuffer(busy);
        Driver->endScene();
    }
    EXPECT_EQ(Driver->linkCount(), 3u);
    EXPECT_EQ(Driver->getBufferLink(idle)->LastUsed, 20000u);

    Driver->endScene();
    EXPECT_EQ(Driver->linkCount(), 1u);
    EXPECT_EQ(idle->getReferenceCount(), 1);
    EXPECT_EQ(third->getReferenceCount(), 1);
    EXPECT_EQ(busy->getReferenceCount(), 2);

    Driver->getBufferLink(idle);
    Driver->removeAllHardwareBuffers();
    EXPECT_EQ(Driver->linkCount(), 0u);
    EXPECT_EQ(busy->getReferenceCount(), 1);
    for (scene::SMeshBuffer* mb : {idle, busy, third})
        mb->drop();
}

TEST_F(CompositeDrawingTest, TheDriverReleasesItsLinksWhenDestroyed)
{
    scene::SMeshBuffer* mb = bufferWith(800, scene::EHM_STATIC);
    Driver->getBufferLink(mb);
    EXPECT_EQ(mb->getReferenceCount(), 2);
    Driver->drop();
    Driver = new CRecordingDriver;
    EXPECT_EQ(mb->getReferenceCount(), 1);
    mb->drop();
}

// ---- dynamic lights -------------------------------------------------------------------

TEST_F(NullDriverTest, DynamicLightsAreStoredCopies)
{
    video::SLight light;
    light.Radius = 42.f;
    Driver->addDynamicLight(light);
    light.Radius = 7.f;
    Driver->addDynamicLight(light);
    EXPECT_EQ(Driver->getDynamicLightCount(), 2u);
    EXPECT_EQ(Driver->getDynamicLight(0).Radius, 42.f);
    EXPECT_EQ(Driver->getDynamicLight(1).Radius, 7.f);

    // Past the count: a default light rather than a dangling reference.
    EXPECT_EQ(Driver->getDynamicLight(2).Radius, video::SLight().Radius);
    EXPECT_EQ(Driver->getDynamicLight(0xFFFFFFFF).Type, (u32)video::ELT_POINT);

    Driver->deleteAllDynamicLights();
    EXPECT_EQ(Driver->getDynamicLightCount(), 0u);
    EXPECT_EQ(Driver->getDynamicLight(0).Radius, video::SLight().Radius);
}

// ---- material renderers ---------------------------------------------------------------

TEST_F(NullDriverTest, TheBuiltInRenderersCarryTheMaterialTypeNames)
{
    ASSERT_EQ(Driver->getMaterialRendererCount(), 24u);
    for (u32 i = 0; i < 24; ++i) {
        EXPECT_STREQ(Driver->getMaterialRendererName(i), video::sBuiltInMaterialTypeNames[i]);
        video::IMaterialRenderer* renderer = Driver->getMaterialRenderer(i);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->getReferenceCount(), 1);
        EXPECT_TRUE(renderer->OnRender(nullptr, video::EVT_STANDARD));
        EXPECT_FALSE(renderer->isTransparent());
        EXPECT_EQ(renderer->getRenderCapability(), 0);
    }
    EXPECT_EQ(Driver->getMaterialRenderer(24), nullptr);
    EXPECT_EQ(Driver->getMaterialRendererName(24), nullptr);
}

TEST_F(NullDriverTest, AddedRenderersAreAppendedAndOnlyTheirNamesCanChange)
{
    EXPECT_EQ(Driver->addMaterialRenderer(nullptr, "none"), -1);

    video::IMaterialRenderer* renderer = new video::IMaterialRenderer;
    EXPECT_EQ(Driver->addMaterialRenderer(renderer), 24);
    EXPECT_STREQ(Driver->getMaterialRendererName(24), "");
    EXPECT_EQ(renderer->getReferenceCount(), 2);

    Driver->setMaterialRendererName(24, "glow");
    EXPECT_STREQ(Driver->getMaterialRendererName(24), "glow");
    Driver->setMaterialRendererName(3, "renamed");
    EXPECT_STREQ(Driver->getMaterialRendererName(3), "lightmap_add");
    Driver->setMaterialRendererName(25, "nothing there");
    Driver->setMaterialRendererName(-1, "nothing there");

    EXPECT_EQ(Driver->addMaterialRenderer(renderer, "named"), 25);
    EXPECT_STREQ(Driver->getMaterialRendererName(25), "named");
    EXPECT_EQ(Driver->addAndDropMaterialRenderer(new video::IMaterialRenderer), 26);
    EXPECT_EQ(Driver->getMaterialRenderer(26)->getReferenceCount(), 1);

    Driver->deleteMaterialRenderers();
    EXPECT_EQ(Driver->getMaterialRendererCount(), 0u);
    EXPECT_EQ(renderer->getReferenceCount(), 1);
    // An empty table hands out the built-in names again.
    EXPECT_EQ(Driver->addMaterialRenderer(renderer), 0);
    EXPECT_STREQ(Driver->getMaterialRendererName(0), "solid");
    renderer->drop();
}

TEST_F(NullDriverTest, RendererNameLine)
{
    CLogRecorder log;
    Driver->logRendererName();
    EXPECT_TRUE(log.has("Using renderer: Tarnwick NullDevice"));
}

TEST_F(NullDriverTest, MaterialsSurviveTheirAttributeForm)
{
    video::ITexture* texture = Driver->addTexture({4, 4}, "stone");
    video::SMaterial material;
    material.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    material.AmbientColor = SColor(0x01020304);
    material.EmissiveColor = SColor(0xFF000080);
    material.Shininess = 12.5f;
    material.MaterialTypeParam2 = 0.25f;
    material.setTexture(2, texture);
    material.Wireframe = true;
    material.Lighting = false;
    material.ZBuffer = 2;
    material.FogEnable = true;
    material.TextureLayer[1].TrilinearFilter = true;
    material.TextureLayer[3].BilinearFilter = false;
    material.TextureLayer[0].TextureWrap = video::ETC_MIRROR;

    io::IAttributes* attributes = Driver->createAttributesFromMaterial(material);
    EXPECT_STREQ(attributes->getAttributeAsString("Type").c_str(), "trans_add");
    EXPECT_STREQ(attributes->getAttributeAsString("Texture3").c_str(), "stone");
    EXPECT_EQ(attributes->getAttributeName(0), std::string("Type"));
    EXPECT_FALSE(attributes->existsAttribute("Thickness"));

    video::SMaterial copy;
    Driver->fillMaterialStructureFromAttribute(copy, attributes);
    EXPECT_TRUE(copy == material);
    EXPECT_EQ(copy.getTexture(2), texture);
    EXPECT_EQ(texture->getReferenceCount(), 4); // cache, material, attribute, copy
    attributes->drop();
}

TEST_F(NullDriverTest, MaterialAttributesReadWithDefaultsAndCommonFilters)
{
    io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
    attributes->addString("Type", "no such renderer");
    attributes->addBool("BilinearFilter", false);
    attributes->addBool("BilinearFilter2", true); // ignored: the common flag wins
    attributes->addBool("TrilinearFilter2", true);

    video::SMaterial material;
    material.MaterialType = video::EMT_LIGHTMAP;
    material.Lighting = true;
    Driver->fillMaterialStructureFromAttribute(material, attributes);
    EXPECT_EQ(material.MaterialType, video::EMT_SOLID);
    EXPECT_FALSE(material.Lighting); // a missing bool reads false, not the default
    for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i) {
        EXPECT_FALSE(material.TextureLayer[i].BilinearFilter) << i;
        EXPECT_EQ(material.TextureLayer[i].TrilinearFilter, i == 1) << i;
        EXPECT_EQ(material.TextureLayer[i].TextureWrap, (u32)video::ETC_REPEAT) << i;
    }
    attributes->drop();
}

// ---- shader materials -----------------------------------------------------------------

// Keeps the program texts the base hands on.
class CShaderRecordingDriver : public CNullDriver
{
public:
    explicit CShaderRecordingDriver(io::IFileSystem* fs) : CNullDriver(fs, {8, 8}) {}

    s32 addHighLevelShaderMaterial(const c8* vs, const c8*, u32, const c8* ps, const c8*, u32,
                                   video::IShaderConstantSetCallBack*, video::E_MATERIAL_TYPE, s32) override
    {
        return record(vs, ps);
    }
    s32 addShaderMaterial(const c8* vs, const c8* ps, video::IShaderConstantSetCallBack*, video::E_MATERIAL_TYPE,
                          s32) override
    {
        return record(vs, ps);
    }

    std::string Vertex;
    std::string Pixel;

private:
    s32 record(const c8* vs, const c8* ps)
    {
        Vertex = vs ? vs : "<null>";
        Pixel = ps ? ps : "<null>";
        return 30;
    }
};

TEST_F(NullDriverTest, ShaderMaterialsAreRefusedByTheBase)
{
    CLogRecorder log;
    EXPECT_EQ(Driver->addShaderMaterial("vs", "ps"), -1);
    EXPECT_TRUE(log.has("Shader materials not implemented yet in this driver, sorry."));
    EXPECT_EQ(Driver->addHighLevelShaderMaterial("vs", "main", 0, "ps", "main", 0), -1);
    EXPECT_TRUE(log.has("High level shader materials not available (yet) in this driver, sorry"));
}

TEST_F(NullDriverTest, ShaderProgramFilesAreReadWholeAndHandedOn)
{
    CLogRecorder log;
    CScratchFolder folder;
    folder.write("v.txt", bytesOf("vertex program"));
    folder.write("empty.txt", Bytes());
    CShaderRecordingDriver* driver = new CShaderRecordingDriver(FileSystem);

    EXPECT_EQ(driver->addShaderMaterialFromFiles(folder.file("v.txt").c_str(), folder.file("empty.txt").c_str()),
              30);
    EXPECT_EQ(driver->Vertex, "vertex program");
    EXPECT_EQ(driver->Pixel, "<null>");

    // One file for both programs is read twice from its start.
    io::IReadFile* both = memoryFile(bytesOf("shared"), "both.txt");
    EXPECT_EQ(driver->addHighLevelShaderMaterialFromFiles(both, "vmain", 0, both, "pmain", 0), 30);
    EXPECT_EQ(driver->Vertex, "shared");
    EXPECT_EQ(driver->Pixel, "shared");
    both->drop();

    EXPECT_EQ(driver->addShaderMaterialFromFiles(folder.file("none.txt").c_str(), nullptr), -1);
    EXPECT_TRUE(log.has("Could not open vertex shader program file: " + folder.file("none.txt")));
    EXPECT_EQ(driver->addHighLevelShaderMaterialFromFiles(folder.file("v.txt").c_str(), "m", 0,
                                                          folder.file("nope.txt").c_str(), "m", 0),
              -1);
    EXPECT_TRUE(log.has("Could not open pixel shader program file: " + folder.file("nope.txt")));
    driver->drop();
}

} // namespace
} // namespace testing
} // namespace tarn
