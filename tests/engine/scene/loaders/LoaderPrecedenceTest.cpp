// The order in which the scene manager asks its mesh loaders: the STL loader before the OBJ
// loader before the engine XML loader, and an external loader before all of them; the
// loaders it holds for the other formats.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "tests/engine/scene/loaders/b3dFileBuilder.h"
#include "tests/engine/scene/loaders/levelFileBuilders.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/ms3dFileBuilder.h"
#include "tests/engine/scene/loaders/octFileBuilder.h"

using namespace meshfiletest;

namespace {

// Text that is a valid STL file (no facets) and a valid OBJ file (one triangle).
const char* const STLAndOBJ = "solid both\nendsolid both\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n";

// Text that is a valid engine XML mesh (four vertices) and a valid OBJ file (three).
const char* const OBJAndXML = "<?xml version=\"1.0\"?>\n<!--\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n-->\n"
                              "<mesh><buffer><vertices type=\"standard\" vertexCount=\"4\">"
                              "0 0 0 0 0 1 ffffffff 0 0 1 0 0 0 0 1 ffffffff 0 0 "
                              "0 1 0 0 0 1 ffffffff 0 0 1 1 0 0 0 1 ffffffff 0 0</vertices>"
                              "<indices indexCount=\"3\">0 1 2</indices></buffer></mesh>";

// Accepts names containing ".stl" and answers with its own mesh, or with null.
class CRecordingLoader : public scene::IMeshLoader
{
public:
    explicit CRecordingLoader(bool succeeds) : Succeeds(succeeds), Calls(0) {}

    bool acceptsFileName(const c8* fileName) const override { return std::strstr(fileName, ".stl"); }

    scene::IAnimatedMesh* createMesh(io::IReadFile*) override
    {
        ++Calls;
        if (!Succeeds)
            return nullptr;
        scene::SMesh* mesh = new scene::SMesh();
        scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
        mesh->drop();
        return animated;
    }

    bool Succeeds;
    int Calls;
};

u32 firstBufferVertices(scene::IAnimatedMesh* mesh)
{
    return mesh && mesh->getMeshBufferCount() ? mesh->getMeshBuffer(0u)->getVertexCount() : 999u;
}

} // namespace

TEST(LoaderPrecedence, LoadersRegisteredLaterAreAskedFirst)
{
    struct SCase
    {
        const char* Name;
        const char* Text;
        u32 Vertices;
    };
    const SCase cases[] = {
        {"both.stl.obj", STLAndOBJ, 0}, // STL before OBJ
        {"both.obj", STLAndOBJ, 3},
        {"both.obj.xml", OBJAndXML, 3}, // OBJ before XML
        {"both.xml", OBJAndXML, 4},
        {"BOTH.OBJ.XML", OBJAndXML, 3}, // names are lower-cased before asking
    };
    SSceneFixture scene;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(firstBufferVertices(scene.load(bytesOf(c.Text), c.Name)), c.Vertices);
    }
}

TEST(LoaderPrecedence, ExternalLoaderWinsAndAFailingOnePassesTheFileOn)
{
    const Bytes stl = bytesOf("solid x\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 "
                              "endloop endfacet\nendsolid x\n");
    // The loaders outlive the scene manager that holds them.
    CRecordingLoader failing(false);
    CRecordingLoader winning(true);
    SSceneFixture scene;
    scene.Manager->addExternalMeshLoader(&failing);
    EXPECT_EQ(firstBufferVertices(scene.load(stl, "a.stl")), 3u);
    EXPECT_EQ(failing.Calls, 1);

    scene.Manager->addExternalMeshLoader(&winning);
    scene::IAnimatedMesh* mesh = scene.load(stl, "b.stl");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    EXPECT_EQ(winning.Calls, 1);
    EXPECT_EQ(failing.Calls, 1);
}

TEST(LoaderPrecedence, TheSceneManagerHoldsTheSkinnedModelAndLevelLoaders)
{
    scenetest::OCTLevel level = scenetest::quadOCT(-1, 0);
    level.lightmaps.push_back(scenetest::OCTLightmap{0, {0, 0, 0}});
    struct SCase
    {
        const char* Name;
        Bytes File;
        scene::E_ANIMATED_MESH_TYPE Type;
    };
    const SCase cases[] = {
        {"model.b3d", scenetest::b3dTriangleFile(Bytes(), -1), scene::EAMT_SKINNED},
        {"MODEL.MS3D", scenetest::buildMS3D(scenetest::triangleMS3D()), scene::EAMT_SKINNED},
        {"level.oct", scenetest::buildOCT(level), scene::EAMT_OCT},
        {"LEVEL.CSM", leveltest::buildCSM(leveltest::triangleCSM()), scene::EAMT_CSM},
        {"level.lmts", leveltest::buildLMTS(leveltest::LMTSFile()), scene::EAMT_LMTS},
        {"level.my3d", leveltest::buildMY3D(leveltest::MY3DFile()), scene::EAMT_UNKNOWN},
        {"level.dmf", bytesOf(leveltest::buildDMF(leveltest::DMFMap())), scene::EAMT_UNKNOWN},
        // The LMTS loader is asked before the CSM loader, and refuses a CSM file.
        {"level.csm.lmts", leveltest::buildCSM(leveltest::triangleCSM()), scene::EAMT_CSM},
    };
    SSceneFixture scene;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        scene::IAnimatedMesh* mesh = scene.load(c.File, c.Name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getMeshType(), c.Type);
        EXPECT_EQ(firstBufferVertices(mesh), c.Type == scene::EAMT_OCT ? 4u : 3u);
    }
}
