// The OCT level loader: buffers per (texture, lightmap) pair, the polygon zig-zag, the
// stored lightmaps, and hostile ids, ranges and counts.
#include <gtest/gtest.h>

#include "engine/scene/loaders/COCTLoader.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/ITexture.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/levelLoaderTestSupport.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/octFileBuilder.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;
using namespace scenetest;
using leveltest::lightmapVertexOf;

namespace {

class OCTLoaderTest : public ::testing::Test
{
protected:
    OCTLoaderTest() : Loader(Scene.Manager, Scene.FileSystem)
    {
        video::IImage* image = Scene.Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
        image->fill(video::SColor(255, 128, 128, 128));
        Scene.Driver->writeImageToFile(image, (Folder.path() / "wall.bmp").string().c_str());
        image->drop();
    }

    ~OCTLoaderTest() override
    {
        for (scene::IAnimatedMesh* mesh : Loaded)
            mesh->drop();
    }

    std::string levelPath() const { return (Folder.path() / "level.oct").string(); }

    scene::IAnimatedMesh* load(const Bytes& bytes)
    {
        scene::IAnimatedMesh* mesh = Scene.loadWith(&Loader, bytes, levelPath().c_str());
        if (mesh)
            Loaded.push_back(mesh);
        return mesh;
    }

    // The quad with one texture record "wall.bmp" and one lightmap record, both of id 0.
    scene::IAnimatedMesh* loadQuad(s32 texture, s32 lightmap)
    {
        OCTLevel level = quadOCT(texture, lightmap);
        level.textures.push_back(OCTTexture{0, "wall.bmp"});
        level.lightmaps.push_back(OCTLightmap{0, {0, 0, 255}});
        return load(buildOCT(level));
    }

    tarn::test::ScratchFolder Folder;
    SSceneFixture Scene;
    scene::COCTLoader Loader;
    std::vector<scene::IAnimatedMesh*> Loaded;
};

std::string nameOf(const video::ITexture* texture)
{
    return texture ? texture->getName().c_str() : "none";
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The A1R5G5B5 texel of a null driver texture.
u16 texelOf(video::ITexture* texture, u32 x, u32 y)
{
    const u8* pixels = static_cast<const u8*>(texture->lock(true));
    u16 texel;
    std::memcpy(&texel, pixels + y * texture->getPitch() + x * 2, 2);
    texture->unlock();
    return texel;
}

TEST_F(OCTLoaderTest, FacesLandInTheBufferOfTheirTextureAndLightmap)
{
    struct SCase
    {
        s32 Texture;
        s32 Lightmap;
        video::E_MATERIAL_TYPE Type;
        bool Lighting;
        const char* Layer0;
        const char* Layer1;
        // Of the vertex at (1, 0): texture u 1, lightmap u 0.5.
        f32 U;
        f32 U2;
    };
    const SCase cases[] = {
        {-1, 0, video::EMT_SOLID, true, "level.oct.lightmap.1", "none", 0.5f, 0.f},
        {0, -1, video::EMT_SOLID, true, "wall.bmp", "none", 1.f, 0.5f},
        {0, 0, video::EMT_LIGHTMAP, false, "wall.bmp", "level.oct.lightmap.1", 1.f, 0.5f},
        {1000, 0, video::EMT_LIGHTMAP, false, "wall.bmp", "level.oct.lightmap.1", 1.f, 0.5f}, // the last texture
        {-7, 0, video::EMT_SOLID, true, "level.oct.lightmap.1", "none", 0.5f, 0.f},           // below -1: none
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "texture " << c.Texture << " lightmap " << c.Lightmap);
        scene::IAnimatedMesh* mesh = loadQuad(c.Texture, c.Lightmap);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OCT);
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
        const video::SMaterial& material = buffer->getMaterial();
        EXPECT_EQ(material.MaterialType, static_cast<u32>(c.Type));
        EXPECT_EQ(material.Lighting, c.Lighting);
        EXPECT_TRUE(endsWith(nameOf(material.TextureLayer[0].Texture), c.Layer0)) << nameOf(material.TextureLayer[0].Texture);
        EXPECT_TRUE(endsWith(nameOf(material.TextureLayer[1].Texture), c.Layer1)) << nameOf(material.TextureLayer[1].Texture);
        EXPECT_EQ(buffer->getVertexType(), video::EVT_2TCOORDS);
        EXPECT_FLOAT_EQ(lightmapVertexOf(buffer, 1).TCoords.X, c.U);
        EXPECT_FLOAT_EQ(lightmapVertexOf(buffer, 1).TCoords2.X, c.U2);
    }
    EXPECT_EQ(loadQuad(-1, -1)->getMeshBufferCount(), 0u) << "neither texture nor lightmap";
}

TEST_F(OCTLoaderTest, PolygonsAreCutByAZigZagBetweenTheirEnds)
{
    OCTLevel level = quadOCT(-1, 0);
    level.vertices.push_back(OCTVertex{{0, 0}, {0, 0}, {-1, 0.5f, 0}});
    level.faces.push_back(OCTFace{0, 5, -1, 0});
    level.lightmaps.push_back(OCTLightmap{0, {0, 0, 0}});
    scene::IAnimatedMesh* mesh = load(buildOCT(level));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    ASSERT_EQ(buffer->getVertexCount(), 9u) << "vertices are never shared between faces";
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{3, 0, 1, 3, 1, 2, 4 + 4, 4 + 0, 4 + 1, 4 + 4, 4 + 1, 4 + 3,
                                                   4 + 3, 4 + 1, 4 + 2}));
    expectVectorNear(lightmapVertexOf(buffer, 2).Normal, core::vector3df(0, 0, 1));
    EXPECT_EQ(lightmapVertexOf(buffer, 2).Color.color, 0x00FFFFFFu);
}

TEST_F(OCTLoaderTest, LightmapsAreStoredByIdAndNamedAfterTheFile)
{
    OCTLevel level = quadOCT(-1, 1);
    // In the file the lightmap of id 1 comes first; its texel (1, 2) is white.
    OCTLightmap second{1, {0, 0, 255}};
    second.marked = true;
    second.markX = 1;
    second.markY = 2;
    level.lightmaps.push_back(second);
    level.lightmaps.push_back(OCTLightmap{0, {255, 0, 0}});
    level.lightCount = 2;
    Scene.Driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
    scene::IAnimatedMesh* mesh = load(buildOCT(level));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    video::ITexture* lightmap = mesh->getMeshBuffer(0u)->getMaterial().TextureLayer[0].Texture;
    ASSERT_TRUE(lightmap);
    EXPECT_TRUE(endsWith(nameOf(lightmap), "level.oct.lightmap.2"));
    EXPECT_EQ(texelOf(lightmap, 0, 0), 0xFC00) << "stored blue, green, red";
    EXPECT_EQ(texelOf(lightmap, 1, 2), 0xFFFF) << "texel (x, y) is stored at x * 128 + y";
    EXPECT_EQ(texelOf(lightmap, 2, 1), 0xFC00);
    EXPECT_TRUE(Scene.Driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS)) << "the flag is restored";
}

TEST_F(OCTLoaderTest, HostileIdsRangesAndCountsNeverReachOutside)
{
    OCTLevel level = quadOCT(0, -1);
    level.textures.push_back(OCTTexture{1000, "wall.bmp"}); // an id past the table is skipped
    level.faces.push_back(OCTFace{2, 4, -1, -1});            // past the vertices
    level.faces.push_back(OCTFace{0xFFFFFFFE, 4, -1, -1});   // wraps past the vertices
    level.faces.push_back(OCTFace{0, 2, -1, -1});            // fewer than 3 vertices
    scene::IAnimatedMesh* mesh = load(buildOCT(level));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u) << "the texture at position 0 has no record";

    OCTLevel lit = quadOCT(-1, 0);
    lit.lightmaps.push_back(OCTLightmap{0, {0, 0, 0}});
    const Bytes whole = buildOCT(lit);
    for (size_t length : {size_t(0), size_t(19), whole.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(Scene.loadWith(&Loader, Bytes(whole.begin(), whole.begin() + length)));
    }
    Bytes huge = whole;
    set32(huge, 0, 0xFFFFFFFF);
    EXPECT_FALSE(Scene.loadWith(&Loader, huge)) << "a vertex count beyond the file";
    EXPECT_FALSE(Loader.createMesh(nullptr));
}

TEST_F(OCTLoaderTest, BufferPastSixteenBitIndicesContinuesInAnother)
{
    OCTLevel level = quadOCT(-1, 0);
    level.faces.assign(16384, OCTFace{0, 4, -1, 0});
    level.lightmaps.push_back(OCTLightmap{0, {0, 0, 0}});
    scene::IAnimatedMesh* mesh = load(buildOCT(level));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 65532u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getVertexCount(), 4u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getMaterial().TextureLayer[0].Texture,
              mesh->getMeshBuffer(0u)->getMaterial().TextureLayer[0].Texture);
    expectValidIndices(mesh->getMesh(0));
}

} // namespace
