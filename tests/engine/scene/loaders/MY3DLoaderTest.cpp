// The MY3D loader: texture roles and material types, embedded lightmaps in their three
// encodings, shared buffers, the chunk order's messages and data that does not fit.
#include <gtest/gtest.h>

#include "engine/core/numberParsing.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/loaders/CMY3DMeshFileLoader.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/ITexture.h"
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

class MY3DLoaderTest : public ::testing::Test
{
protected:
    MY3DLoaderTest() : Loader(Scene.Manager, Scene.FileSystem)
    {
        video::IImage* image = Scene.Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
        Folder.makeFolder("Lightmaps");
        for (const char* name : {"wall.bmp", "wall_LM.bmp", "Lightmaps/wall_lm.bmp", "Lightmaps/wallLightingMap.tga"})
            Scene.Driver->writeImageToFile(image, (Folder.path() / name).string().c_str());
        image->drop();
    }

    scene::IAnimatedMesh* load(const MY3DFile& file) { return load(buildMY3D(file)); }

    scene::IAnimatedMesh* load(const Bytes& bytes)
    {
        const std::string name = (Folder.path() / "scene.my3d").string();
        return Loaded.keep(Scene.loadWith(&Loader, bytes, name.c_str()));
    }

    video::ITexture* texture(const char* name) { return Scene.Driver->getTexture((Folder.path() / name).string().c_str()); }

    tarn::test::ScratchFolder Folder;
    SSceneFixture Scene;
    scene::CMY3DMeshFileLoader Loader;
    leveltest::CKeptMeshes Loaded;
};

// A file whose one material has an embedded image of the given encoding.
MY3DFile withEmbedded(const MY3DTexture& image)
{
    MY3DFile file;
    file.materials[0].textures = {my3dNamed("wall.bmp"), image};
    return file;
}

TEST_F(MY3DLoaderTest, TextureNamesAndMaterialNamesChooseTheMaterialType)
{
    struct SCase
    {
        const char* Name;
        std::vector<const char*> Textures;
        u32 Type;
        const char* Layer0;
        const char* Layer1;
    };
    const SCase cases[] = {
        {"stone", {"wall.bmp", "wall_lm.bmp"}, video::EMT_LIGHTMAP_M2, "wall.bmp", "Lightmaps/wall_lm.bmp"},
        {"stone", {"wall.bmp", "wallLightingMap.tga"}, video::EMT_LIGHTMAP_M2, "wall.bmp", "Lightmaps/wallLightingMap.tga"},
        {"stone", {"wall.bmp", "wall_LM.bmp"}, video::EMT_REFLECTION_2_LAYER, "wall_LM.bmp", "wall.bmp"},
        {"stone", {"wall.bmp"}, video::EMT_SOLID, "wall.bmp", nullptr},
        {"stone", {"wall_lm.bmp", "wall.bmp"}, video::EMT_LIGHTMAP_M2, nullptr, "Lightmaps/wall_lm.bmp"},
        {"SphereMap-chrome", {"wall.bmp"}, video::EMT_SPHERE_MAP, "wall.bmp", nullptr},
        {"AlphaChannel-glass", {"wall.bmp", "wall_lm.bmp"}, video::EMT_TRANSPARENT_ALPHA_CHANNEL, "wall.bmp", "Lightmaps/wall_lm.bmp"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + c.Textures.back());
        MY3DFile file;
        file.materials[0].name = c.Name;
        for (const char* name : c.Textures)
            file.materials[0].textures.push_back(my3dNamed(name));
        scene::IAnimatedMesh* mesh = load(file);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        const video::SMaterial& material = mesh->getMeshBuffer(0u)->getMaterial();
        EXPECT_EQ(material.MaterialType, c.Type);
        EXPECT_EQ(material.getTexture(0), c.Layer0 ? texture(c.Layer0) : nullptr);
        EXPECT_EQ(material.getTexture(1), c.Layer1 ? texture(c.Layer1) : nullptr);
        EXPECT_EQ(material.DiffuseColor.color, video::SColor(255, 200, 100, 50).color);
    }
}

TEST_F(MY3DLoaderTest, FacesAreBuiltCornerCBAAndAlphaChannelFacesFromBothSides)
{
    scene::IAnimatedMesh* plain = load(MY3DFile());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getMeshType(), scene::EAMT_UNKNOWN);
    const scene::IMeshBuffer* buffer = plain->getMeshBuffer(0u);
    ASSERT_EQ(buffer->getVertexCount(), 3u);
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{0, 1, 2}));
    EXPECT_EQ(lightmapVertexOf(buffer, 0).Pos, core::vector3df(0, 1, 0)) << "corner C first";
    EXPECT_EQ(lightmapVertexOf(buffer, 0).TCoords, core::vector2df(0, 1));
    EXPECT_EQ(lightmapVertexOf(buffer, 2).Pos, core::vector3df(0, 0, 0));

    MY3DFile glass;
    glass.materials[0].name = "AlphaChannel-glass";
    scene::IAnimatedMesh* twoSided = load(glass);
    ASSERT_TRUE(twoSided);
    buffer = twoSided->getMeshBuffer(0u);
    ASSERT_EQ(buffer->getVertexCount(), 6u);
    EXPECT_EQ(lightmapVertexOf(buffer, 3).Pos, core::vector3df(0, 0, 0)) << "from behind: A, B, C";
    expectVectorNear(lightmapVertexOf(buffer, 3).Normal, core::vector3df(0, 0, -1));
    EXPECT_TRUE(buffer->getMaterial().BackfaceCulling);
    EXPECT_TRUE(buffer->getMaterial().Lighting);
}

TEST_F(MY3DLoaderTest, HalfTransparencyGivesVertexAlphaAtHalfTheDiffuseColour)
{
    MY3DFile file;
    file.materials[0].transparency = 0.5f;
    file.materials[0].textures = {my3dNamed("wall.bmp")};
    scene::IAnimatedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    EXPECT_EQ(buffer->getMaterial().MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
    EXPECT_FALSE(buffer->getMaterial().Lighting);
    EXPECT_EQ(lightmapVertexOf(buffer, 0).Color.color, video::SColor(127, 100, 50, 25).color);
}

TEST_F(MY3DLoaderTest, RunLengthCode)
{
    struct SCase
    {
        Bytes In;
        Bytes Out;
        s32 Described;
    };
    const SCase cases[] = {
        {{0x82, 0x41, 0x01, 0x42, 0x43}, {0x41, 0x41, 0x41, 0x42, 0x43}, 5},
        {{0xFF, 0x07}, Bytes(128, 0x07), 128},
        {{0x02, 0x01}, {0x01}, 1},     // a literal run cut by the end
        {{0x00, 0x42, 0x85}, {0x42}, 1}, // a repeat without its byte
    };
    for (const SCase& c : cases) {
        Bytes out(c.Out.size() + 4, 0xEE);
        EXPECT_EQ(scene::CMY3DMeshFileLoader::decodeRLE(c.In.data(), static_cast<s32>(c.In.size()), out.data(),
                                                        static_cast<s32>(c.Out.size())),
                  c.Described);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.Out.size()), c.Out);
        EXPECT_EQ(out[c.Out.size()], 0xEE) << "nothing past outSize";
    }
}

TEST_F(MY3DLoaderTest, EmbeddedLightmapsInTheirThreeEncodings)
{
    const Bytes redGreen = {0xFF, 0, 0, 0, 0xFF, 0};
    const Bytes twoGreyRuns = {3, 0, 0, 0, 0x21, 0x84, 1, 0, 0, 0, 0x00, 0xFC};
    const MY3DTexture images[] = {
        my3dEmbedded(MY3DNone, MY3DPixels24, 2, 1, redGreen),
        my3dEmbedded(MY3DRLE, MY3DPixels24, 2, 1, my3dRLEBlock({0x05, 0xFF, 0, 0, 0, 0xFF, 0}, 6)),
        my3dEmbedded(MY3DRuns, MY3DPixels16, 2, 2, twoGreyRuns),
    };
    s32 previous = -1;
    for (const MY3DTexture& image : images) {
        scene::IAnimatedMesh* mesh = load(withEmbedded(image));
        ASSERT_TRUE(mesh);
        const video::SMaterial& material = mesh->getMeshBuffer(0u)->getMaterial();
        EXPECT_EQ(material.MaterialType, video::EMT_LIGHTMAP_M2);
        EXPECT_EQ(material.getTexture(0), texture("wall.bmp"));
        video::ITexture* lightmap = material.getTexture(1);
        ASSERT_TRUE(lightmap);
        EXPECT_EQ(lightmap->getSize(), core::dimension2d<s32>(2, s32(image.height)));
        // Named by a count that runs over the whole process.
        const core::stringc name = lightmap->getName();
        ASSERT_EQ(name.subString(0, 14), "my3d.lightmap.");
        const s32 number = core::atoiSaturating(name.c_str() + 14);
        if (previous >= 0) {
            EXPECT_EQ(number, previous + 1);
        }
        previous = number;
    }
}

TEST_F(MY3DLoaderTest, EmbeddedImagesThatDoNotFitFailTheLoad)
{
    struct SCase
    {
        MY3DTexture Image;
        const char* Message; // null: refused without a message
    };
    const SCase cases[] = {
        {my3dEmbedded(MY3DRLE, MY3DPixels24, 2, 1, my3dRLEBlock({0x06, 1, 2, 3, 4, 5, 6, 7}, 6)),
         "Error extracting data from RLE compression, loading failed!"},
        {my3dEmbedded(MY3DRLE, MY3DPixels24, 2, 1, my3dRLEBlock({0x05, 1, 2, 3, 4, 5, 6}, 9)),
         "Error extracting data from RLE compression, loading failed!"},
        {my3dEmbedded(MY3DRLE, MY3DPixels24, 2, 1, {0x00, 0x25}), "Can not find MY3D_TEXDATA_RLE_HEADER_ID, loading failed!"},
        {my3dEmbedded(MY3DRuns, MY3DPixels16, 2, 2, {3, 0, 0, 0, 1, 2, 3, 0, 0, 0, 1, 2}),
         "Image data seems to be corrupted, loading failed!"},
        {my3dEmbedded(0x12345678, MY3DPixels24, 1, 1, {1, 2, 3}), "Unknown method of compression image data, loading failed!"},
        {my3dEmbedded(MY3DNone, MY3DPixels24, 100000, 100000, {1, 2, 3}), nullptr},
        {my3dEmbedded(MY3DNone, MY3DPixels24, 4, 4, {1, 2, 3}), nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Message ? c.Message : "silent");
        CLogCapture log;
        EXPECT_EQ(load(withEmbedded(c.Image)), nullptr);
        if (c.Message) {
            ASSERT_FALSE(log.Texts.empty());
            EXPECT_EQ(log.Texts.back(), c.Message);
            EXPECT_EQ(log.Levels.back(), LOG_ERROR);
        }
    }
    CLogCapture log;
    EXPECT_EQ(load(withEmbedded(my3dEmbedded(MY3DNone, 0x41414141, 1, 1, {1, 2, 3}))), nullptr);
    ASSERT_FALSE(log.Texts.empty());
    EXPECT_EQ(log.Texts.back().rfind("Unknown format of image data (My3D.Lightmap.", 0), 0u);
}

TEST_F(MY3DLoaderTest, ChunksOutOfOrderAreNamed)
{
    expectSpoiltIdsNamed<MY3DFile>({{0, "Cannot find MY3D_SCENE_HEADER_ID, loading failed!"},
                                    {1, "Can not find MY3D_MAT_LIST_ID, loading failed!"},
                                    {2, "Cannot find MY3D_MAT_HEADER_ID, loading failed!"},
                                    {3, "Can not find MY3D_MESH_LIST_ID, loading failed!"},
                                    {5, "Can not find MY3D_VERTS_ID, loading failed!"},
                                    {6, "Can not find MY3D_FACES_ID, loading failed!"},
                                    {7, "Can not find MY3D_TVERTS_ID (0texture channel), loading failed!"},
                                    {8, "Can not find MY3D_TFACES_ID (0texture channel), loading failed!"}},
                                   [this](const MY3DFile& file) { return load(file); });

    MY3DFile version2;
    version2.version = 2;
    CLogCapture log;
    EXPECT_EQ(load(version2), nullptr);
    EXPECT_EQ(log.Texts, std::vector<std::string>{"Bad MY3D file header, loading failed!"});

    // Cut inside the material record and inside the vertex block.
    const Bytes whole = buildMY3D(MY3DFile());
    for (size_t length : {size_t(200), whole.size() - 100}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(load(Bytes(whole.begin(), whole.begin() + length)), nullptr);
    }

    MY3DFile noEnd;
    noEnd.ids[9] = 0x1234;
    CLogCapture endLog;
    EXPECT_TRUE(load(noEnd));
    EXPECT_EQ(endLog.Texts, std::vector<std::string>{"Loading finished, but can not find MY3D_FILE_END_ID token."});
    EXPECT_EQ(endLog.Levels[0], LOG_WARNING);
}

TEST_F(MY3DLoaderTest, MeshesOfOneMaterialShareABufferAndBadIndicesAreSkipped)
{
    MY3DFile file;
    MY3DMesh second;
    second.faces = {{0, 1, 2}, {0, 1, 3}, {2, 1, 0}};
    second.channels[0].faces = {{0, 1, 2}, {0, 1, 2}, {7, 1, 0}};
    second.channels.push_back(second.channels[0]);
    second.channels.push_back(second.channels[0]); // a third channel is skipped
    MY3DMesh unknownMaterial;
    unknownMaterial.materialIndex = 9;
    unknownMaterial.channels.clear();
    file.meshes = {MY3DMesh(), second, unknownMaterial};
    scene::IAnimatedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    const scene::IMeshBuffer* shared = mesh->getMeshBuffer(0u);
    ASSERT_EQ(shared->getVertexCount(), 9u) << "three faces; the one naming vertex 3 is skipped";
    EXPECT_EQ(lightmapVertexOf(shared, 6).TCoords, core::vector2df(0, 0)) << "texture corner C of the last face";
    EXPECT_EQ(lightmapVertexOf(shared, 6).TCoords2, core::vector2df(0, 0));
    EXPECT_EQ(lightmapVertexOf(shared, 7).TCoords2, core::vector2df(1, 0));

    const video::SMaterial& plain = mesh->getMeshBuffer(1u)->getMaterial();
    EXPECT_EQ(plain.MaterialType, video::EMT_SOLID);
    EXPECT_EQ(plain.DiffuseColor.color, 0xFFFFFFFFu);
    EXPECT_EQ(plain.EmissiveColor.color, 0u);
    expectValidIndices(mesh);
}

TEST_F(MY3DLoaderTest, MergedBuffersStopBeforeSixteenBitIndicesWrap)
{
    MY3DFile file;
    MY3DMesh big;
    big.faces.assign(20000, {0, 1, 2});
    big.channels.clear();
    file.meshes = {big, big};
    scene::IAnimatedMesh* mesh = load(file);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 65535u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getVertexCount(), 120000u - 65535u);
    expectValidIndices(mesh);
}

} // namespace
