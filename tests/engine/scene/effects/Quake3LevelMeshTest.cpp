// Quake 3 levels built in memory, loaded by the level mesh and its loader front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <set>
#include <string>

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/effects/CQ3LevelMesh.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ITexture.h"
#include "tests/engine/io/archiveBuilders.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/effects/bspFileBuilder.h"
#include "tests/engine/video/logRecorder.h"

using namespace tarn;
using namespace tarn::scene;
using scenetest::BSPFace;
using scenetest::BSPFile;

namespace {

enum ETestTexture
{
    ETT_FLOOR = 0,
    ETT_MISSING = 1,
    ETT_GLOW = 2
};

const char* const GlowShader = "textures/fx/glow\n{\ncull none\n{\nmap textures/fx/glow.tga\n"
                               "blendfunc gl_one gl_one\n}\n}\n";

class Quake3LevelMesh : public ::testing::Test
{
protected:
    Quake3LevelMesh()
        : FileSystem(io::createFileSystem()),
          Driver(video::createNullDriver(FileSystem, core::dimension2d<s32>(64, 64))),
          Manager(createSceneManager(Driver, FileSystem, nullptr, nullptr))
    {
        Folder.writeFile("textures/base/floor.tga", scenetest::tgaBytes(2, 2, 255, 255, 255));
        Folder.writeFile("textures/fx/glow.tga", scenetest::tgaBytes(2, 2, 255, 128, 0));
        Folder.writeFile("scripts/fx.shader", test::bytesOf(GlowShader));
        Level.Textures = {"textures/base/floor", "textures/base/missing", "textures/fx/glow"};
    }

    ~Quake3LevelMesh() override
    {
        if (Mesh)
            Mesh->drop();
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    io::IReadFile* memoryFile(const scenetest::Bytes& bytes, const char* name)
    {
        Copies.push_back(bytes);
        return FileSystem->createMemoryReadFile(Copies.back().data(), static_cast<s32>(Copies.back().size()), name,
                                                false);
    }

    bool load(const scenetest::Bytes& bytes, const char* name = "maps/test.bsp")
    {
        io::IReadFile* file = memoryFile(bytes, name);
        Mesh = new CQ3LevelMesh(FileSystem, Manager);
        const bool loaded = Mesh->loadFile(file);
        file->drop();
        return loaded;
    }

    IMeshBuffer* geometryBuffer(u32 index) const { return Mesh->getMesh(Q3LM_GEOMETRY)->getMeshBuffer(index); }
    u32 geometryBufferCount() const { return Mesh->getMesh(Q3LM_GEOMETRY)->getMeshBufferCount(); }

    test::ScratchFolder Folder{true};
    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    ISceneManager* Manager;
    BSPFile Level;
    std::list<scenetest::Bytes> Copies;
    CQ3LevelMesh* Mesh = nullptr;
};

TEST_F(Quake3LevelMesh, SmallLevelSortsItsFacesIntoThreeMeshes)
{
    Level.Lightmaps = {{32, 16, 8}};
    Level.addQuad(1, ETT_FLOOR, 0);
    Level.Vertices[0].X = 10.5f;
    Level.Vertices[0].Y = -0.5f;
    Level.Vertices[0].Z = 10.4f;
    Level.addQuad(3, ETT_FLOOR, -1);
    Level.addPatch(3, 3, ETT_FLOOR);
    Level.addQuad(4, ETT_GLOW, -1);
    Level.addQuad(1, ETT_MISSING, -1);
    Level.addQuad(1, ETT_GLOW, -1);
    Level.addQuad(1, ETT_FLOOR, 0);
    Level.Faces.back().VertexCount = 1000;
    Level.Entities = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"info_player_start\"\n}\n"
                     "{\n\"classname\" \"nested\"\n{\n}\n}\n";
    ASSERT_TRUE(load(Level.bytes()));

    EXPECT_EQ(Mesh->getMeshType(), EAMT_BSP);
    EXPECT_EQ(Mesh->getMeshBufferCount(), 0u);
    EXPECT_EQ(Mesh->getMesh(3), nullptr);
    EXPECT_EQ(Mesh->getMesh(Q3LM_SPARE)->getMeshBufferCount(), 0u);

    // The face without lightmap and the patch share a buffer; the missing texture's face and
    // the oversized face are gone.
    ASSERT_EQ(geometryBufferCount(), 2u);
    const IMeshBuffer* plain = geometryBuffer(0);
    EXPECT_EQ(plain->getVertexCount(), 4u + 81u);
    EXPECT_EQ(plain->getIndexCount(), 6u + 384u);
    EXPECT_EQ(plain->getMaterial().MaterialType, video::EMT_SOLID);
    const IMeshBuffer* lit = geometryBuffer(1);
    ASSERT_EQ(lit->getVertexCount(), 4u);
    EXPECT_EQ(lit->getMaterial().MaterialType, video::EMT_LIGHTMAP_M4);
    ASSERT_NE(lit->getMaterial().getTexture(1), nullptr);
    EXPECT_STREQ(lit->getMaterial().getTexture(1)->getName().c_str(), "maps/test.bsp.lightmap.0");
    EXPECT_EQ(lit->getMaterial().getTexture(0), Driver->getTexture("textures/base/floor.tga"));

    // Y and Z swap and positions round to whole units.
    const core::vector3df& moved = lit->getPosition(0);
    EXPECT_EQ(moved, core::vector3df(11.0f, 10.0f, 0.0f));
    EXPECT_EQ(lit->getPosition(2), core::vector3df(16.0f, 0.0f, 16.0f));

    // The glow face carries its shader: no culling, additive, few stages.
    IMesh* shaded = Mesh->getMesh(Q3LM_SHADED);
    ASSERT_EQ(shaded->getMeshBufferCount(), 1u);
    const video::SMaterial& glow = shaded->getMeshBuffer(0)->getMaterial();
    const quake3::SShader* shader = Mesh->getShader("textures/fx/glow", false);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(glow.MaterialTypeParam2, static_cast<f32>(shader->Index | CQ3LevelMesh::SHADER_FEW_STAGES));
    EXPECT_EQ(glow.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_FALSE(glow.BackfaceCulling);
    EXPECT_EQ(glow.getTexture(0), Driver->getTexture("textures/fx/glow.tga"));
    EXPECT_EQ(Mesh->getBoundingBox().MaxEdge, core::vector3df(16, 10, 16));

    // Entities with a nested block are ignored; the list comes sorted.
    quake3::tQ3EntityList& entities = Mesh->getEntities();
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_STREQ(entities[0].Name.c_str(), "info_player_start");
    EXPECT_STREQ(entities[1].Name.c_str(), "worldspawn");
}

TEST_F(Quake3LevelMesh, LightmapNumberPastTheListGoesToTheBufferWithoutLightmap)
{
    Level.Lightmaps = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    Level.addQuad(1, ETT_FLOOR, -1);
    Level.addQuad(1, ETT_FLOOR, 5);
    ASSERT_TRUE(load(Level.bytes()));
    ASSERT_EQ(geometryBufferCount(), 1u);
    EXPECT_EQ(geometryBuffer(0)->getVertexCount(), 8u);
    EXPECT_EQ(geometryBuffer(0)->getMaterial().MaterialType, video::EMT_LIGHTMAP_M4);
    EXPECT_EQ(geometryBuffer(0)->getMaterial().getTexture(1), nullptr);
}

TEST_F(Quake3LevelMesh, PatchesTessellateIntoSubPatchesOfEightSteps)
{
    struct Case
    {
        s32 Width, Height;
        u32 Vertices;
    };
    const Case cases[] = {{3, 3, 81}, {5, 3, 162}, {4, 3, 81}, {3, 5, 162}, {2, 3, 0}, {3, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        Level.Faces.clear();
        Level.Vertices.clear();
        Level.addPatch(c.Width, c.Height, ETT_FLOOR);
        ASSERT_TRUE(load(Level.bytes()));
        const u32 vertices = geometryBufferCount() ? geometryBuffer(0)->getVertexCount() : 0;
        EXPECT_EQ(vertices, c.Vertices) << c.Width << " x " << c.Height;
        if (vertices) {
            EXPECT_EQ(geometryBuffer(0)->getIndexCount(), vertices / 81 * 384);
            EXPECT_EQ(geometryBuffer(0)->getPosition(0), core::vector3df(0, 0, 0));
            EXPECT_EQ(geometryBuffer(0)->getPosition(80), core::vector3df(16, 0, 16));
        }
        Mesh->drop();
        Mesh = nullptr;
    }
}

TEST_F(Quake3LevelMesh, FacesThatWouldPassSixteenBitIndicesAreLeftOut)
{
    Level.addPatch(57, 57, ETT_FLOOR);
    ASSERT_TRUE(load(Level.bytes()));
    ASSERT_EQ(geometryBufferCount(), 1u);
    EXPECT_EQ(geometryBuffer(0)->getVertexCount(), 28u * 28u * 81u);
    Mesh->drop();

    Level.addPatch(59, 59, ETT_FLOOR);
    // A polygon of 2,048 vertices no longer fits beside the first patch.
    Level.addQuad(1, ETT_FLOOR, -1);
    BSPFace& large = Level.Faces.back();
    large.FirstVertex = Level.addGrid(256, 8);
    large.VertexCount = 256 * 8;
    ASSERT_TRUE(load(Level.bytes()));
    ASSERT_EQ(geometryBufferCount(), 1u);
    EXPECT_EQ(geometryBuffer(0)->getVertexCount(), 28u * 28u * 81u);
}

TEST_F(Quake3LevelMesh, PatchColoursBlendQuadratically)
{
    CQ3LevelMesh::S3DVertex2TCoords_64 a, b, c;
    a.Color = video::SColorf(0, 0, 1, 1);
    b.Color = video::SColorf(1, 0, 0, 1);
    c.Color = video::SColorf(0, 1, 0, 1);
    c.Pos.set(4, 0, 0);
    const CQ3LevelMesh::S3DVertex2TCoords_64 middle = CQ3LevelMesh::interpolateQuadratic(a, b, c, 0.5);
    EXPECT_FLOAT_EQ(middle.Color.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.Color.g, 0.25f);
    EXPECT_FLOAT_EQ(middle.Color.b, 0.25f);
    EXPECT_FLOAT_EQ(middle.Color.a, 1.0f);
    EXPECT_DOUBLE_EQ(middle.Pos.X, 1.0);
}

TEST_F(Quake3LevelMesh, BadFilesAndFacesAreRefusedOrSkipped)
{
    Level.addQuad(1, ETT_FLOOR, -1);
    const scenetest::Bytes good = Level.bytes();

    scenetest::Bytes badHeader = good;
    badHeader[3] = 'X';
    EXPECT_FALSE(load(badHeader));
    Mesh->drop();

    scenetest::Bytes truncated(good.begin(), good.end() - 10);
    EXPECT_FALSE(load(truncated));
    EXPECT_EQ(Mesh->getMesh(Q3LM_GEOMETRY), nullptr);
    Mesh->drop();

    // Faces whose ranges leave their lumps are skipped, the rest of the level loads.
    const auto withFace = [this](void (*spoil)(BSPFace&)) {
        BSPFile level = Level;
        level.addQuad(1, ETT_FLOOR, -1);
        spoil(level.Faces.back());
        return level.bytes();
    };
    void (*const spoilers[])(BSPFace&) = {
        [](BSPFace& f) { f.FirstVertex = -1; },         [](BSPFace& f) { f.VertexCount = 0x7FFFFFFF; },
        [](BSPFace& f) { f.FirstMeshVertex = 1000; },   [](BSPFace& f) { f.MeshVertexCount = -6; },
        [](BSPFace& f) { f.Texture = 3; },               [](BSPFace& f) { f.VertexCount = 2; },
        [](BSPFace& f) {
            f.Type = 2;
            f.PatchWidth = f.PatchHeight = 0x10000;
        },
    };
    for (auto spoil : spoilers) {
        ASSERT_TRUE(load(withFace(spoil)));
        ASSERT_EQ(geometryBufferCount(), 1u);
        EXPECT_EQ(geometryBuffer(0)->getVertexCount(), 4u);
        Mesh->drop();
    }
    Mesh = nullptr;
}

TEST_F(Quake3LevelMesh, LoaderTestsTheLowerCasedNameAndNeedsReadableScripts)
{
    Level.addQuad(1, ETT_FLOOR, -1);
    io::IReadFile* file = memoryFile(Level.bytes(), "maps/LEVEL.BSP");
    IAnimatedMesh* level = Manager->getMesh(file);
    file->drop();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getMeshType(), EAMT_BSP);
    EXPECT_NE(level->getMesh(Q3LM_GEOMETRY), nullptr);

    IAnimatedMesh* shaders = Manager->getMesh("scripts/fx.shader");
    ASSERT_NE(shaders, nullptr);
    EXPECT_NE(static_cast<IQ3LevelMesh*>(shaders)->getShader("textures/fx/glow", false), nullptr);
    EXPECT_EQ(shaders->getMesh(Q3LM_GEOMETRY), nullptr);

    // The level mesh reads the common script itself before it is asked for it.
    Folder.writeFile("scripts/common.shader", test::bytesOf("common/caulk\n{\n}\n"));
    file = memoryFile(test::bytesOf("common/caulk\n{\n}\n"), "scripts/common.shader");
    IAnimatedMesh* common = Manager->getMesh(file);
    file->drop();
    ASSERT_NE(common, nullptr);
    EXPECT_NE(static_cast<IQ3LevelMesh*>(common)->getShader("common/caulk", false), nullptr);

    file = memoryFile(test::bytesOf(GlowShader), "elsewhere.shader");
    EXPECT_EQ(Manager->getMesh(file), nullptr);
    file->drop();
    file = memoryFile({'I', 'B', 'S', 'X'}, "bad.bsp");
    EXPECT_EQ(Manager->getMesh(file), nullptr);
    file->drop();
}

// A texture without an image keeps its faces when its shader is in any listed script or
// differs from the name in case; a texture with an image stays plain as before.
TEST_F(Quake3LevelMesh, BareTexturesFindTheirShaderInAnyScriptWithoutRegardToCase)
{
    Folder.writeFile("textures/base/metal.tga", scenetest::tgaBytes(2, 2, 9, 9, 9));
    Folder.writeFile("scripts/liquids.shader", test::bytesOf("textures/liquids/lava\n{\ncull none\n}\n"));
    Folder.writeFile("scripts/aaa.shader", test::bytesOf("textures/liquids/lava\n{\ncull back\n}\n"
                                                         "textures/base/metal\n{\ncull none\n}\n"));
    Folder.writeFile("scripts/nature.shader", test::bytesOf("textures/trees/bark\n{\n}\n"));
    Folder.writeFile("scripts/notes.txt", test::bytesOf("textures/gone/none\n{\n}\n"));
    Level.Textures = {"textures/base/floor", "textures/liquids/Lava", "textures/trees/Bark", "textures/gone/none",
                      "textures/base/metal", "textures/gone/Other"};
    for (s32 texture = 0; texture < static_cast<s32>(Level.Textures.size()); ++texture)
        Level.addQuad(1, texture, -1);
    tarn::testing::CLogRecorder log;
    ASSERT_TRUE(load(Level.bytes()));

    std::set<std::string> shaded;
    IMesh* shadedMesh = Mesh->getMesh(Q3LM_SHADED);
    for (u32 i = 0; i < shadedMesh->getMeshBufferCount(); ++i) {
        const video::SMaterial& material = shadedMesh->getMeshBuffer(i)->getMaterial();
        const std::string name = Mesh->getShader(static_cast<u32>(material.MaterialTypeParam2))->Name.c_str();
        shaded.insert(name);
        // The folder's own script wins over one listed before it.
        if (name == "textures/liquids/lava") {
            EXPECT_FALSE(material.BackfaceCulling);
        }
    }
    EXPECT_EQ(shaded, std::set<std::string>({"textures/liquids/lava", "textures/trees/bark"}));
    ASSERT_EQ(geometryBufferCount(), 2u);
    EXPECT_TRUE(geometryBuffer(0)->getMaterial().BackfaceCulling);
    EXPECT_TRUE(geometryBuffer(1)->getMaterial().BackfaceCulling);

    const std::string warning =
        "Level textures with neither an image nor a shader: textures/gone/none, textures/gone/Other";
    ASSERT_TRUE(log.has(warning));
    EXPECT_EQ(log.Levels[std::find(log.Lines.begin(), log.Lines.end(), warning) - log.Lines.begin()], LOG_WARNING);
}

// A level shipped in archives: its lava texture has no image and no script of its own
// folder ("scripts/liquids.shader"); other scripts define its shader, each with its own
// culling word.
class Quake3LevelInArchives : public Quake3LevelMesh
{
protected:
    Quake3LevelInArchives()
    {
        Level.Textures = {"textures/liquids/lava"};
        Level.addQuad(1, 0, -1);
        const scenetest::Bytes bytes = Level.bytes();
        const std::string level(bytes.begin(), bytes.end());
        Folder.writeFile("level.pk3", test::ZipBuilder()
                                          .add("maps/test.bsp", level, test::ZipBuilder::DEFLATED)
                                          .add("scripts/zlevel.shader", lavaShader("none"), test::ZipBuilder::STORED)
                                          .build());
        Folder.writeFile("bare.pk3", test::ZipBuilder().add("maps/test.bsp", level, test::ZipBuilder::STORED).build());
        Folder.writeFile("first.pk3", test::ZipBuilder()
                                          .add("scripts/zz.shader", lavaShader("twosided"), test::ZipBuilder::STORED)
                                          .build());
        Folder.writeFile("second.pk3", test::ZipBuilder()
                                           .add("scripts/aa.shader", lavaShader("disable"), test::ZipBuilder::DEFLATED)
                                           .build());
        Folder.writeFile("data.pak", test::PakBuilder().add("scripts/0.shader", lavaShader("front")).build());
    }

    static std::string lavaShader(const std::string& cull)
    {
        return "textures/liquids/lava\n{\ncull " + cull + "\n}\n";
    }

    // Loads maps/test.bsp through a new file system with the archives added in order; the
    // culling word of the lava's shader, "<bare>" when the lava has none.
    static std::string lavaCullingWith(const std::vector<std::string>& archives)
    {
        io::IFileSystem* files = io::createFileSystem();
        video::IVideoDriver* driver = video::createNullDriver(files, core::dimension2d<s32>(64, 64));
        ISceneManager* manager = createSceneManager(driver, files, nullptr, nullptr);
        for (const std::string& archive : archives) {
            const bool added = archive.find(".pak") != std::string::npos ? files->addPakFileArchive(archive.c_str())
                                                                         : files->addZipFileArchive(archive.c_str());
            EXPECT_TRUE(added) << archive;
        }
        std::string culling = "<no level>";
        if (auto* level = static_cast<IQ3LevelMesh*>(manager->getMesh("maps/test.bsp"))) {
            IMesh* shaded = level->getMesh(Q3LM_SHADED);
            culling = "<bare>";
            if (shaded->getMeshBufferCount() != 0) {
                const f32 state = shaded->getMeshBuffer(0)->getMaterial().MaterialTypeParam2;
                culling = level->getShader(static_cast<u32>(state))->group(1)->entryText("cull").c_str();
            }
        }
        manager->drop();
        driver->drop();
        files->drop();
        return culling;
    }
};

TEST_F(Quake3LevelInArchives, LevelInAZipFindsItsShaderInAnotherScriptOfTheZip)
{
    tarn::testing::CLogRecorder log;
    EXPECT_EQ(lavaCullingWith({"level.pk3"}), "none");
    for (const std::string& line : log.Lines)
        EXPECT_EQ(line.find("neither an image nor a shader"), std::string::npos) << line;
}

// The scripts come archive by archive in the order the file system searches them (zips,
// then paks, each in the order added), then from the disk; the first that defines the
// shader wins, whatever the scripts' names.
TEST_F(Quake3LevelInArchives, TheArchiveOrderDecidesBetweenScriptsDefiningOneShader)
{
    Folder.writeFile("scripts/00.shader", test::bytesOf(lavaShader("back")));
    struct Case
    {
        std::vector<std::string> Archives;
        const char* Culling;
    };
    const Case cases[] = {
        {{"bare.pk3", "first.pk3", "second.pk3"}, "twosided"},
        {{"bare.pk3", "second.pk3", "first.pk3"}, "disable"},
        {{"data.pak", "bare.pk3", "first.pk3"}, "twosided"},
        {{"data.pak", "bare.pk3"}, "front"},
        {{"bare.pk3"}, "back"},
    };
    for (const Case& c : cases) {
        std::string archives;
        for (const std::string& name : c.Archives)
            archives += name + " ";
        EXPECT_EQ(lavaCullingWith(c.Archives), c.Culling) << archives;
    }
}

} // namespace
