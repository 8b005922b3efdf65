// The CSM level loader: both file versions, the surface buffers with their lightmaps and
// textures, and files whose counts or sizes do not fit.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/IAttributes.h"
#include "engine/scene/loaders/CCSMLoader.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/ITexture.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/levelFileBuilders.h"
#include "tests/engine/scene/loaders/levelLoaderTestSupport.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/sceneTestHelpers.h"
#include "tests/support/allocationCounting.h"

using namespace meshfiletest;
using namespace leveltest;
using scenetest::CLogCapture;
using scenetest::expectValidIndices;
using scenetest::indicesOf;

namespace {

class CSMLoaderTest : public ::testing::Test
{
protected:
    CSMLoaderTest() : Loader(Scene.Manager, Scene.FileSystem) {}

    scene::IAnimatedMesh* load(const Bytes& bytes, const c8* name = "level.csm")
    {
        return Loaded.keep(Scene.loadWith(&Loader, bytes, name));
    }

    SSceneFixture Scene;
    scene::CCSMLoader Loader;
    leveltest::CKeptMeshes Loaded;
};

bool logged(const CLogCapture& log, const std::string& text)
{
    return std::find(log.Texts.begin(), log.Texts.end(), text) != log.Texts.end();
}

TEST_F(CSMLoaderTest, VersionsFourAndFiveGiveTheSameSurfaceBuffer)
{
    for (s32 version : {4, 5, 3}) {
        SCOPED_TRACE(version);
        CSMLevel level = triangleCSM();
        level.version = version;
        level.meshes[0][0].vertices[1].rgb[0] = 300;
        level.meshes[0][0].vertices[1].rgb[1] = 20;
        level.meshes[0][0].vertices[1].rgb[2] = 10;
        level.meshes[0][0].vertices[1].lightmap = core::vector3df(0.75f, 0.25f, 9.f);
        scene::IAnimatedMesh* mesh = load(buildCSM(level));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_CSM);
        EXPECT_EQ(mesh->getFrameCount(), 1u);
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
        EXPECT_EQ(buffer->getVertexType(), video::EVT_2TCOORDS);
        EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{0, 2, 1}));
        const video::S3DVertex2TCoords& v = lightmapVertexOf(buffer, 1);
        EXPECT_EQ(v.Color.color, video::SColor(255, 44, 20, 10).color);
        EXPECT_FLOAT_EQ(v.TCoords.X, 1.f);
        EXPECT_FLOAT_EQ(v.TCoords2.X, 0.75f);
        EXPECT_FLOAT_EQ(v.TCoords2.Y, -0.25f);
        EXPECT_EQ(v.Pos, core::vector3df(1, 0, 0));
        const video::SMaterial& material = buffer->getMaterial();
        EXPECT_EQ(material.MaterialType, video::EMT_LIGHTMAP_M4);
        EXPECT_FALSE(material.Lighting);
    }
}

TEST_F(CSMLoaderTest, LightmapsAreNamedAfterTheFileAndCountedFromOne)
{
    CSMLevel level = triangleCSM();
    level.lightmaps.push_back(CSMLightmap{1, 1, {0x11223344u}});
    CSMSurface second = level.meshes[0][0];
    second.lightmapIndex = 2;
    CSMSurface unlit = level.meshes[0][0];
    unlit.lightmapIndex = 0;
    level.meshes.push_back({second, unlit});
    level.meshes.push_back({}); // a mesh without surfaces adds nothing

    CLogCapture log;
    scene::IAnimatedMesh* mesh = load(buildCSM(level), "maps/level.csm");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 3u);
    EXPECT_TRUE(logged(log, "CCSMLoader loading light map: maps/level.csmLMAP_1"));
    video::ITexture* first = Scene.Driver->findTexture("maps/level.csmLMAP_1");
    video::ITexture* other = Scene.Driver->findTexture("maps/level.csmLMAP_2");
    ASSERT_TRUE(first && other);
    EXPECT_EQ(other->getSize(), core::dimension2d<s32>(1, 1));
    ASSERT_EQ(other->getColorFormat(), video::ECF_A1R5G5B5) << "the null driver's textures";
    EXPECT_EQ(static_cast<u16*>(other->lock())[0], video::A8R8G8B8toA1R5G5B5(0x11223344u));
    other->unlock();
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getMaterial().getTexture(1), first);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getMaterial().getTexture(1), other);
    EXPECT_EQ(mesh->getMeshBuffer(2u)->getMaterial().getTexture(1), nullptr);
    EXPECT_TRUE(logged(log, "Could not open file of texture: maps/level.csmLMAP_0"));
}

TEST_F(CSMLoaderTest, SurfaceTexturesAreLookedForBelowTheTexturePath)
{
    tarn::test::ScratchFolder folder;
    video::IImage* image = Scene.Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    folder.makeFolder("textures");
    ASSERT_TRUE(Scene.Driver->writeImageToFile(image, (folder.path() / "textures" / "wall.bmp").string().c_str()));
    image->drop();

    CLogCapture log;
    scene::IAnimatedMesh* unset = load(buildCSM(triangleCSM()), "a.csm");
    ASSERT_TRUE(unset);
    EXPECT_EQ(unset->getMeshBuffer(0u)->getMaterial().getTexture(0), nullptr);
    EXPECT_TRUE(logged(log, "Could not open file of texture: /wall.bmp"));

    Scene.Manager->getParameters()->setAttribute("CSM_TexturePath", (folder.path() / "textures").string().c_str());
    scene::IAnimatedMesh* set = load(buildCSM(triangleCSM()), "b.csm");
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->getMeshBuffer(0u)->getMaterial().getTexture(0));
}

TEST_F(CSMLoaderTest, ALevelWithoutMeshesIsOneEmptyFrame)
{
    CSMLevel level = triangleCSM();
    level.meshes.clear();
    scene::IAnimatedMesh* mesh = load(buildCSM(level));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getFrameCount(), 1u);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
}

TEST_F(CSMLoaderTest, CountsAndSizesTheFileCannotHoldRefuseIt)
{
    for (s32 side : {100000, 0x7FFFFFFF}) {
        CSMLevel level = triangleCSM();
        level.lightmaps[0] = CSMLightmap{side, side, {1, 2, 3}};
        EXPECT_EQ(load(buildCSM(level)), nullptr);
    }

    // The group count, the entity count (before one 26-byte entity and the 20-byte camera
    // record) and the line count of the surface (before its vertices, triangle and line).
    const Bytes good = buildCSM(triangleCSM());
    const size_t entityCount = good.size() - 20 - 26 - 4;
    const size_t lineCount = entityCount - 8 - 12 - 3 * 60 - 4;
    for (size_t at : {size_t(4), entityCount, lineCount}) {
        SCOPED_TRACE(at);
        Bytes bytes = good;
        scenetest::set32(bytes, at, 1000000);
        EXPECT_EQ(load(bytes), nullptr);
    }
}

TEST_F(CSMLoaderTest, ALongTextureNameIsReadWithAFewAllocations)
{
    CSMLevel level = triangleCSM();
    level.meshes[0][0].texture = std::string(100000, 't');
    const Bytes longName = buildCSM(level);
    const Bytes plain = buildCSM(triangleCSM());
    const int longNameAllocations = tarn::test::allocationsOf([&] { EXPECT_TRUE(load(longName)); });
    // Read a character at a time, the name alone would take 100,000 allocations.
    EXPECT_LT(longNameAllocations, tarn::test::allocationsOf([&] { EXPECT_TRUE(load(plain)); }) + 1000);
}

TEST_F(CSMLoaderTest, CutFilesReadZerosAndBadTrianglesAreDropped)
{
    // Cut inside the camera record: the rest reads as zeros.
    Bytes bytes = buildCSM(triangleCSM());
    bytes.resize(bytes.size() - 10);
    ASSERT_TRUE(load(bytes));

    CSMLevel level = triangleCSM();
    level.meshes[0][0].triangles = {{0, 1, 3}, {-1, 0, 1}, {2, 1, 0}};
    scene::IAnimatedMesh* mesh = load(buildCSM(level));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(indicesOf(mesh->getMeshBuffer(0u)), (std::vector<u16>{2, 0, 1}));
}

TEST_F(CSMLoaderTest, ASurfacePastSixteenBitIndicesIsLeftOut)
{
    CSMLevel level = triangleCSM();
    CSMSurface huge = level.meshes[0][0];
    huge.vertices.assign(65536, csmVertex(1, 2, 3));
    level.meshes[0].push_back(huge);
    scene::IAnimatedMesh* mesh = load(buildCSM(level));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    expectValidIndices(mesh);
}

} // namespace
