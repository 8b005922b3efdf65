// Embedded skinned meshes: hand-made bytes with buffers, joints, keys, weights and a named
// animation, a round trip, and the limits on hostile counts and ids.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/SSkinMeshBuffer.h"
#include "player/document/EDocumentChunk.h"
#include "tests/player/document/documentTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

typedef scene::ISkinnedMesh::SJoint SJoint;

ByteBuilder matrixBytes(f32 translationX)
{
    ByteBuilder bytes;
    for (u32 i = 0; i < 16; ++i)
        bytes.f32le(i % 5 == 0 ? 1.f : (i == 12 ? translationX : 0.f));
    return bytes;
}

// A joint chunk's content with one key of each kind and the given weights.
ByteBuilder jointContent(const std::string& name, s32 parent, std::initializer_list<std::pair<u16, u32>> weights)
{
    ByteBuilder joint;
    joint.str(name).bytes(matrixBytes(2).Data).bytes(matrixBytes(-2).Data).s32le(parent);
    joint.s32le(1).s32le(0);
    joint.s32le(1).f32le(0).f32le(1).f32le(2).f32le(3);
    joint.s32le(1).f32le(5).f32le(1).f32le(1).f32le(1);
    joint.s32le(1).f32le(10).f32le(1).f32le(0).f32le(0).f32le(0);
    joint.s32le(static_cast<s32>(weights.size()));
    for (const auto& weight : weights)
        joint.u16le(weight.first).s32le(static_cast<s32>(weight.second)).f32le(0.5f);
    return joint;
}

// One buffer of three standard vertices and one triangle.
ByteBuilder bufferChunk()
{
    ByteBuilder vertices;
    for (int i = 0; i < 3; ++i) {
        video::S3DVertex vertex(static_cast<f32>(i), 0, 0, 0, 1, 0, video::SColor(0xFFFFFFFF), 0, 0);
        Bytes raw(sizeof(vertex));
        std::memcpy(raw.data(), &vertex, sizeof(vertex));
        vertices.bytes(raw);
    }
    ByteBuilder content;
    content.f32le(0).f32le(0).f32le(0).f32le(2).f32le(0).f32le(0);
    content.chunk(EDC_INDICES, ByteBuilder().u16le(0).u16le(1).u16le(2));
    content.chunk(EDC_VERTICES_STANDARD, vertices);
    return ByteBuilder().chunk(EDC_MESH_BUFFER, content);
}

// Reads the skinned mesh that fills bytes; the caller drops it.
scene::CSkinnedMesh* readSkinned(const Bytes& bytes)
{
    CQueltDeserializer* reader = readerOver(bytes);
    scene::CSkinnedMesh* mesh = reader->readSkinnedMesh(static_cast<s32>(bytes.size()));
    EXPECT_EQ(positionOf(reader), static_cast<s32>(bytes.size()));
    reader->drop();
    return mesh;
}

} // namespace

TEST(DocumentSkinnedMesh, HandMadeBytesGiveBuffersJointsKeysWeightsAndAnimations)
{
    ByteBuilder bytes;
    bytes.s32le(0).f32le(25.f);
    bytes.bytes(bufferChunk().Data);
    bytes.chunk(EDC_SKIN_JOINT, jointContent("hip", -1, {{0, 2}}));
    bytes.chunk(EDC_SKIN_JOINT, jointContent("knee", 0, {{0, 1}, {0, 1}}));
    bytes.chunk(EDC_SKIN_ANIMATION, ByteBuilder().str("walk").f32le(1).f32le(20).f32le(12));
    bytes.chunk(EDC_CLOSING_VALUE, ByteBuilder().s32le(0));
    scene::CSkinnedMesh* mesh = readSkinned(bytes.Data);

    EXPECT_EQ(mesh->getAnimationSpeed(), 25.f);
    ASSERT_EQ(mesh->getSkinBuffers().size(), 1u);
    const scene::SSkinMeshBuffer* buffer = mesh->getSkinBuffers()[0];
    EXPECT_EQ(buffer->getVertexType(), video::EVT_STANDARD);
    EXPECT_EQ(buffer->getVertexCount(), 3u);
    EXPECT_EQ(buffer->getIndexCount(), 3u);

    ASSERT_EQ(mesh->getJointCount(), 2u);
    const SJoint* hip = mesh->getJointList()[0];
    const SJoint* knee = mesh->getJointList()[1];
    EXPECT_EQ(hip->Name, "hip");
    ASSERT_EQ(hip->Children.size(), 1u);
    EXPECT_EQ(hip->Children[0], knee);
    EXPECT_EQ(hip->LocalMatrix[12], 2.f);
    EXPECT_EQ(hip->GlobalInverseMatrix[12], -2.f);
    ASSERT_EQ(hip->AttachedMeshes.size(), 1u);
    // The set-up pads every key list to frames 0 and 10, the last key frame.
    ASSERT_EQ(hip->PositionKeys.size(), 2u);
    EXPECT_EQ(hip->PositionKeys[0].position, core::vector3df(1, 2, 3));
    ASSERT_EQ(hip->ScaleKeys.size(), 3u);
    EXPECT_EQ(hip->ScaleKeys[1].frame, 5.f);
    ASSERT_EQ(hip->RotationKeys.size(), 2u);
    EXPECT_EQ(hip->RotationKeys[1].frame, 10.f);
    EXPECT_EQ(hip->RotationKeys[1].rotation, core::quaternion(0, 0, 0, 1)) << "stored W, X, Y, Z";
    ASSERT_EQ(hip->Weights.size(), 1u);
    EXPECT_EQ(hip->Weights[0].vertex_id, 2u);
    EXPECT_EQ(knee->Weights.size(), 2u);

    ASSERT_EQ(mesh->getNamedAnimationCount(), 1u);
    const scene::ISkinnedMesh::SNamedAnimationRange* walk = mesh->getNamedAnimation(0);
    EXPECT_EQ(walk->Name, "walk");
    EXPECT_EQ(walk->Begin, 1.f);
    EXPECT_EQ(walk->End, 20.f);
    EXPECT_EQ(walk->FramesPerSecond, 12.f);
    mesh->drop();
}

TEST(DocumentSkinnedMesh, ParentsReadLaterOrMissingGiveRootJoints)
{
    ByteBuilder bytes;
    bytes.s32le(0).f32le(25.f);
    bytes.chunk(EDC_SKIN_JOINT, jointContent("a", -1, {}));
    bytes.chunk(EDC_SKIN_JOINT, jointContent("b", 1, {}));
    bytes.chunk(EDC_SKIN_JOINT, jointContent("c", 5, {}));
    scene::CSkinnedMesh* mesh = readSkinned(bytes.Data);
    ASSERT_EQ(mesh->getJointCount(), 3u);
    for (const SJoint* joint : {mesh->getJointList()[0], mesh->getJointList()[1]})
        EXPECT_TRUE(joint->Children.empty()) << joint->Name.c_str();
    mesh->drop();
}

TEST(DocumentSkinnedMesh, WeightsAndAttachmentsOfMissingBuffersOrVerticesAreDropped)
{
    ByteBuilder joint;
    joint.str("j").bytes(matrixBytes(0).Data).bytes(matrixBytes(0).Data).s32le(-1);
    joint.s32le(3).s32le(0).s32le(1).s32le(-1);
    joint.s32le(0).s32le(0).s32le(0);
    joint.s32le(4);
    joint.u16le(0).s32le(2).f32le(1).u16le(0).s32le(3).f32le(1).u16le(1).s32le(0).f32le(1).u16le(0).s32le(-1).f32le(1);
    ByteBuilder bytes;
    bytes.s32le(0).f32le(25.f).bytes(bufferChunk().Data).chunk(EDC_SKIN_JOINT, joint);
    scene::CSkinnedMesh* mesh = readSkinned(bytes.Data);
    ASSERT_EQ(mesh->getJointCount(), 1u);
    const SJoint* only = mesh->getJointList()[0];
    EXPECT_EQ(only->AttachedMeshes.size(), 1u);
    ASSERT_EQ(only->Weights.size(), 1u);
    EXPECT_EQ(only->Weights[0].vertex_id, 2u);
    mesh->drop();
}

TEST(DocumentSkinnedMesh, OversizedCountsAndCutFilesStayInsideTheBytes)
{
    ByteBuilder joint;
    joint.str("j").bytes(matrixBytes(0).Data).bytes(matrixBytes(0).Data).s32le(-1);
    joint.s32le(0).s32le(1000000000).f32le(0).f32le(1).f32le(2).f32le(3).s32le(0);
    ByteBuilder bytes;
    bytes.s32le(0).f32le(25.f).bytes(bufferChunk().Data).chunk(EDC_SKIN_JOINT, joint);
    scene::CSkinnedMesh* mesh = readSkinned(bytes.Data);
    ASSERT_EQ(mesh->getJointCount(), 1u);
    EXPECT_EQ(mesh->getJointList()[0]->PositionKeys.size(), 1u) << "as many keys as the chunk holds";
    mesh->drop();

    const Bytes whole = bytes.Data;
    for (size_t length = 0; length < whole.size(); ++length) {
        CQueltDeserializer* reader = readerOver(Bytes(whole.begin(), whole.begin() + length));
        reader->readSkinnedMesh(static_cast<s32>(whole.size()))->drop();
        reader->drop();
    }
}

TEST(DocumentSkinnedMesh, WrittenBuffersAndJointsReadBack)
{
    scene::CSkinnedMesh* original = new scene::CSkinnedMesh;
    scene::SSkinMeshBuffer* buffer = original->createSkinBuffer();
    buffer->VertexType = video::EVT_TANGENTS;
    for (int i = 0; i < 4; ++i) {
        video::S3DVertexTangents vertex;
        vertex.Pos.set(static_cast<f32>(i), 1, 0);
        vertex.Tangent.set(1, 0, 0);
        vertex.Color = video::SColor(0xFF000000u + static_cast<u32>(i));
        buffer->Vertices_Tangents.push_back(vertex);
    }
    for (u16 index : {0, 1, 2, 2, 3, 0})
        buffer->Indices.push_back(index);
    buffer->Material.MaterialType = 3;
    SJoint* root = original->createJoint();
    root->Name = "root";
    SJoint* arm = original->createJoint(root);
    arm->Name = "arm";
    arm->LocalMatrix[13] = 4.f;
    scene::ISkinnedMesh::SWeight* weight = original->createWeight(arm);
    weight->vertex_id = 3;
    weight->strength = 1.f;

    // The editor's layout of an embedded skinned mesh, written with the writer's primitives.
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.writeS32(0);
        w.writeF32(30.f);
        w.openChunk(EDC_MESH_BUFFER);
        w.writeMeshBuffer(buffer, true);
        w.closeChunk(EDC_MESH_BUFFER);
        const SJoint* joints[] = {root, arm};
        for (s32 j = 0; j < 2; ++j) {
            w.openChunk(EDC_SKIN_JOINT);
            w.writeStringc(joints[j]->Name);
            w.writeBytes(joints[j]->LocalMatrix.pointer(), 64);
            w.writeBytes(joints[j]->GlobalInverseMatrix.pointer(), 64);
            w.writeS32(j - 1);
            for (int empty = 0; empty < 4; ++empty)
                w.writeS32(0);
            w.writeS32(static_cast<s32>(joints[j]->Weights.size()));
            for (u32 i = 0; i < joints[j]->Weights.size(); ++i) {
                w.writeU16(joints[j]->Weights[i].buffer_id);
                w.writeS32(static_cast<s32>(joints[j]->Weights[i].vertex_id));
                w.writeF32(joints[j]->Weights[i].strength);
            }
            w.closeChunk(EDC_SKIN_JOINT);
        }
    });
    scene::CSkinnedMesh* read = readSkinned(bytes);

    EXPECT_EQ(read->getAnimationSpeed(), 30.f);
    ASSERT_EQ(read->getSkinBuffers().size(), 1u);
    const scene::SSkinMeshBuffer* copy = read->getSkinBuffers()[0];
    EXPECT_EQ(copy->getVertexType(), video::EVT_TANGENTS);
    ASSERT_EQ(copy->getVertexCount(), 4u);
    EXPECT_EQ(std::memcmp(copy->getVertices(), buffer->getVertices(), 4 * sizeof(video::S3DVertexTangents)), 0);
    EXPECT_EQ(copy->getIndexCount(), 6u);
    EXPECT_EQ(copy->Material.MaterialType, 3u);
    ASSERT_EQ(read->getJointCount(), 2u);
    const SJoint* readArm = read->getJointList()[1];
    EXPECT_EQ(readArm->Name, "arm");
    EXPECT_EQ(readArm->LocalMatrix[13], 4.f);
    ASSERT_EQ(read->getJointList()[0]->Children.size(), 1u);
    ASSERT_EQ(readArm->Weights.size(), 1u);
    EXPECT_EQ(readArm->Weights[0].vertex_id, 3u);
    read->drop();
    original->drop();
}
