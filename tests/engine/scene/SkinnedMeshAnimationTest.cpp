// Skinned mesh per-frame work: key sampling with hints, blending, skinning, the box,
// hardware skinning, tangents and the exchange with bone nodes.
#include <gtest/gtest.h>

#include "engine/scene/nodes/CBoneSceneNode.h"
#include "tests/engine/scene/sceneTestHelpers.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"

using namespace tarn;
using namespace scenetest;
using scene::CSkinnedMesh;
using scene::ISkinnedMesh;

namespace {

// One joint moving from (0,0,0) at frame 0 to (10,0,0) at frame 10.
struct SlidingJoint
{
    SlidingJoint()
    {
        Mesh = new CSkinnedMesh;
        Joint = Mesh->createJoint();
        addPositionKey(Mesh, Joint, 0, core::vector3df(0, 0, 0));
        addPositionKey(Mesh, Joint, 10, core::vector3df(10, 0, 0));
        Mesh->finishSetup();
    }
    ~SlidingJoint() { Mesh->drop(); }

    CSkinnedMesh* Mesh;
    ISkinnedMesh::SJoint* Joint;
};

TEST(SkinnedMeshAnimation, SamplingPositionKeys)
{
    struct Case
    {
        u32 mode;
        f32 frame;
        f32 expectedX;
    };
    const Case cases[] = {
        {scene::EIM_LINEAR, 2.5f, 2.5f},   {scene::EIM_CONSTANT, 2.5f, 10.0f}, {scene::EIM_LINEAR, 0.0f, 0.0f},
        {scene::EIM_LINEAR, -3.0f, 0.0f},  {scene::EIM_LINEAR, 10.0f, 10.0f},  {scene::EIM_LINEAR, 7.5f, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " frame " << c.frame);
        SlidingJoint sliding;
        sliding.Mesh->setKeyInterpolation(c.mode);
        sliding.Mesh->evaluateFrame(c.frame, 1.0f);
        EXPECT_FLOAT_EQ(sliding.Joint->AnimatedPosition.X, c.expectedX);
        EXPECT_FLOAT_EQ(sliding.Joint->LocalAnimatedMatrix[12], c.expectedX);
    }
}

TEST(SkinnedMeshAnimation, HintsFollowSteadyPlaybackAndPoseStaysPastTheLastKey)
{
    SlidingJoint sliding;
    sliding.Mesh->evaluateFrame(4, 1.0f);
    EXPECT_EQ(sliding.Joint->PositionHint, 1);
    sliding.Mesh->evaluateFrame(6, 1.0f);
    EXPECT_FLOAT_EQ(sliding.Joint->AnimatedPosition.X, 6.0f);
    sliding.Mesh->evaluateFrame(11, 1.0f);
    EXPECT_FLOAT_EQ(sliding.Joint->AnimatedPosition.X, 6.0f);
}

TEST(SkinnedMeshAnimation, BlendingAndRepeatedFrames)
{
    SlidingJoint sliding;
    sliding.Mesh->evaluateFrame(10, 0.5f);
    EXPECT_FLOAT_EQ(sliding.Joint->AnimatedPosition.X, 5.0f);
    // The same frame again is skipped, whatever the blend.
    sliding.Mesh->evaluateFrame(10, 1.0f);
    EXPECT_FLOAT_EQ(sliding.Joint->AnimatedPosition.X, 5.0f);
    // Blend 0 changes nothing but records the frame.
    sliding.Mesh->evaluateFrame(2, 0.0f);
    EXPECT_FLOAT_EQ(sliding.Joint->AnimatedPosition.X, 5.0f);
    sliding.Mesh->evaluateFrame(2, 1.0f);
    EXPECT_FLOAT_EQ(sliding.Joint->AnimatedPosition.X, 5.0f);
}

TEST(SkinnedMeshAnimation, ScaleNeedsTheJointsOwnScaleKeys)
{
    CSkinnedMesh* source = new CSkinnedMesh;
    ISkinnedMesh::SJoint* keyed = source->createJoint();
    keyed->Name = "j";
    ISkinnedMesh::SScaleKey* scale = source->createScaleKey(keyed);
    scale->frame = 0;
    scale->scale = core::vector3df(2, 2, 2);
    source->createRotationKey(keyed)->frame = 0;
    source->finishSetup();

    CSkinnedMesh* mesh = new CSkinnedMesh;
    ISkinnedMesh::SJoint* joint = mesh->createJoint();
    joint->Name = "j";
    mesh->finishSetup();
    ASSERT_TRUE(mesh->linkAnimationSource(source));
    mesh->evaluateFrame(0, 1.0f);
    EXPECT_EQ(joint->AnimatedScale, core::vector3df(2, 2, 2));
    EXPECT_EQ(joint->LocalAnimatedMatrix[0], 1.0f);

    source->evaluateFrame(0, 1.0f);
    EXPECT_EQ(keyed->LocalAnimatedMatrix[0], 2.0f);
    mesh->drop();
    source->drop();
}

// A buffer of a vertex weighted by two translating joints and an unweighted vertex.
CSkinnedMesh* twoJointSkin()
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    addSkinBuffer(mesh, {core::vector3df(1, 0, 0), core::vector3df(9, 9, 9)}, {0, 1, 0});
    ISkinnedMesh::SJoint* right = mesh->createJoint();
    ISkinnedMesh::SJoint* up = mesh->createJoint();
    addPositionKey(mesh, right, 4, core::vector3df(10, 0, 0));
    addPositionKey(mesh, up, 4, core::vector3df(0, 20, 0));
    addWeight(mesh, right, 0, 0, 0.25f);
    addWeight(mesh, up, 0, 0, 0.75f);
    mesh->finishSetup();
    return mesh;
}

TEST(SkinnedMeshAnimation, TwoJointSkinning)
{
    CSkinnedMesh* mesh = twoJointSkin();
    scene::SSkinMeshBuffer* buffer = mesh->getSkinBuffers()[0];
    const u32 changed = buffer->getChangedIdVertex();
    EXPECT_EQ(mesh->getMesh(-1), mesh);
    EXPECT_EQ(buffer->getPosition(0), core::vector3df(1, 0, 0)) << "frame -1 leaves the mesh alone";

    EXPECT_EQ(mesh->getMesh(4), mesh);
    expectVectorNear(buffer->getPosition(0), core::vector3df(3.5f, 15, 0));
    expectVectorNear(buffer->getNormal(0), core::vector3df(0, 1, 0));
    EXPECT_EQ(buffer->getPosition(1), core::vector3df(9, 9, 9));
    EXPECT_GT(buffer->getChangedIdVertex(), changed);
    // The box holds the origin and every vertex.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    expectVectorNear(mesh->getBoundingBox().MaxEdge, core::vector3df(9, 15, 9));

    // Hardware skinning puts the vertices back; switching it on again does nothing.
    EXPECT_TRUE(mesh->setSkinningByHardware(true));
    EXPECT_EQ(buffer->getPosition(0), core::vector3df(1, 0, 0));
    EXPECT_TRUE(mesh->setSkinningByHardware(true));
    mesh->getMesh(3);
    EXPECT_EQ(buffer->getPosition(0), core::vector3df(1, 0, 0));
    EXPECT_EQ(mesh->getJointList()[0]->GlobalAnimatedMatrix.getTranslation(), core::vector3df(10, 0, 0));
    mesh->drop();
}

// Four buffers of two vertices and a turning arm on a sliding root, whose weights alternate
// between buffers 0 to 2; buffer 3 has no weight. With layouts, buffer 1 has two texture
// coordinates and buffer 2 tangents.
CSkinnedMesh* alternatingSkin(bool layouts)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    for (u32 b = 0; b < 4; ++b)
        addSkinBuffer(mesh, {core::vector3df(1, 2, 3) * static_cast<f32>(b + 1), core::vector3df(4, 5, 6)});
    if (layouts) {
        mesh->getSkinBuffers()[1]->convertToTwoTCoords();
        mesh->getSkinBuffers()[2]->convertToTangents();
    }
    ISkinnedMesh::SJoint* root = mesh->createJoint();
    ISkinnedMesh::SJoint* arm = mesh->createJoint(root);
    addPositionKey(mesh, root, 4, core::vector3df(10, 0, 0));
    ISkinnedMesh::SRotationKey* turn = mesh->createRotationKey(arm);
    turn->frame = 4;
    turn->rotation = core::quaternion(0.3f, 0.2f, 1.1f);
    addWeight(mesh, root, 1, 1, 1.0f);
    const u16 buffers[] = {2, 0, 1, 0, 2};
    const u32 vertices[] = {1, 0, 0, 0, 0};
    for (u32 w = 0; w < 5; ++w)
        addWeight(mesh, arm, buffers[w], vertices[w], 0.5f);
    mesh->finishSetup();
    return mesh;
}

TEST(SkinnedMeshAnimation, WeightsAlternatingBetweenBuffersOfEveryLayout)
{
    for (bool normals : {true, false}) {
        CSkinnedMesh* plain = alternatingSkin(false);
        CSkinnedMesh* mixed = alternatingSkin(true);
        plain->setTransformNormals(normals);
        mixed->setTransformNormals(normals);
        plain->getMesh(4);
        mixed->getMesh(4);
        mixed->evaluateFrame(2, 1.0f);
        mixed->applySkinning();
        plain->evaluateFrame(2, 1.0f);
        plain->applySkinning();
        for (u32 b = 0; b < 4; ++b) {
            const scene::SSkinMeshBuffer* expected = plain->getSkinBuffers()[b];
            const scene::SSkinMeshBuffer* buffer = mixed->getSkinBuffers()[b];
            for (u32 v = 0; v < 2; ++v) {
                EXPECT_EQ(buffer->getPosition(v), expected->getPosition(v)) << b << " " << v;
                EXPECT_EQ(buffer->getNormal(v), expected->getNormal(v)) << b << " " << v;
            }
            // Only the buffers with weights need a new box.
            EXPECT_EQ(buffer->BoundingBoxNeedsRecalculated, b < 3) << b;
        }
        // Vertex 0 of buffer 0 is the sum of its two halves; the unweighted ones stay.
        const scene::SSkinMeshBuffer* first = mixed->getSkinBuffers()[0];
        EXPECT_NE(first->getPosition(0), core::vector3df(1, 2, 3));
        EXPECT_EQ(first->getPosition(1), core::vector3df(4, 5, 6));
        EXPECT_EQ(mixed->getSkinBuffers()[3]->getPosition(0), core::vector3df(4, 8, 12));
        if (normals)
            EXPECT_NE(first->getNormal(0), core::vector3df(0, 1, 0));
        else
            EXPECT_EQ(first->getNormal(0), core::vector3df(0, 1, 0));
        plain->drop();
        mixed->drop();
    }
}

// Each way a caller can change the weights or joints of a mesh skinned before: once the
// changed mesh is back in its bind pose, skinning it gives what a mesh changed before its
// first pass gives, bit for bit.
TEST(SkinnedMeshAnimation, SkinningFollowsChangedWeightsAndJoints)
{
    typedef void (*Change)(CSkinnedMesh* mesh, ISkinnedMesh::SJoint* root, ISkinnedMesh::SJoint* arm);
    struct Case
    {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"strength through the joint list",
         [](CSkinnedMesh* mesh, ISkinnedMesh::SJoint*, ISkinnedMesh::SJoint*) {
             mesh->getJointList()[1]->Weights[1].strength = 0.25f;
         }},
        {"bind pose through the joint list",
         [](CSkinnedMesh* mesh, ISkinnedMesh::SJoint*, ISkinnedMesh::SJoint*) {
             mesh->getJointList()[1]->Weights[3].StaticPos = core::vector3df(7, 0, 1);
         }},
        {"strength through a kept joint",
         [](CSkinnedMesh*, ISkinnedMesh::SJoint*, ISkinnedMesh::SJoint* arm) { arm->Weights[1].strength = 0.25f; }},
        {"bind pose through a kept joint",
         [](CSkinnedMesh*, ISkinnedMesh::SJoint*, ISkinnedMesh::SJoint* arm) {
             arm->Weights[3].StaticNormal = core::vector3df(0, 0, 1);
             arm->Weights[4].StaticPos = core::vector3df(7, 0, 1);
         }},
        {"weights of a kept joint emptied and refilled in place",
         [](CSkinnedMesh*, ISkinnedMesh::SJoint*, ISkinnedMesh::SJoint* arm) {
             const core::array<ISkinnedMesh::SWeight> weights = arm->Weights;
             arm->Weights.set_used(0);
             for (u32 w = weights.size(); w-- > 0;)
                 arm->Weights.push_back(weights[w]);
             arm->Weights[0].vertex_id = 1;
             arm->Weights[0].strength = 0.75f;
             arm->Weights[4].vertex_id = 0;
         }},
        {"weight made by the mesh",
         [](CSkinnedMesh* mesh, ISkinnedMesh::SJoint* root, ISkinnedMesh::SJoint*) {
             addWeight(mesh, root, 0, 1, 0.5f);
         }},
        {"weight appended to a kept joint",
         [](CSkinnedMesh*, ISkinnedMesh::SJoint* root, ISkinnedMesh::SJoint* arm) {
             root->Weights.push_back(arm->Weights[1]);
         }},
        {"joint made by the mesh",
         [](CSkinnedMesh* mesh, ISkinnedMesh::SJoint*, ISkinnedMesh::SJoint* arm) {
             ISkinnedMesh::SJoint* hand = mesh->createJoint(arm);
             hand->LocalMatrix.setTranslation(core::vector3df(0, 3, 0));
             hand->Weights.push_back(arm->Weights[0]);
         }},
        {"child dropped from a kept joint",
         [](CSkinnedMesh*, ISkinnedMesh::SJoint* root, ISkinnedMesh::SJoint*) { root->Children.clear(); }},
        {"copy of another mesh",
         [](CSkinnedMesh* mesh, ISkinnedMesh::SJoint*, ISkinnedMesh::SJoint*) {
             CSkinnedMesh* other = alternatingSkin(false);
             other->getJointList()[1]->Weights[2].strength = 2.0f;
             mesh->copyFrom(other);
             other->drop();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSkinnedMesh* skinned = alternatingSkin(true);
        CSkinnedMesh* fresh = alternatingSkin(true);
        const core::array<ISkinnedMesh::SJoint*> skinnedJoints = skinned->getJointList();
        const core::array<ISkinnedMesh::SJoint*> freshJoints = fresh->getJointList();
        skinned->getMesh(2);
        c.change(skinned, skinnedJoints[0], skinnedJoints[1]);
        skinned->resetToStaticPose();
        c.change(fresh, freshJoints[0], freshJoints[1]);
        skinned->getMesh(4);
        fresh->getMesh(4);
        for (u32 b = 0; b < 4; ++b) {
            for (u32 v = 0; v < 2; ++v) {
                EXPECT_EQ(skinned->getSkinBuffers()[b]->getPosition(v), fresh->getSkinBuffers()[b]->getPosition(v))
                    << b << " " << v;
                EXPECT_EQ(skinned->getSkinBuffers()[b]->getNormal(v), fresh->getSkinBuffers()[b]->getNormal(v))
                    << b << " " << v;
            }
        }
        skinned->drop();
        fresh->drop();
    }
}

// Weights made after set-up that name no buffer or no vertex are left out of skinning and of
// the return to the bind pose.
TEST(SkinnedMeshAnimation, WeightsNamingNoVertexAreLeftOut)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    scene::SSkinMeshBuffer* buffer = addSkinBuffer(mesh, {core::vector3df(1, 0, 0), core::vector3df(2, 0, 0)});
    ISkinnedMesh::SJoint* joint = mesh->createJoint();
    addPositionKey(mesh, joint, 4, core::vector3df(0, 10, 0));
    addWeight(mesh, joint, 0, 0, 1.0f);
    addWeight(mesh, joint, 0, 1, 1.0f);
    mesh->finishSetup();
    addWeight(mesh, joint, 0, 2, 1.0f);
    addWeight(mesh, joint, 1, 0, 1.0f);
    mesh->getMesh(4);
    EXPECT_EQ(buffer->getPosition(0), core::vector3df(1, 10, 0));
    EXPECT_EQ(buffer->getPosition(1), core::vector3df(2, 10, 0));
    mesh->resetToStaticPose();
    EXPECT_EQ(buffer->getPosition(0), core::vector3df(1, 0, 0));
    EXPECT_EQ(buffer->getPosition(1), core::vector3df(2, 0, 0));
    mesh->drop();
}

TEST(SkinnedMeshAnimation, BoxOfAFarBufferHoldsTheOrigin)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    addSkinBuffer(mesh, {core::vector3df(5, 5, 5), core::vector3df(6, 6, 6)});
    mesh->finishSetup();
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(5, 5, 5));
    mesh->updateBoundingBox();
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(6, 6, 6));
    mesh->drop();
}

TEST(SkinnedMeshAnimation, TangentsOfATriangle)
{
    CSkinnedMesh* mesh = new CSkinnedMesh;
    scene::SSkinMeshBuffer* buffer = mesh->createSkinBuffer();
    buffer->Vertices_Standard.push_back(video::S3DVertex(0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0));
    buffer->Vertices_Standard.push_back(video::S3DVertex(1, 0, 0, 0, 0, 0, 0xFFFFFFFF, 1, 0));
    buffer->Vertices_Standard.push_back(video::S3DVertex(0, 1, 0, 0, 0, 0, 0xFFFFFFFF, 0, 1));
    for (u16 index : {0, 1, 2, 0})
        buffer->Indices.push_back(index);
    mesh->computeTangents();
    ASSERT_EQ(buffer->getVertexType(), video::EVT_TANGENTS);
    for (u32 i = 0; i < 3; ++i)
        expectVectorNear(buffer->Vertices_Tangents[i].Normal, core::vector3df(0, 0, 1));
    // At the corner (0,0): the V direction (-1,0,0) and the U direction (0,1,0), both
    // negated since normal . (tangent x binormal) is negative.
    expectVectorNear(buffer->Vertices_Tangents[0].Tangent, core::vector3df(1, 0, 0));
    expectVectorNear(buffer->Vertices_Tangents[0].Binormal, core::vector3df(0, -1, 0));
    mesh->drop();
}

TEST(SkinnedMeshAnimation, JointsAndBoneNodesExchangePoses)
{
    SlidingJoint sliding;
    sliding.Mesh->evaluateFrame(5, 1.0f);
    scene::CBoneSceneNode* bone = new scene::CBoneSceneNode(nullptr, nullptr, 0, 0, "j");
    core::array<scene::IBoneSceneNode*> nodes;
    nodes.push_back(bone);
    nodes.push_back(nullptr);

    sliding.Mesh->copyJointsToNodes(nodes);
    EXPECT_EQ(bone->getPosition(), core::vector3df(5, 0, 0));
    EXPECT_EQ(bone->PositionHint, sliding.Joint->PositionHint);

    bone->setPosition(core::vector3df(0, 3, 0));
    bone->setRotation(core::vector3df(0, 0, 90));
    bone->setSkinningSpace(scene::ESKS_GLOBAL);
    bone->PositionHint = 0;
    sliding.Mesh->copyNodesToJoints(nodes);
    const core::matrix4& m = sliding.Joint->LocalAnimatedMatrix;
    EXPECT_EQ(m.getTranslation(), core::vector3df(0, 3, 0));
    EXPECT_NEAR(m[1], 1.0f, 1e-6f);
    EXPECT_TRUE(sliding.Joint->GlobalSkinningSpace);
    EXPECT_EQ(sliding.Joint->PositionHint, 0);

    // The frame must be evaluated again after the nodes drove the joints.
    sliding.Mesh->evaluateFrame(5, 1.0f);
    EXPECT_EQ(sliding.Joint->LocalAnimatedMatrix.getTranslation(), core::vector3df(5, 0, 0));
    bone->drop();
}

} // namespace
