// The .x loader: header refusals, text and binary tokens, frames, meshes, materials, skin
// weights, animation keys and the splitting of vertices between material buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/SSkinMeshBuffer.h"
#include "engine/scene/loaders/CXMeshFileLoader.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/xFileBuilders.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;
using namespace xfiletest;
using scene::ISkinnedMesh;
using scenetest::CLogCapture;
using scenetest::expectValidIndices;
using scenetest::indicesOf;

namespace {

class XMeshFileTest : public ::testing::Test
{
protected:
    XMeshFileTest() : Loader(Scene.Manager, Scene.FileSystem) {}

    ~XMeshFileTest() override
    {
        for (scene::IAnimatedMesh* mesh : Loaded)
            mesh->drop();
    }

    scene::CSkinnedMesh* load(const Bytes& bytes)
    {
        scene::IAnimatedMesh* mesh = Scene.loadWith(&Loader, bytes, "model.x");
        if (!mesh)
            return nullptr;
        Loaded.push_back(mesh);
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
        return static_cast<scene::CSkinnedMesh*>(mesh);
    }

    scene::CSkinnedMesh* load(const std::string& text) { return load(bytesOf(text)); }

    SSceneFixture Scene;
    scene::CXMeshFileLoader Loader;
    std::vector<scene::IAnimatedMesh*> Loaded;
};

std::string withHeader(const std::string& body)
{
    return std::string(TextHeader) + body;
}

// Whether the log holds the message directly followed by its line report.
bool hasLineReport(const CLogCapture& log, const std::string& message, u32 line)
{
    for (size_t i = 0; i + 1 < log.Texts.size(); ++i)
        if (log.Texts[i] == message && log.Texts[i + 1] == "Line: " + std::to_string(line))
            return true;
    return false;
}

size_t countOf(const CLogCapture& log, const std::string& text)
{
    return static_cast<size_t>(std::count(log.Texts.begin(), log.Texts.end(), text));
}

// Everything the loader builds, compared field by field.
void expectSameMesh(scene::CSkinnedMesh* a, scene::CSkinnedMesh* b)
{
    ASSERT_EQ(a->getMeshBufferCount(), b->getMeshBufferCount());
    for (u32 i = 0; i < a->getMeshBufferCount(); ++i) {
        const scene::SSkinMeshBuffer* x = a->getSkinBuffers()[i];
        const scene::SSkinMeshBuffer* y = b->getSkinBuffers()[i];
        EXPECT_EQ(indicesOf(x), indicesOf(y));
        EXPECT_TRUE(x->Material == y->Material);
        ASSERT_EQ(x->getVertexCount(), y->getVertexCount());
        for (u32 v = 0; v < x->getVertexCount(); ++v) {
            const video::S3DVertex& p = x->Vertices_Standard[v];
            const video::S3DVertex& q = y->Vertices_Standard[v];
            EXPECT_TRUE(p.Pos == q.Pos && p.Normal == q.Normal && p.TCoords == q.TCoords && p.Color == q.Color)
                << "buffer " << i << " vertex " << v;
        }
    }
    ASSERT_EQ(a->getJointCount(), b->getJointCount());
    for (u32 j = 0; j < a->getJointCount(); ++j) {
        const ISkinnedMesh::SJoint* x = a->getJointList()[j];
        const ISkinnedMesh::SJoint* y = b->getJointList()[j];
        EXPECT_EQ(x->Name, y->Name);
        EXPECT_TRUE(x->LocalMatrix == y->LocalMatrix);
        EXPECT_EQ(x->Children.size(), y->Children.size());
        ASSERT_EQ(x->Weights.size(), y->Weights.size());
        for (u32 w = 0; w < x->Weights.size(); ++w) {
            EXPECT_EQ(x->Weights[w].buffer_id, y->Weights[w].buffer_id);
            EXPECT_EQ(x->Weights[w].vertex_id, y->Weights[w].vertex_id);
            EXPECT_EQ(x->Weights[w].strength, y->Weights[w].strength);
        }
        ASSERT_EQ(x->PositionKeys.size(), y->PositionKeys.size());
        for (u32 k = 0; k < x->PositionKeys.size(); ++k) {
            EXPECT_EQ(x->PositionKeys[k].frame, y->PositionKeys[k].frame);
            EXPECT_TRUE(x->PositionKeys[k].position == y->PositionKeys[k].position);
        }
    }
}

const char* const SingleTriangleMesh = "Mesh {\n3;\n0;0;0;,\n1;0;0;,\n0;1;0;;\n1;\n3;0,1,2;;\n";

TEST_F(XMeshFileTest, HeaderRefusalsAndTheEmptyFile)
{
    struct SCase
    {
        const char* Bytes;
        const char* Message; // null: loads, without buffers
    };
    const SCase cases[] = {
        {"xof 0303txt 0032\n", nullptr},
        {"xof 0303txt", "X File is too small."},
        {"xof 0303txt 00", "X File is too small."},
        {"xyz 0303txt 0032", "Not an x file, wrong header."},
        {"xof 0303tzip0032", "Only uncompressed x files currently supported."},
        {"xof 0303bzip0032", "Only uncompressed x files currently supported."},
        {"xof 0303txt 0016", "Float size not supported."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Bytes);
        CLogCapture log;
        scene::CSkinnedMesh* mesh = load(std::string(c.Bytes));
        if (!c.Message) {
            ASSERT_TRUE(mesh);
            EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
            continue;
        }
        EXPECT_FALSE(mesh);
        ASSERT_EQ(log.Texts.size(), 1u);
        EXPECT_EQ(log.Texts[0], c.Message);
    }
}

TEST_F(XMeshFileTest, ModelSplitsSharedVerticesBetweenMaterialBuffers)
{
    CLogCapture log;
    scene::CSkinnedMesh* mesh = load(std::string(TextModel));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(countOf(log, "X loader: Duplicated vertex, animation might be corrupted."), 1u);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    scene::SSkinMeshBuffer* red = mesh->getSkinBuffers()[0];
    scene::SSkinMeshBuffer* blue = mesh->getSkinBuffers()[1];
    // The quad fans around its first corner; the triangle of material 1 gets copies of the
    // two corners it shares with the quad.
    EXPECT_EQ(indicesOf(red), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(indicesOf(blue), (std::vector<u16>{1, 0, 2}));
    ASSERT_EQ(red->getVertexCount(), 4u);
    ASSERT_EQ(blue->getVertexCount(), 3u);
    EXPECT_EQ(blue->Vertices_Standard[0].Pos, core::vector3df(2, 2, 0));
    EXPECT_EQ(blue->Vertices_Standard[1].Pos, core::vector3df(1, 0, 0));
    EXPECT_EQ(red->Vertices_Standard[3].TCoords, core::vector2df(0, 0));
    EXPECT_EQ(blue->Vertices_Standard[0].TCoords, core::vector2df(1, 0.5f));
    EXPECT_EQ(red->Vertices_Standard[2].Normal, core::vector3df(0, 0, 1));

    EXPECT_EQ(red->Material.DiffuseColor, video::SColor(0xFFFF0000));
    EXPECT_EQ(red->Material.Shininess, 10.0f);
    EXPECT_EQ(red->Material.SpecularColor, video::SColor(0xFFFFFFFF));
    EXPECT_EQ(blue->Material.DiffuseColor, video::SColor(0xFF0000FF));
    // Vertices take their material's colour; a later triangle's material wins.
    EXPECT_EQ(red->Vertices_Standard[0].Color, video::SColor(0xFFFF0000));
    EXPECT_EQ(red->Vertices_Standard[1].Color, video::SColor(0xFF0000FF));

    ISkinnedMesh::SJoint* root = jointNamed(mesh, "Root");
    ISkinnedMesh::SJoint* bone = jointNamed(mesh, "Bone");
    ASSERT_TRUE(root && bone);
    ASSERT_EQ(root->Children.size(), 1u);
    EXPECT_EQ(root->Children[0], bone);
    // A skinned mesh is not attached to its frame.
    EXPECT_EQ(root->AttachedMeshes.size(), 0u);
    ASSERT_EQ(bone->Weights.size(), 2u);
    EXPECT_EQ(bone->Weights[0].buffer_id, 0u);
    EXPECT_EQ(bone->Weights[0].vertex_id, 1u);
    EXPECT_EQ(bone->Weights[1].vertex_id, 2u);
    ASSERT_EQ(bone->PositionKeys.size(), 2u);
    EXPECT_EQ(bone->PositionKeys[1].frame, 10.0f);
    EXPECT_EQ(bone->PositionKeys[1].position, core::vector3df(0, 2, 0));
}

TEST_F(XMeshFileTest, TextAndBinaryTwinsBuildTheSameAnimatedMesh)
{
    scene::CSkinnedMesh* text = load(std::string(TextModel));
    scene::CSkinnedMesh* binary = load(binaryModel());
    scene::CSkinnedMesh* doubles = load(binaryModel("0064"));
    ASSERT_TRUE(text && binary && doubles);
    expectSameMesh(text, binary);
    expectSameMesh(text, doubles);

    // The joint key lifts the weighted corner (1,0,0) by 2 at frame 10, and the unweighted
    // corner stays.
    for (scene::CSkinnedMesh* mesh : {text, binary}) {
        const scene::SSkinMeshBuffer* red = mesh->getSkinBuffers()[0];
        mesh->getMesh(10);
        EXPECT_EQ(red->Vertices_Standard[1].Pos, core::vector3df(1, 2, 0));
        EXPECT_EQ(red->Vertices_Standard[0].Pos, core::vector3df(0, 0, 0));
        mesh->getMesh(5);
        EXPECT_EQ(red->Vertices_Standard[1].Pos, core::vector3df(1, 1, 0));
    }
}

TEST_F(XMeshFileTest, TheSceneManagerHandsItDotXFiles)
{
    scene::IAnimatedMesh* mesh = Scene.load(bytesOf(TextModel), "model.x");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
    EXPECT_FALSE(Loader.acceptsFileName("model.X"));
    EXPECT_FALSE(Loader.acceptsFileName("x"));
    EXPECT_TRUE(Loader.acceptsFileName("a.x"));
}

TEST_F(XMeshFileTest, TextTokens)
{
    // "12;" is a number and a delimiter, comments may stand between numbers, and a brace
    // right after a name still opens the object.
    const std::string text = "# comment\nMaterial Red {1;0;0;1;;1;0;0;0;;0;0;0;;}\nMesh{\n3;// count\n"
                             "0;0;0;,1;0;0;,\n# between\n0;1;0;;\n1;3;0,1,2;;\nMeshMaterialList{1;1;0;;{Red}}\n}\n";
    scene::CSkinnedMesh* mesh = load(withHeader(text));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(indicesOf(mesh->getMeshBuffer(0u)), (std::vector<u16>{0, 1, 2}));
    EXPECT_EQ(mesh->getSkinBuffers()[0]->Material.DiffuseColor, video::SColor(0xFFFF0000));

    // A comma is a token of its own.
    CLogCapture log;
    ASSERT_TRUE(load(withHeader("Frame a,b {}\n}\n")));
    EXPECT_TRUE(hasLineReport(log, "No opening brace in Frame found in x file", 2));
}

TEST_F(XMeshFileTest, SyntaxFailuresLogTheirLineReportAndKeepWhatWasRead)
{
    struct SCase
    {
        std::string Body;
        const char* Message;
        u32 Line;
    };
    const std::string triangle = SingleTriangleMesh;
    // Only tokens count lines: numbers are found by skipping, which does not.
    const SCase cases[] = {
        {"Mesh {\n3;\n0;0;0;,\n1;0;0;,\n0;1;0;;\n1;\n2;0,1;;\n}\n", "Invalid face count (<3) found in Mesh x file reader.", 2},
        {"Mesh {\n4;\n0;0;0;,1;0;0;,1;1;0;,0;1;0;;\n1;\n4;0,1,2,3;;\nMeshNormals {\n1;\n0;0;1;;\n1;\n3;0,0,0;;\n}\n}\n",
         "Not matching normal and face index count found in x file", 3},
        {triangle + "MeshMaterialList {\n1;1;0;;\nMaterial {\n1;1;1;1;;\n0;\n0;0;0;;\n0;0;0;;\n"
                    "TextureFilename {\n\"a.png\" ;\n}\n}\n}\n}\n",
         "Unknown syntax while reading texture filename string in x file", 6},
        {triangle + "MeshVertexColors {\n1;\n3;1;1;1;1;;;\n}\n}\n",
         "index value in parseDataObjectMeshVertexColors out of bounds", 3},
        {"AnimationSet {\nAnimation {\nAnimationKey {\n5;\n0;;\n}\n}\n}\n",
         "Unknown key type found in Animation Key in x file", 4},
        {"AnimationSet {\nAnimation {\nAnimationKey {\n0;\n1;\n0;3;1,0,0;;;\n}\n}\n}\n",
         "Expected 4 numbers in animation key in x file", 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Message);
        CLogCapture log;
        scene::CSkinnedMesh* mesh = load(withHeader(c.Body + "Frame Later {}\n"));
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(hasLineReport(log, c.Message, c.Line)) << ::testing::PrintToString(log.Texts);
        // Parsing stopped at the failure.
        EXPECT_LT(mesh->findJointIndex("Later"), 0);
    }
}

TEST_F(XMeshFileTest, AnimationKeys)
{
    const std::string frames = "Frame Bone {}\n";
    const std::string rotation = "AnimationSet {\nAnimation {\n{Bone}\nAnimationKey {\n0;\n1;\n5;4;1,0,0,0;;;\n}\n}\n}\n";
    const std::string matrix = "AnimationSet {\nAnimation {\n{Bone}\nAnimationKey {\n4;\n1;\n"
                               "7;16;0,1,0,0,-1,0,0,0,0,0,1,0,3,4,5,1;;;\n}\n}\n}\n";
    scene::CSkinnedMesh* mesh = load(withHeader(frames + rotation + matrix));
    ASSERT_TRUE(mesh);
    ISkinnedMesh::SJoint* bone = jointNamed(mesh, "Bone");
    ASSERT_TRUE(bone);
    // Two sets append to one joint (the mesh then adds a copy of the first key at frame 0).
    // The file's w, x, y, z = 1, 0, 0, 0 is stored negated.
    ASSERT_EQ(bone->RotationKeys.size(), 3u);
    const core::quaternion& q = bone->RotationKeys[1].rotation;
    EXPECT_EQ(bone->RotationKeys[1].frame, 5.0f);
    EXPECT_TRUE(q.X == 0 && q.Y == 0 && q.Z == 0);
    EXPECT_TRUE(std::signbit(q.X) && std::signbit(q.Y) && std::signbit(q.Z));
    EXPECT_EQ(q.W, -1.0f);
    // A matrix key gives a rotation key and a position key, and no scale key.
    EXPECT_EQ(bone->RotationKeys[2].frame, 7.0f);
    ASSERT_EQ(bone->PositionKeys.size(), 2u);
    EXPECT_EQ(bone->PositionKeys[1].frame, 7.0f);
    EXPECT_EQ(bone->PositionKeys[1].position, core::vector3df(3, 4, 5));
    EXPECT_EQ(bone->ScaleKeys.size(), 0u);

    CLogCapture log;
    mesh = load(withHeader("AnimationSet {\nAnimation {\nAnimationKey {\n2;\n1;\n0;3;1,2,3;;;\n}\n}\n}\nFrame Later {}\n"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(countOf(log, "joint name was never given"), 1u);
    EXPECT_GE(mesh->findJointIndex("Later"), 0);
    EXPECT_EQ(mesh->getJointCount(), 1u);
}

TEST_F(XMeshFileTest, WeightsOutOfRangeOrWithoutTrianglesAreDefused)
{
    const std::string weights = "SkinWeights {\n\"Bone\";\n2;\n0,\n9;\n0.5,\n0.75;\n"
                                "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;\n}\n}\n";
    CLogCapture log;
    scene::CSkinnedMesh* mesh = load(withHeader(std::string(SingleTriangleMesh) + weights));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(countOf(log, "X loader: Weight id out of range"), 1u);
    // The out-of-range weight went to vertex 0 with strength 0, which the mesh then drops;
    // the other weight is the only one on its vertex.
    ISkinnedMesh::SJoint* bone = jointNamed(mesh, "Bone");
    ASSERT_TRUE(bone);
    ASSERT_EQ(bone->Weights.size(), 1u);
    EXPECT_EQ(bone->Weights[0].vertex_id, 0u);
    EXPECT_EQ(bone->Weights[0].strength, 1.0f);

    // A mesh without triangles has no buffer vertex to weigh: its weights are dropped
    // rather than moved onto the first buffer's first vertex.
    mesh = load(withHeader(std::string(SingleTriangleMesh) + "}\nMesh {\n1;\n0;0;0;;\n0;;\n" + weights));
    ASSERT_TRUE(mesh);
    bone = jointNamed(mesh, "Bone");
    ASSERT_TRUE(bone);
    EXPECT_EQ(bone->Weights.size(), 0u);
}

TEST_F(XMeshFileTest, FramesOfOneNameShareAJointWithoutClosingALoop)
{
    scene::CSkinnedMesh* mesh =
        load(withHeader("Frame P {\nFrame A {}\nFrame A {}\n}\nFrame A {\nFrame B {\nFrame A {}\n}\n}\n"));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getJointCount(), 3u);
    ISkinnedMesh::SJoint* p = jointNamed(mesh, "P");
    ISkinnedMesh::SJoint* b = jointNamed(mesh, "B");
    EXPECT_EQ(p->Children.size(), 2u);
    EXPECT_EQ(b->Children.size(), 0u);

    // Frames of a rigid mesh carry its buffers.
    mesh = load(withHeader("Frame F {\n" + std::string(SingleTriangleMesh) + "}\n}\n"));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(jointNamed(mesh, "F")->AttachedMeshes.size(), 1u);
}

TEST_F(XMeshFileTest, HostileCountsAndIndicesStayInBounds)
{
    // A face naming a missing vertex is left out; the other face stays.
    scene::CSkinnedMesh* mesh = load(withHeader("Mesh {\n3;\n0;0;0;,1;0;0;,0;1;0;;\n2;\n3;0,1,7;,\n3;0,1,2;;\n}\n"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(indicesOf(mesh->getMeshBuffer(0u)), (std::vector<u16>{0, 1, 2}));

    // Counts beyond what the file holds are refused.
    EXPECT_TRUE(load(withHeader("Mesh {\n2000000000;\n0;0;0;;\n")));
    CBinaryXWriter x;
    x.object("Mesh").code(6);
    scenetest::put32(x.Out, 0x40000000);
    scenetest::put32(x.Out, 3);
    mesh = load(x.Out);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 0u);

    // Deep frame nesting stops the parse instead of the stack.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "Frame {\n";
    EXPECT_TRUE(load(withHeader(deep)));
}

TEST_F(XMeshFileTest, ABufferNeverPassesSixteenBitIndices)
{
    // 65536 vertices of one material: the buffer is refused rather than wrapped.
    const u32 count = 65536;
    std::string text = "Mesh {\n" + std::to_string(count) + ";\n";
    for (u32 i = 0; i < count; ++i)
        text += "0;0;0;,";
    text.back() = ';';
    text += ";\n" + std::to_string(count / 2) + ";\n";
    for (u32 i = 0; i + 1 < count; i += 2)
        text += "3;" + std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 1) + ";,";
    text.back() = ';';
    text += ";\n}\n";
    scene::CSkinnedMesh* mesh = load(withHeader(text));
    ASSERT_TRUE(mesh);
    expectValidIndices(mesh);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getVertexCount(), 0u);
    EXPECT_EQ(mesh->getMeshBuffer(0u)->getIndexCount(), 0u);
}

} // namespace
