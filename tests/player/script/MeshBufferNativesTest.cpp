// The natives of mesh buffers: argument checks with their one message, buffers added and
// removed on plain meshes, indices that add the vertex count and wrap at 16 bits, vertex
// fields of every layout, and buffers that index past their vertices.
#include "tests/player/script/scriptTestSupport.h"

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IVideoDriver.h"
#include "player/memory/CDocumentMemory.h"
#include "player/nodes/CQueltMeshSceneNode.h"

using namespace tarn;
using namespace tarn::test;

namespace {

class MeshBufferNatives : public ScriptTest
{
protected:
    MeshBufferNatives() : Manager(Device->getSceneManager())
    {
        // An authored mesh node with one triangle of standard vertices.
        scene::SMeshBuffer* triangle = new scene::SMeshBuffer();
        for (f32 x : {0.f, 1.f, 2.f})
            triangle->Vertices.push_back(video::S3DVertex(x, 0, 0, 0, 1, 0, video::SColor(0xFF00FF00), x, 0));
        for (u16 index : {0, 1, 2})
            triangle->Indices.push_back(index);
        Mesh = new scene::SMesh();
        Mesh->addMeshBuffer(triangle);
        triangle->drop();
        Crate = new CQueltMeshSceneNode(nullptr, Mesh, Manager->getRootSceneNode(), Manager, -1);
        Crate->setName("crate");
        Crate->drop();

        // An engine mesh node whose mesh is not a plain one.
        scene::CSkinnedMesh* skin = new scene::CSkinnedMesh();
        skin->createSkinBuffer();
        skin->finishSetup();
        Manager->addMeshSceneNode(skin)->setName("skin");
        skin->drop();

        Manager->addCameraSceneNode()->setName("eye");
        EXPECT_TRUE(Engine->executeCode("var c = vqbGetSceneNodeFromName('crate');"
                                        "var s = vqbGetSceneNodeFromName('skin');"
                                        "var e = vqbGetSceneNodeFromName('eye');"));
        Log.Lines.clear();
    }

    ~MeshBufferNatives() override { Mesh->drop(); }

    scene::IMeshBuffer* buffer(u32 index) const { return Mesh->getMeshBuffer(index); }

    scene::ISceneManager* Manager;
    scene::SMesh* Mesh;
    CQueltMeshSceneNode* Crate;
};

// "name(node, 0, ...)" with count arguments in all.
std::string callOf(const std::string& name, const std::string& node, u32 count)
{
    std::string call = name + "(" + (count > 0 ? node : "");
    for (u32 i = 1; i < count; ++i)
        call += ", 0";
    return call + ")";
}

TEST_F(MeshBufferNatives, WrongCountsAndNodesThatAreNoMeshNodesAreNamedAndGiveNoResult)
{
    struct SMeshNative
    {
        const char* Name;
        u32 ArgumentCount;
        const char* LoggedName;
    };
    const SMeshNative natives[] = {
        {"vqbRemoveMeshBuffer", 2, "vqbRemoveMeshBuffer"},
        {"vqbAddMeshBuffer", 1, "vqbAddMeshBuffer"},
        {"vqbGetMeshBufferVertexCount", 2, "vqbGetMeshBufferVertexCount"},
        {"vqbGetMeshBufferIndexCount", 2, "vqbGetMeshBufferIndexCount"},
        {"vqbAddMeshBufferIndex", 3, "vqbAddMeshBufferIndex"},
        {"vqbAddMeshBufferVertex", 3, "vqbLibAddMeshBufferVertex"},
        {"vqbGetMeshBufferIndexValue", 3, "vqbGetMeshBufferIndexValue"},
        {"vqbSetMeshBufferIndexValue", 4, "vqbSetMeshBufferIndexValue"},
        {"vqbGetMeshBufferVertexPosition", 3, "vqbGetMeshBufferVertexPosition"},
        {"vqbSetMeshBufferVertexPosition", 4, "vqbSetMeshBufferVertexPosition"},
        {"vqbGetMeshBufferVertexTextureCoord", 3, "vqbGetMeshBufferVertexTextureCoord"},
        {"vqbSetMeshBufferVertexTextureCoord", 4, "vqbSetMeshBufferVertexTextureCoord"},
        {"vqbGetMeshBufferVertexNormal", 3, "vqbGetMeshBufferVertexNormal"},
        {"vqbSetMeshBufferVertexNormal", 4, "vqbSetMeshBufferVertexNormal"},
        {"vqbGetMeshBufferVertexColor", 3, "vqbGetMeshBufferVertexColor"},
        {"vqbSetMeshBufferVertexColor", 4, "vqbSetMeshBufferVertexColor"},
    };
    for (const SMeshNative& native : natives) {
        const std::string message = std::string("Could not call ") + native.LoggedName + ", invalid parameters.";
        for (const std::string& call : {callOf(native.Name, "c", native.ArgumentCount - 1),
                                        callOf(native.Name, "c", native.ArgumentCount + 1),
                                        callOf(native.Name, "e", native.ArgumentCount),
                                        callOf(native.Name, "7", native.ArgumentCount)})
            EXPECT_EQ(logOf("if (" + call + " !== undefined) throw 1;"), std::vector<std::string>{message}) << call;
    }
    expectCalls("", {
        {"vqbGetSceneNodeMeshBufferCount()", "undefined",
         "Could not call vqbGetSceneNodeMeshBufferCount, invalid parameters."},
        {"vqbGetSceneNodeMeshBufferCount(c, 0)", "undefined",
         "Could not call vqbGetSceneNodeMeshBufferCount, invalid parameters."},
        {"vqbGetSceneNodeMeshBufferCount(e)", "0", ""},
        {"vqbUpdateSceneNodeBoundingBox()", "undefined", ""},
        {"vqbUpdateSceneNodeBoundingBox(c, 0)", "undefined", ""},
        {"vqbUpdateSceneNodeBoundingBox(e)", "undefined", ""},
        {"vqbUpdateSceneNodeBoundingBox(s)", "undefined", ""},
    });
    EXPECT_EQ(Mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(buffer(0)->getVertexCount(), 3u);
}

TEST_F(MeshBufferNatives, BuffersAreAddedAndRemovedOnPlainMeshesOnly)
{
    ASSERT_TRUE(Engine->executeCode("vqbAddMeshBuffer(c);"));
    ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(buffer(1)->getVertexType(), video::EVT_2TCOORDS);
    EXPECT_TRUE(holds("vqbGetSceneNodeMeshBufferCount(c) === 2"));
    EXPECT_TRUE(holds("vqbGetMeshBufferVertexCount(c, 1) === 0 && vqbGetMeshBufferIndexCount(c, 1) === 0"));
    EXPECT_TRUE(holds("vqbGetMeshBufferVertexCount(c, 0) === 3 && vqbGetMeshBufferIndexCount(c, 0) === 3"));
    EXPECT_TRUE(holds("vqbGetMeshBufferVertexCount(c, 2) === 0 && vqbGetMeshBufferIndexCount(c, -1) === 0"));

    ASSERT_TRUE(Engine->executeCode("vqbRemoveMeshBuffer(c, 2); vqbRemoveMeshBuffer(c, -1);"));
    EXPECT_EQ(Mesh->getMeshBufferCount(), 2u);
    ASSERT_TRUE(Engine->executeCode("vqbRemoveMeshBuffer(c, 0);"));
    ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(buffer(0)->getVertexType(), video::EVT_2TCOORDS) << "the later buffer moved down";
    EXPECT_TRUE(Log.Lines.empty());

    EXPECT_TRUE(holds("vqbGetSceneNodeMeshBufferCount(s) === 1"));
    EXPECT_EQ(logOf("vqbAddMeshBuffer(s); vqbRemoveMeshBuffer(s, 0);"),
              (std::vector<std::string>{"Could not call vqbAddMeshBuffer, invalid parameters.",
                                        "Could not call vqbRemoveMeshBuffer, invalid parameters."}));
    EXPECT_TRUE(holds("vqbGetSceneNodeMeshBufferCount(s) === 1"));
}

// Buffers and vertices that scripts add count towards what natives hold, as they are
// allocated: past the bound the call fails as a script error, logged once for a handler that
// fails again, the account stays within the bound, and a removed buffer gives its room back.
TEST_F(MeshBufferNatives, AddedGeometryCountsUntilItsBufferIsRemoved)
{
    CDocumentMemory& holdings = Engine->getDocumentMemory();
    const u64 room = 64 * 1024;
    holdings.addMeasured(static_cast<s64>(holdings.bound() - holdings.held() - room));
    ASSERT_TRUE(Engine->executeCode("var error, added;"
                                    "function fill() {"
                                    "    vqbAddMeshBuffer(c);"
                                    "    for (var n = 0; ; ++n)"
                                    "        try { vqbAddMeshBufferVertex(c, 1, new vector3d(n, 0, 0)); }"
                                    "        catch (e) { error = String(e); return n; }"
                                    "}"
                                    "function more() { vqbAddMeshBufferVertex(c, 1, new vector3d(0, 0, 0)); }"));
    EXPECT_TRUE(holds("(added = fill()) > 100"));
    EXPECT_TRUE(holds("error === 'Error: vqbAddMeshBufferVertex: what natives hold for the scripts would pass 64 MB'"));
    EXPECT_LE(holdings.held(), holdings.bound());
    Log.Lines.clear();
    EXPECT_FALSE(Engine->callFunction("more"));
    EXPECT_FALSE(Engine->callFunction("more"));
    ASSERT_EQ(Log.Lines.size(), 1u) << "the same failure is logged once";
    EXPECT_NE(Log.Lines[0].find("Error: vqbAddMeshBufferVertex: what natives hold"), std::string::npos);

    const u64 full = holdings.held();
    const u32 vertices = buffer(1)->getVertexCount();
    ASSERT_TRUE(Engine->executeCode("vqbRemoveMeshBuffer(c, 1);"));
    EXPECT_LE(holdings.held(), full - vertices * sizeof(video::S3DVertex2TCoords));
    EXPECT_TRUE(holds("fill() * 10 >= added * 9")) << "the room came back";
}

TEST_F(MeshBufferNatives, IndicesAddTheVertexCountAndKeepTheirLow16Bits)
{
    ASSERT_TRUE(Engine->executeCode("vqbAddMeshBuffer(c); vqbAddMeshBufferIndex(c, 1, 0);"));
    EXPECT_TRUE(holds("vqbGetMeshBufferIndexCount(c, 1) === 0")) << "a buffer that never held a vertex takes none";

    ASSERT_TRUE(Engine->executeCode("vqbAddMeshBufferVertex(c, 1, new vector3d(0, 0, 0));"
                                    "vqbAddMeshBufferVertex(c, 1, new vector3d(1, 0, 0));"
                                    "vqbAddMeshBufferVertex(c, 1, new vector3d(0, 1, 0));"
                                    "vqbAddMeshBufferIndex(c, 1, 0);"));
    EXPECT_TRUE(holds("vqbGetMeshBufferVertexCount(c, 1) === 3"));
    EXPECT_TRUE(holds("vqbGetMeshBufferIndexValue(c, 1, 0) === 3"));
    EXPECT_TRUE(holds("vqbGetMeshBufferIndexValue(c, 1, 1) === undefined"));

    ASSERT_TRUE(Engine->executeCode("vqbSetMeshBufferIndexValue(c, 1, 0, 65537); vqbSetMeshBufferIndexValue(c, 1, 1, 9);"));
    EXPECT_TRUE(holds("vqbGetMeshBufferIndexValue(c, 1, 0) === 1"));
    EXPECT_TRUE(holds("vqbGetMeshBufferIndexCount(c, 1) === 1"));
    ASSERT_TRUE(Engine->executeCode("vqbSetMeshBufferIndexValue(c, 0, 2, 70000);"));
    EXPECT_EQ(buffer(0)->getIndices()[2], 70000 - 65536);
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(MeshBufferNatives, VertexFieldsCrossForEveryLayoutAndColoursKeepTheFloatCrossing)
{
    ASSERT_TRUE(Engine->executeCode("vqbAddMeshBuffer(c); vqbAddMeshBufferVertex(c, 1, new vector3d(1, 2, 3));"));
    const video::S3DVertex2TCoords& added = static_cast<scene::SMeshBufferLightMap*>(buffer(1))->Vertices[0];
    EXPECT_EQ(added.Pos, core::vector3df(1, 2, 3));
    EXPECT_EQ(added.Normal, core::vector3df(0, 0, 0));
    EXPECT_EQ(added.Color.color, 0u);
    EXPECT_EQ(added.TCoords, core::vector2df(0, 0));
    EXPECT_EQ(added.TCoords2, core::vector2df(0, 0));

    const core::aabbox3df box = buffer(0)->getBoundingBox();
    for (const char* vertex : {"c, 0, 1", "c, 1, 0"}) {
        const std::string v = vertex;
        ASSERT_TRUE(Engine->executeCode(("vqbSetMeshBufferVertexPosition(" + v + ", new vector3d(4, 5, 6));"
                                         "vqbSetMeshBufferVertexTextureCoord(" + v + ", new vector3d(0.25, 0.5, 9));"
                                         "vqbSetMeshBufferVertexNormal(" + v + ", new vector3d(0, 0, -1));"
                                         "vqbSetMeshBufferVertexColor(" + v + ", 0xA0B0C0);").c_str()));
        EXPECT_TRUE(holds("vqbGetMeshBufferVertexPosition(" + v + ").toString() == '(4, 5, 6)'")) << v;
        EXPECT_TRUE(holds("vqbGetMeshBufferVertexTextureCoord(" + v + ").toString() == '(0.25, 0.5, 0)'")) << v;
        EXPECT_TRUE(holds("vqbGetMeshBufferVertexNormal(" + v + ").toString() == '(0, 0, -1)'")) << v;
        EXPECT_TRUE(holds("vqbGetMeshBufferVertexColor(" + v + ") === 0xA0B0C0")) << v;
    }
    EXPECT_EQ(buffer(0)->getPosition(1), core::vector3df(4, 5, 6));
    EXPECT_EQ(buffer(0)->getBoundingBox(), box) << "setting a position does not measure the box";

    // Colours cross as 32-bit floats: opaque ones pass as negative numbers, other alphas lose
    // their low bits, and a word above the signed range arrives as 0x80000000.
    const s32 halfAlpha = static_cast<s32>(0x80123457u);
    const s32 halfAlphaCrossed = static_cast<s32>(static_cast<f32>(halfAlpha));
    ASSERT_NE(halfAlpha, halfAlphaCrossed);
    struct SColorCase
    {
        std::string Written;
        s32 Read;
    };
    const SColorCase colours[] = {
        {"-1", -1},
        {std::to_string(static_cast<s32>(0xFF112233u)), static_cast<s32>(0xFF112233u)},
        {std::to_string(halfAlpha), halfAlphaCrossed},
        {"0xFF112233", static_cast<s32>(0x80000000u)},
    };
    for (const SColorCase& colour : colours) {
        ASSERT_TRUE(Engine->executeCode(("vqbSetMeshBufferVertexColor(c, 0, 2, " + colour.Written + ");").c_str()));
        EXPECT_TRUE(holds("vqbGetMeshBufferVertexColor(c, 0, 2) === " + std::to_string(colour.Read)))
            << colour.Written;
    }

    EXPECT_TRUE(holds("vqbGetMeshBufferVertexPosition(c, 0, 3) === undefined"));
    EXPECT_TRUE(holds("vqbGetMeshBufferVertexColor(c, 0, -1) === undefined"));
    ASSERT_TRUE(Engine->executeCode("vqbSetMeshBufferVertexNormal(c, 2, 0, new vector3d(1, 1, 1));"));
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(MeshBufferNatives, UpdatingTheBoundingBoxMeasuresEveryBufferThenTheMesh)
{
    ASSERT_TRUE(Engine->executeCode("vqbAddMeshBuffer(c);"
                                    "vqbAddMeshBufferVertex(c, 1, new vector3d(-1, 4, 0));"
                                    "vqbSetMeshBufferVertexPosition(c, 0, 0, new vector3d(0, 0, -2));"
                                    "vqbUpdateSceneNodeBoundingBox(c);"));
    EXPECT_EQ(buffer(0)->getBoundingBox(), core::aabbox3df(0, 0, -2, 2, 0, 0));
    EXPECT_EQ(buffer(1)->getBoundingBox(), core::aabbox3df(-1, 4, 0, -1, 4, 0));
    EXPECT_EQ(Mesh->getBoundingBox(), core::aabbox3df(-1, 0, -2, 2, 4, 0));
}

// Script-built buffers may name vertices they do not have; drawing them must not read past
// the vertices.
TEST_F(MeshBufferNatives, BuffersIndexingPastTheirVerticesDrawWithoutHarm)
{
    ASSERT_TRUE(Engine->executeCode("vqbAddMeshBuffer(c);"
                                    "for (var i = 0; i < 3; ++i) vqbAddMeshBufferVertex(c, 1, new vector3d(i, 1, 5));"
                                    "for (var i = 0; i < 3; ++i) vqbAddMeshBufferIndex(c, 1, i);"
                                    "vqbSetMeshBufferIndexValue(c, 0, 1, 65535);"
                                    "vqbSetMeshBufferIndexValue(c, 1, 0, 65537);"));
    EXPECT_TRUE(holds("vqbGetMeshBufferIndexValue(c, 1, 0) === 1"));
    EXPECT_TRUE(holds("vqbGetMeshBufferIndexValue(c, 1, 2) === 5"));
    video::IVideoDriver* driver = Device->getVideoDriver();
    driver->beginScene(true, true, video::SColor(0));
    Manager->drawAll();
    driver->endScene();
    EXPECT_GT(driver->getPrimitiveCountDrawn(), 0u) << "the buffers reached the driver";
}

} // namespace
