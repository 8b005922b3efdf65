// The DMF map loader: lines and fields, versions, water, polygons cut into triangles, the
// materials with their textures and lightmaps, and maps naming lines, corners or materials
// they do not have.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/scene/loaders/CDMFLoader.h"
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
using scenetest::expectValidIndices;
using scenetest::expectVectorNear;
using scenetest::indicesOf;

namespace {

const video::SColor Red(255, 255, 0, 0);
const video::SColor Blue(255, 0, 0, 255);

class DMFLoaderTest : public ::testing::Test
{
protected:
    DMFLoaderTest() : Loader(Scene.Manager, Scene.FileSystem) {}

    scene::IAnimatedMesh* load(const DMFMap& map) { return loadText(buildDMF(map)); }

    // The map as a file in the scratch folder, beside its pictures.
    scene::IAnimatedMesh* loadText(const std::string& text)
    {
        const std::string name = (Folder.path() / "map.dmf").string();
        return Loaded.keep(Scene.loadWith(&Loader, bytesOf(text), name.c_str()));
    }

    // A 1 x 2 picture, red above blue.
    void writePicture(const char* name)
    {
        video::IImage* image = Scene.Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(1, 2));
        image->setPixel(0, 0, Red);
        image->setPixel(0, 1, Blue);
        ASSERT_TRUE(Scene.Driver->writeImageToFile(image, (Folder.path() / name).string().c_str()));
        image->drop();
    }

    tarn::test::ScratchFolder Folder;
    SSceneFixture Scene;
    scene::CDMFLoader Loader;
    leveltest::CKeptMeshes Loaded;
};

u16 topPixel(video::ITexture* texture)
{
    const u16 pixel = static_cast<u16*>(texture->lock())[0];
    texture->unlock();
    return pixel;
}

TEST_F(DMFLoaderTest, ATriangleFaceIsBuiltInItsMaterialsBuffer)
{
    writePicture("wall.bmp");
    writePicture("lm.bmp");
    scene::IAnimatedMesh* mesh = load(DMFMap());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_UNKNOWN);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{2, 0, 1}));
    const video::S3DVertex2TCoords& corner = lightmapVertexOf(buffer, 1);
    EXPECT_EQ(corner.Pos, core::vector3df(1, 0, 0));
    EXPECT_EQ(corner.TCoords, core::vector2df(1, 0));
    EXPECT_EQ(corner.TCoords2, core::vector2df(1, 0.5f));
    EXPECT_EQ(corner.Color.color, 0xFFFFFFFFu);
    expectVectorNear(corner.Normal, core::vector3df(0, 0, 1));
    const video::SMaterial& material = buffer->getMaterial();
    EXPECT_EQ(material.MaterialType, video::EMT_LIGHTMAP_LIGHT);
    EXPECT_TRUE(material.Lighting);
    EXPECT_TRUE(material.getTexture(0) && material.getTexture(1));
    EXPECT_EQ(video::SColor(Scene.Manager->getAmbientLight().toSColor()).color, 0xFF204060u);
}

TEST_F(DMFLoaderTest, LineEndsVersionsAndWater)
{
    struct SCase
    {
        const char* Name;
        void (*Change)(DMFMap&);
        s32 Vertices; // -1: no mesh
    };
    const SCase cases[] = {
        {"CR LF", [](DMFMap&) {}, 3},
        {"LF alone", [](DMFMap& m) { m.lineEnd = "\n"; }, 3},
        {"version 0.91", [](DMFMap& m) { m.version = "0.91"; }, 3},
        {"version 0.9", [](DMFMap& m) { m.version = "0.9"; }, -1},
        {"another format", [](DMFMap& m) { m.firstLine = "DeleD Map"; }, -1},
        {"water", [](DMFMap& m) { m.objects[0].name = "water_lake"; m.objects[0].flag = "0"; }, 0},
        {"water that is built", [](DMFMap& m) { m.objects[0].name = "water_lake"; }, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        DMFMap map;
        c.Change(map);
        Scene.Manager->setAmbientLight(video::SColorf(0, 0, 0, 0));
        scene::IAnimatedMesh* mesh = load(map);
        if (c.Vertices < 0) {
            EXPECT_EQ(mesh, nullptr);
            EXPECT_EQ(Scene.Manager->getAmbientLight().toSColor().color, 0u) << "untouched";
            continue;
        }
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshBufferCount() ? mesh->getMeshBuffer(0u)->getVertexCount() : 0u, static_cast<u32>(c.Vertices));
    }
}

TEST_F(DMFLoaderTest, APentagonZigZagsBetweenItsEnds)
{
    DMFMap map;
    map.objects[0].vertices = {"0;0;0", "1;0;0", "2;1;0", "1;2;0", "0;1;0"};
    map.objects[0].faces = {"5;0;0;1;2;3;4;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0"};
    scene::IAnimatedMesh* mesh = load(map);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(indicesOf(mesh->getMeshBuffer(0u)), (std::vector<u16>{4, 0, 1, 4, 1, 3, 3, 1, 2}));
}

TEST_F(DMFLoaderTest, MaterialsWithoutLightmapsAndBlendedOnes)
{
    Scene.Manager->getParameters()->setAttribute("DMF_AlphaRef", 0.25f);
    Scene.Manager->getParameters()->setAttribute("DMF_FlipAlpha", true);
    DMFMap map;
    map.shadow = "25";
    map.materials = {"0;plain;x;1;x;1,ff00ff00,0;x",   // solid colour, fewer than 9 fields
                     "1;glass;x;1;x;1,8000ff00,4;x",   // blended solid colour
                     "2;unused;x;1;x;1,ff0000ff,0;x"}; // no faces: no buffer, still a texture
    map.objects[0].faces.push_back("3;1;0;1;2;0;0.5;1;0.5;0;1;0;0;0;0;0;0");
    const u32 texturesBefore = Scene.Driver->getTextureCount();
    scene::IAnimatedMesh* mesh = load(map);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(Scene.Driver->getTextureCount(), texturesBefore + 3) << "one 8 x 8 texture named \"\" per material";

    const video::SMaterial& plain = mesh->getMeshBuffer(0u)->getMaterial();
    EXPECT_EQ(plain.MaterialType, video::EMT_SOLID);
    EXPECT_EQ(plain.AmbientColor.color, video::SColor(255, 0x18, 0x30, 0x48).color) << "ambient at 75 %, alpha towards 255";
    ASSERT_TRUE(plain.getTexture(0));
    EXPECT_EQ(plain.getTexture(0)->getSize(), core::dimension2d<s32>(8, 8));
    EXPECT_EQ(plain.getTexture(1), nullptr);

    const scene::IMeshBuffer* glass = mesh->getMeshBuffer(1u);
    EXPECT_EQ(glass->getMaterial().MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FLOAT_EQ(glass->getMaterial().MaterialTypeParam, 0.25f);
    EXPECT_FLOAT_EQ(lightmapVertexOf(glass, 0).TCoords.Y, -0.5f) << "DMF_FlipAlpha";
    EXPECT_TRUE(Scene.Driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT));
}

TEST_F(DMFLoaderTest, ALongTextureNameIsReadWithAFewAllocations)
{
    DMFMap longName;
    longName.materials = {"0;wall;x;1;x;0," + std::string(100000, 't') + ",0;x;x;0,light\\lm.bmp"};
    const int longNameAllocations = tarn::test::allocationsOf([&] { EXPECT_TRUE(load(longName)); });
    // Its slashes turned a character at a time, the name alone would take 100,000 allocations.
    EXPECT_LT(longNameAllocations, tarn::test::allocationsOf([&] { EXPECT_TRUE(load(DMFMap())); }) + 1000);
}

TEST_F(DMFLoaderTest, PicturesOfFilesBeforeOnePointOneAreTurnedOverOnce)
{
    writePicture("wall.bmp");
    const u16 red = video::A8R8G8B8toA1R5G5B5(Red.color);
    const u16 blue = video::A8R8G8B8toA1R5G5B5(Blue.color);
    for (const char* version : {"1.0", "1.1"}) {
        SCOPED_TRACE(version);
        SSceneFixture scene;
        scene::CDMFLoader loader(scene.Manager, scene.FileSystem);
        DMFMap map;
        map.version = version;
        // Two materials share the picture.
        map.materials.push_back(map.materials[0]);
        const std::string name = (Folder.path() / "map.dmf").string();
        scene::IAnimatedMesh* mesh = scene.loadWith(&loader, bytesOf(buildDMF(map)), name.c_str());
        ASSERT_TRUE(mesh);
        video::ITexture* wall = mesh->getMeshBuffer(0u)->getMaterial().getTexture(0);
        ASSERT_TRUE(wall);
        EXPECT_EQ(topPixel(wall), std::string(version) == "1.0" ? blue : red);
        mesh->drop();
    }
}

TEST_F(DMFLoaderTest, FacesNamingWhatTheMapLacksAreSkipped)
{
    DMFMap map;
    map.objects[0].faces = {
        "3;1;0;1;2;0;0;0;0;0;0;0;0;0;0;0;0",  // material beyond the list
        "3;0;0;1;3;0;0;0;0;0;0;0;0;0;0;0;0",  // corner beyond the object's vertices
        "3;-1;0;1;2;0;0;0;0;0;0;0;0;0;0;0;0", // negative material
        "4;0;0;1;2;0;0;0;0;0;0;0;0;0;0;0;0",  // too few fields for four corners
        "2;0;0;1;0;0;0;0;0;0",                // fewer than three corners
        "3;0;2;1;0;0;0;0;0;0;0;0;0;0;0;0;0"}; // the one good face
    scene::IAnimatedMesh* mesh = load(map);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 3u);
    expectValidIndices(mesh);
}

TEST_F(DMFLoaderTest, CountsNamingLinesThatAreMissingRefuseTheMap)
{
    const std::string good = buildDMF(DMFMap());
    struct SCase
    {
        const char* Name;
        std::string Text;
    };
    const SCase cases[] = {
        {"cut after the header", good.substr(0, good.find("0;wall"))},
        {"material count", [&] { std::string t = good; t.replace(t.find("\r\n1\r\n") + 2, 1, "9"); return t; }()},
        {"object count", [&] { std::string t = good; t.replace(t.find("\r\n1\r\nbox") + 2, 1, "7"); return t; }()},
        {"vertex count", [&] { std::string t = good; t.replace(t.find("\r\n3\r\n") + 2, 1, "2000000000"); return t; }()},
        {"face count", [&] { std::string t = good; t.replace(t.find("\r\n1\r\n3;") + 2, 1, "-1"); return t; }()},
        {"empty file", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(loadText(c.Text), nullptr);
    }
}

TEST_F(DMFLoaderTest, AMaterialPastSixteenBitIndicesContinuesInAnotherBuffer)
{
    // Three faces of 30,000 corners each: 90,000 vertices of one material.
    std::string face = "30000;0";
    for (int i = 0; i < 30000; ++i)
        face += ";" + std::to_string(i % 3);
    for (int i = 0; i < 4 * 30000; ++i)
        face += ";0";
    DMFMap map;
    map.objects[0].faces = {face, face, face};
    scene::IAnimatedMesh* mesh = load(map);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 60000u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getVertexCount(), 30000u);
    EXPECT_EQ(mesh->getMeshBuffer(1u)->getMaterial().MaterialType, mesh->getMeshBuffer(0u)->getMaterial().MaterialType);
    expectValidIndices(mesh);
}

} // namespace
