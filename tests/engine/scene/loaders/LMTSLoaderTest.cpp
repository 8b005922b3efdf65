// The LMTS loader: subsets with their textures and lightmaps, longer headers and records,
// byte-swapped files, wrong block ids and subsets reaching past the triangles.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/scene/loaders/CLMTSMeshFileLoader.h"
#include "engine/video/EMaterialTypes.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/levelFileBuilders.h"
#include "tests/engine/scene/loaders/levelLoaderTestSupport.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;
using namespace leveltest;
using scenetest::CLogCapture;
using scenetest::expectValidIndices;
using scenetest::expectVectorNear;
using scenetest::indicesOf;

namespace {

class LMTSLoaderTest : public ::testing::Test
{
protected:
    LMTSLoaderTest() : Loader(Scene.FileSystem, Scene.Driver, Scene.Manager->getParameters())
    {
        video::IImage* image = Scene.Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
        for (const char* name : {"wall.bmp", "lm.bmp"})
            Scene.Driver->writeImageToFile(image, (Folder.path() / name).string().c_str());
        image->drop();
        setTexturePath(Folder.path().string() + "/");
    }


    void setTexturePath(const std::string& path)
    {
        Scene.Manager->getParameters()->setAttribute("LMTS_TexturePath", path.c_str());
    }

    scene::IAnimatedMesh* load(const LMTSFile& file) { return load(buildLMTS(file)); }

    scene::IAnimatedMesh* load(const Bytes& bytes)
    {
        return Loaded.keep(Scene.loadWith(&Loader, bytes, "level.lmts"));
    }

    tarn::test::ScratchFolder Folder;
    SSceneFixture Scene;
    scene::CLMTSMeshFileLoader Loader;
    leveltest::CKeptMeshes Loaded;
};

void expectSameLightmapMesh(const scene::IMesh* a, const scene::IMesh* b)
{
    ASSERT_EQ(a->getMeshBufferCount(), b->getMeshBufferCount());
    for (u32 i = 0; i < a->getMeshBufferCount(); ++i) {
        const scene::IMeshBuffer* x = a->getMeshBuffer(i);
        const scene::IMeshBuffer* y = b->getMeshBuffer(i);
        ASSERT_EQ(x->getVertexCount(), y->getVertexCount());
        EXPECT_EQ(indicesOf(x), indicesOf(y));
        for (u32 v = 0; v < x->getVertexCount(); ++v) {
            EXPECT_EQ(lightmapVertexOf(x, v).Pos, lightmapVertexOf(y, v).Pos);
            EXPECT_EQ(lightmapVertexOf(x, v).TCoords, lightmapVertexOf(y, v).TCoords);
            EXPECT_EQ(lightmapVertexOf(x, v).TCoords2, lightmapVertexOf(y, v).TCoords2);
        }
        EXPECT_EQ(x->getMaterial().MaterialType, y->getMaterial().MaterialType);
        EXPECT_EQ(x->getMaterial().getTexture(0), y->getMaterial().getTexture(0));
        EXPECT_EQ(x->getMaterial().getTexture(1), y->getMaterial().getTexture(1));
    }
}

TEST_F(LMTSLoaderTest, SubsetsBecomeLightmappedBuffers)
{
    scene::IAnimatedMesh* mesh = load(LMTSFile());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_LMTS);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    const scene::IMeshBuffer* first = mesh->getMeshBuffer(0u);
    EXPECT_EQ(indicesOf(first), (std::vector<u16>{0, 1, 2}));
    const video::S3DVertex2TCoords& corner = lightmapVertexOf(first, 1);
    EXPECT_EQ(corner.Pos, core::vector3df(1, 0, 0));
    EXPECT_EQ(corner.TCoords, core::vector2df(1, 0));
    EXPECT_EQ(corner.TCoords2, core::vector2df(0.5f, 0));
    EXPECT_EQ(corner.Color.color, 0xFFFFFFFFu);
    expectVectorNear(corner.Normal, core::vector3df(0, 0, 1));
    expectVectorNear(lightmapVertexOf(mesh->getMeshBuffer(1u), 0).Normal, core::vector3df(0, 0, -1));

    // Subset 1 names record 0 (a texture) as its lightmap: its place in the texture list
    // is 0, and the lightmap list has an entry 0.
    for (u32 b = 0; b < 2; ++b) {
        const video::SMaterial& material = mesh->getMeshBuffer(b)->getMaterial();
        EXPECT_EQ(material.MaterialType, video::EMT_LIGHTMAP);
        EXPECT_FALSE(material.Lighting);
        ASSERT_TRUE(material.getTexture(0) && material.getTexture(1));
        EXPECT_NE(material.getTexture(0), material.getTexture(1));
        EXPECT_EQ(material.getTexture(1), mesh->getMeshBuffer(0u)->getMaterial().getTexture(1));
    }
}

TEST_F(LMTSLoaderTest, LongerHeadersAndRecordsAndTheByteSwappedTwinReadTheSame)
{
    scene::IAnimatedMesh* plain = load(LMTSFile());
    ASSERT_TRUE(plain);
    struct SCase
    {
        const char* Name;
        void (*Change)(LMTSFile&);
    };
    const SCase cases[] = {
        {"header size 32", [](LMTSFile& f) { f.headerSize = 32; }},
        {"subset size 16, vertex size 32", [](LMTSFile& f) { f.subsetSize = 16; f.vertexSize = 32; }},
        {"byte-swapped", [](LMTSFile& f) { f.byteSwapped = true; }},
        {"byte-swapped and longer", [](LMTSFile& f) { f.byteSwapped = true; f.headerSize = 30; f.vertexSize = 29; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LMTSFile file;
        c.Change(file);
        scene::IAnimatedMesh* mesh = load(file);
        ASSERT_TRUE(mesh);
        expectSameLightmapMesh(mesh, plain);
    }
}

TEST_F(LMTSLoaderTest, WithoutLightmapRecordsEverySubsetIsSolid)
{
    LMTSFile file;
    file.textures[1].second = 0;
    scene::IAnimatedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        EXPECT_EQ(mesh->getMeshBuffer(b)->getMaterial().MaterialType, video::EMT_SOLID);
}

TEST_F(LMTSLoaderTest, TheTexturePathIsPutInFrontWithoutASeparator)
{
    setTexturePath("textures");
    CLogCapture log;
    scene::IAnimatedMesh* mesh = load(LMTSFile());
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(log.Texts.empty());
    EXPECT_EQ(log.Texts[0], "LMTS WARNING: Texture does not exist: textureswall.bmp");
    EXPECT_EQ(log.Levels[0], LOG_WARNING);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getMaterial().getTexture(0), nullptr);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getMaterial().MaterialType, video::EMT_SOLID);
}

TEST_F(LMTSLoaderTest, WrongBlockIdsAndCountsRefuseTheFile)
{
    expectSpoiltIdsNamed<LMTSFile>({{0, "LMTS ERROR: wrong header magic id!"},
                                    {1, "LMTS ERROR: wrong texture magic id!"},
                                    {2, "LMTS ERROR: wrong subset magic id!"},
                                    {3, "LMTS ERROR: wrong triangle magic id!"}},
                                   [this](const LMTSFile& file) { return load(file); });

    // A triangle count beyond the vertex records, and a file cut in the last vertex.
    Bytes bytes = buildLMTS(LMTSFile());
    scenetest::set32(bytes, 16, 0x10000000);
    EXPECT_EQ(load(bytes), nullptr);
    bytes = buildLMTS(LMTSFile());
    bytes.pop_back();
    EXPECT_EQ(load(bytes), nullptr);
}

TEST_F(LMTSLoaderTest, SubsetRangesAreClampedToTheTriangles)
{
    LMTSFile file;
    file.subsets = {{1, 1000, 0, 1}, {7, 1, 0, 1}, {0xFFFFFFFFu, 0xFFFFFFFFu, 5, 9}};
    scene::IAnimatedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 3u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 3u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getVertexCount(), 0u);
    EXPECT_EQ(mesh->getMeshBuffer(2u)->getVertexCount(), 0u);
    EXPECT_EQ(mesh->getMeshBuffer(2u)->getMaterial().getTexture(0), nullptr) << "texture index beyond the records";
}

TEST_F(LMTSLoaderTest, ASubsetPastSixteenBitIndicesContinuesInAnotherBuffer)
{
    LMTSFile file;
    file.vertices.assign(3 * 21846, std::array<f32, 7>{0, 0, 0, 0, 0, 0, 0});
    file.subsets = {{0, 21846, 0, 1}};
    scene::IAnimatedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 65535u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getVertexCount(), 3u);
    EXPECT_TRUE(mesh->getMeshBuffer(1u)->getMaterial().getTexture(1));
    expectValidIndices(mesh);
}

} // namespace
