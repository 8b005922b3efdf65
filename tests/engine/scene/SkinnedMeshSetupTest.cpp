// Skinned mesh set-up: key cleaning, root joints, weight checks and normalisation, bind
// poses, named animations, linking, copying and the debug dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/engine/scene/sceneTestHelpers.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"

using namespace tarn;
using namespace scenetest;
using scene::CSkinnedMesh;
using scene::ISkinnedMesh;

namespace {

TEST(SkinnedMeshSetup, JointsWithoutKeysOrWeightsStayStill)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    ISkinnedMesh::SJoint* root = mesh->createJoint();
    mesh->createJoint(root)->Name = "child";
    mesh->finishSetup();
    EXPECT_TRUE(mesh->hasNoAnimation());
    EXPECT_EQ(mesh->getFrameCount(), 0u);
    EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
    EXPECT_EQ(mesh->findJointIndex("child"), 1);
    EXPECT_EQ(mesh->findJointIndex("Child"), -1);
    EXPECT_EQ(mesh->findJointIndex(nullptr), -1);
    EXPECT_EQ(mesh->getJointName(2), nullptr);
    EXPECT_EQ(mesh->getMeshBuffer(0u), nullptr);
    // No buffers: the box is the origin.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
    mesh->drop();
}

TEST(SkinnedMeshSetup, WeightsWithoutKeysAnimateAtFrameZero)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    addSkinBuffer(mesh, {core::vector3df(1, 2, 3)});
    addWeight(mesh, mesh->createJoint(), 0, 0, 1.0f);
    mesh->finishSetup();
    EXPECT_FALSE(mesh->hasNoAnimation());
    EXPECT_EQ(mesh->getLastKeyFrame(), 0.0f);
    mesh->drop();
}

TEST(SkinnedMeshSetup, KeyListsAreCleaned)
{
    const core::vector3df a(1, 0, 0), b(2, 0, 0);
    CSkinnedMesh* mesh = new CSkinnedMesh;
    ISkinnedMesh::SJoint* joint = mesh->createJoint();
    addPositionKey(mesh, joint, 5, a);
    addPositionKey(mesh, joint, 10, a);
    addPositionKey(mesh, joint, 10, b);
    // Three equal scale keys lose the middle one; the list then ends at the last frame.
    for (f32 frame : {0.0f, 2.0f, 4.0f}) {
        ISkinnedMesh::SScaleKey* key = mesh->createScaleKey(joint);
        key->frame = frame;
        key->scale = core::vector3df(1, 1, 1);
    }
    mesh->finishSetup();

    ASSERT_EQ(joint->PositionKeys.size(), 3u);
    const f32 frames[] = {0, 5, 10};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(joint->PositionKeys[i].frame, frames[i]);
        EXPECT_EQ(joint->PositionKeys[i].position, a);
    }
    ASSERT_EQ(joint->ScaleKeys.size(), 3u);
    EXPECT_EQ(joint->ScaleKeys[1].frame, 4.0f);
    EXPECT_EQ(joint->ScaleKeys[2].frame, 10.0f);
    EXPECT_EQ(mesh->getFrameCount(), 10u);
    mesh->drop();
}

TEST(SkinnedMeshSetup, FrameCountIsTheFloorOfTheLastKey)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    addPositionKey(mesh, mesh->createJoint(), 9.75f, core::vector3df(1, 0, 0));
    mesh->finishSetup();
    EXPECT_EQ(mesh->getFrameCount(), 9u);
    mesh->drop();
}

TEST(SkinnedMeshSetup, WeightsAreNormalisedPerVertex)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    addSkinBuffer(mesh, {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(2, 0, 0)});
    ISkinnedMesh::SJoint* first = mesh->createJoint();
    ISkinnedMesh::SJoint* second = mesh->createJoint();
    addWeight(mesh, first, 0, 2, 0.0f);
    addWeight(mesh, first, 0, 0, 0.5f);
    addWeight(mesh, first, 0, 2, -1.0f);
    addWeight(mesh, second, 0, 0, 1.5f);
    addWeight(mesh, first, 0, 1, 0.25f);
    addWeight(mesh, second, 0, 1, 0.75f);
    addWeight(mesh, first, 0, 2, 0.0f);
    mesh->finishSetup();

    ASSERT_EQ(first->Weights.size(), 2u) << "weights of strength 0 or less are removed, the others keep their order";
    EXPECT_EQ(first->Weights[0].vertex_id, 0u);
    EXPECT_EQ(first->Weights[1].vertex_id, 1u);
    EXPECT_FLOAT_EQ(first->Weights[0].strength, 0.25f);
    EXPECT_FLOAT_EQ(second->Weights[0].strength, 0.75f);
    EXPECT_EQ(first->Weights[1].strength, 0.25f);
    EXPECT_EQ(second->Weights[1].strength, 0.75f);
    EXPECT_EQ(first->Weights[1].StaticPos, core::vector3df(1, 0, 0));
    EXPECT_EQ(first->Weights[1].StaticNormal, core::vector3df(0, 1, 0));
    mesh->drop();
}

TEST(SkinnedMeshSetup, WeightsNamingMissingVerticesAreRedirectedOrDropped)
{
    struct Case
    {
        const char* name;
        bool withVertex;
        u16 bufferId;
        u32 vertexId;
        const char* warning;
        u32 weightsLeft;
    };
    const Case cases[] = {
        {"buffer id", true, 3, 0, "Skinned Mesh: Weight buffer id too large", 2},
        {"vertex id", true, 0, 7, "Skinned Mesh: Weight vertex id too large", 2},
        {"no vertex to redirect to", false, 0, 7, "Skinned Mesh: Weight vertex id too large", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogCapture log;
        CSkinnedMesh* mesh = new CSkinnedMesh;
        if (c.withVertex)
            addSkinBuffer(mesh, {core::vector3df(4, 5, 6)});
        else
            addSkinBuffer(mesh, {});
        ISkinnedMesh::SJoint* joint = mesh->createJoint();
        if (c.withVertex)
            addWeight(mesh, joint, 0, 0, 1.0f);
        addWeight(mesh, joint, c.bufferId, c.vertexId, 1.0f);
        mesh->finishSetup();
        ASSERT_EQ(joint->Weights.size(), c.weightsLeft);
        if (c.weightsLeft) {
            EXPECT_EQ(joint->Weights[1].buffer_id, 0);
            EXPECT_EQ(joint->Weights[1].vertex_id, 0u);
            EXPECT_EQ(joint->Weights[1].StaticPos, core::vector3df(4, 5, 6));
            // The two weights on vertex 0 now share it.
            EXPECT_FLOAT_EQ(joint->Weights[1].strength, 0.5f);
        }
        ASSERT_EQ(log.Texts.size(), 1u);
        EXPECT_EQ(log.Texts[0], c.warning);
        EXPECT_EQ(log.Levels[0], LOG_WARNING);
        mesh->applySkinning();
        mesh->drop();
    }
}

TEST(SkinnedMeshSetup, BindPosesAndRootJoints)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    ISkinnedMesh::SJoint* root = mesh->createJoint();
    root->LocalMatrix.setTranslation(core::vector3df(1, 0, 0));
    ISkinnedMesh::SJoint* child = mesh->createJoint(root);
    child->LocalMatrix.setTranslation(core::vector3df(0, 2, 0));
    ISkinnedMesh::SJoint* preset = mesh->createJoint(child);
    preset->GlobalInverseMatrix.setTranslation(core::vector3df(7, 7, 7));
    mesh->finishSetup();

    EXPECT_EQ(child->GlobalMatrix.getTranslation(), core::vector3df(1, 2, 0));
    EXPECT_EQ(child->GlobalInverseMatrix.getTranslation(), core::vector3df(-1, -2, 0));
    EXPECT_EQ(preset->GlobalInverseMatrix.getTranslation(), core::vector3df(7, 7, 7));
    EXPECT_EQ(child->AnimationSource, child);

    // A second set-up keeps only the root joints in the joint list.
    mesh->finishSetup();
    EXPECT_EQ(mesh->getJointCount(), 1u);
    mesh->drop();
}

TEST(SkinnedMeshSetup, BoxIsTheTransformedBufferBoxes)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    addSkinBuffer(mesh, {core::vector3df(5, 5, 5), core::vector3df(6, 6, 6)});
    scene::SSkinMeshBuffer* attached = addSkinBuffer(mesh, {core::vector3df(0, 0, 0)});
    ISkinnedMesh::SJoint* joint = mesh->createJoint();
    joint->LocalMatrix.setTranslation(core::vector3df(0, 10, 0));
    joint->AttachedMeshes.push_back(1);
    mesh->finishSetup();
    EXPECT_EQ(attached->Transformation.getTranslation(), core::vector3df(0, 10, 0));
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 5, 0));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(6, 10, 6));
    mesh->drop();
}

TEST(SkinnedMeshSetup, NamedAnimations)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    ISkinnedMesh::SNamedAnimationRange* walk = mesh->addNamedAnimation("Walk", 0, 10);
    EXPECT_EQ(walk->FramesPerSecond, 0.0f);
    mesh->addNamedAnimation("Walk", 20, 30);
    mesh->addNamedAnimation("", 1, 2);

    EXPECT_EQ(mesh->findNamedAnimation("Walk", false)->Begin, 0.0f) << "the first of two equal names";
    EXPECT_EQ(mesh->findNamedAnimation("wALK", true)->Begin, 0.0f);
    EXPECT_EQ(mesh->findNamedAnimation("wALK", false), nullptr);
    EXPECT_EQ(mesh->findNamedAnimation("Walks", true), nullptr);
    EXPECT_EQ(mesh->findNamedAnimation(nullptr, false), nullptr);
    EXPECT_EQ(mesh->findNamedAnimation(nullptr, true)->Begin, 1.0f);

    mesh->removeNamedAnimation(0);
    mesh->removeNamedAnimation(7);
    mesh->removeNamedAnimation(-1);
    ASSERT_EQ(mesh->getNamedAnimationCount(), 2u);
    EXPECT_EQ(mesh->getNamedAnimation(0)->Begin, 20.0f);
    EXPECT_EQ(mesh->getNamedAnimation(-1), nullptr);
    EXPECT_EQ(mesh->getNamedAnimation(2), nullptr);
    mesh->drop();
}

CSkinnedMesh* twoJointMesh(const char* first, const char* second)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    ISkinnedMesh::SJoint* root = mesh->createJoint();
    root->Name = first;
    mesh->createJoint(root)->Name = second;
    return mesh;
}

TEST(SkinnedMeshSetup, LinkAnimationSourceByName)
{
    CSkinnedMesh* target = twoJointMesh("hip", "knee");
    CSkinnedMesh* source = twoJointMesh("hip", "elbow");
    addPositionKey(source, source->getJointList()[0], 12, core::vector3df(1, 0, 0));
    target->finishSetup();
    source->finishSetup();

    EXPECT_FALSE(target->linkAnimationSource(source));
    EXPECT_EQ(target->getJointList()[0]->AnimationSource, source->getJointList()[0]);
    EXPECT_EQ(target->getJointList()[1]->AnimationSource, nullptr);
    EXPECT_FALSE(target->hasNoAnimation());
    EXPECT_EQ(target->getFrameCount(), 12u);
    target->drop();
    source->drop();
}

TEST(SkinnedMeshSetup, CopyFromMakesAReadyCopyAndKeepsOwnSpeedAndRanges)
{
    CSkinnedMesh* source = twoJointMesh("hip", "knee");
    addSkinBuffer(source, {core::vector3df(1, 0, 0)}, {0, 0, 0});
    addWeight(source, source->getJointList()[1], 0, 0, 1.0f);
    addPositionKey(source, source->getJointList()[1], 4, core::vector3df(0, 3, 0));
    source->addNamedAnimation("source", 0, 1);
    source->setAnimationSpeed(60);
    source->finishSetup();

    CSkinnedMesh* copy = new CSkinnedMesh;
    copy->addNamedAnimation("own", 0, 1);
    copy->setAnimationSpeed(5);
    copy->copyFrom(source);

    ASSERT_EQ(copy->getJointCount(), 2u);
    ISkinnedMesh::SJoint* hip = copy->getJointList()[0];
    ISkinnedMesh::SJoint* knee = copy->getJointList()[1];
    EXPECT_NE(hip, source->getJointList()[0]);
    ASSERT_EQ(hip->Children.size(), 1u);
    EXPECT_EQ(hip->Children[0], knee);
    EXPECT_EQ(knee->AnimationSource, knee);
    EXPECT_EQ(copy->getAnimationSpeed(), 5.0f);
    ASSERT_EQ(copy->getNamedAnimationCount(), 1u);
    EXPECT_EQ(copy->getNamedAnimation(0)->Name, "own");
    EXPECT_EQ(copy->getFrameCount(), 4u);

    // The copy skins its own buffer.
    copy->getMesh(4);
    EXPECT_EQ(copy->getSkinBuffers()[0]->getPosition(0), core::vector3df(1, 3, 0));
    EXPECT_EQ(source->getSkinBuffers()[0]->getPosition(0), core::vector3df(1, 0, 0));
    copy->drop();
    source->drop();
}

TEST(SkinnedMeshSetup, CopyFromThrowsOnAChildOutsideTheJointList)
{
    CSkinnedMesh* source = twoJointMesh("hip", "knee");
    source->finishSetup();
    source->finishSetup(); // leaves only "hip" in the joint list
    CSkinnedMesh* copy = new CSkinnedMesh;
    try {
        copy->copyFrom(source);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Item not found");
    }
    copy->drop();
    source->drop();
}

std::string readFile(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SkinnedMeshSetup, DebugDumpLines)
{
    CSkinnedMesh* mesh = twoJointMesh("b", "a");
    addSkinBuffer(mesh, {core::vector3df(1, 2, 3)});
    addWeight(mesh, mesh->getJointList()[1], 0, 0, 1.0f);
    mesh->finishSetup();
    mesh->writeDebugDump();
    mesh->drop();

    const std::string expected =
        "Vertices_Moved.size: 1, BoneControlUsed:false, RootJoints.size():1, AllJoints.size():2, "
        "LocalBuffers.size():1\n"
        "Joint a with 0 children, 1 weights, 0 attachedMeshes\n"
        "Parent: bLocalmatrix: 1.000000 0.000000 0.000000 0.000000\n"
        "             0.000000 1.000000 0.000000 0.000000\n"
        "             0.000000 0.000000 1.000000 0.000000\n"
        "             0.000000 0.000000 0.000000 1.000000\n"
        "    weight: bid:0 vid:0 str:1.000000\n"
        "           StaticPos:1.000000 2.000000 3.000000\n"
        "Joint b with 1 children, 0 weights, 0 attachedMeshes\n"
        "Parent: noneLocalmatrix: 1.000000 0.000000 0.000000 0.000000\n"
        "             0.000000 1.000000 0.000000 0.000000\n"
        "             0.000000 0.000000 1.000000 0.000000\n"
        "             0.000000 0.000000 0.000000 1.000000\n"
        "Buffer 0 with vertices: 1\n"
        "Tansfmatrix: 1.000000 0.000000 0.000000 0.000000\n"
        "             0.000000 1.000000 0.000000 0.000000\n"
        "             0.000000 0.000000 1.000000 0.000000\n"
        "             0.000000 0.000000 0.000000 1.000000\n"
        "vertex 0: 1.000000 2.000000 3.000000\n";
    EXPECT_EQ(readFile("debugout.txt"), expected);
    std::remove("debugout.txt");
}

TEST(SkinMeshBuffer, VertexTypesAndConversions)
{
    scene::SSkinMeshBuffer* buffer = new scene::SSkinMeshBuffer;
    buffer->recalculateBoundingBox();
    EXPECT_EQ(buffer->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0)) << "an empty list gives the origin";

    addSkinVertex(buffer, core::vector3df(1, 2, 3));
    buffer->convertToTwoTCoords();
    EXPECT_EQ(buffer->getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(buffer->getVertexCount(), 1u);
    EXPECT_EQ(buffer->Vertices_Standard.allocated_size(), 0u);
    EXPECT_EQ(buffer->getPosition(0), core::vector3df(1, 2, 3));

    buffer->convertToTangents();
    EXPECT_EQ(buffer->getVertexType(), video::EVT_TANGENTS);
    EXPECT_EQ(buffer->Vertices_Tangents[0].Pos, core::vector3df(1, 2, 3));
    EXPECT_EQ(buffer->getVertices(), buffer->Vertices_Tangents.const_pointer());

    // The box is recalculated only when flagged.
    buffer->recalculateBoundingBox();
    EXPECT_EQ(buffer->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
    buffer->BoundingBoxNeedsRecalculated = true;
    buffer->recalculateBoundingBox();
    EXPECT_EQ(buffer->getBoundingBox().MaxEdge, core::vector3df(1, 2, 3));

    buffer->setDirty(scene::EBT_VERTEX);
    buffer->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_INDEX);
    EXPECT_EQ(buffer->getChangedIdVertex(), 2u);
    EXPECT_EQ(buffer->getChangedIdIndex(), 1u);
    EXPECT_EQ(buffer->getHardwareMappingHintIndex(), scene::EHM_STATIC);
    EXPECT_EQ(buffer->getHardwareMappingHintVertex(), scene::EHM_NEVER);
    buffer->drop();
}

} // namespace
