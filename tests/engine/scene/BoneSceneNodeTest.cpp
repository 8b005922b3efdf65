// Bone nodes: defaults, animation without absolute updates, attributes, subtree updates
// and the nodes a skinned mesh makes for its joints.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/CBoneSceneNode.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

typedef SceneFixture BoneSceneNodeTest;

scene::CBoneSceneNode* addBone(scene::ISceneNode* parent, scene::ISceneManager* manager, const char* name)
{
    scene::CBoneSceneNode* bone = new scene::CBoneSceneNode(parent, manager, 0, 3, name);
    bone->drop();
    return bone;
}

TEST_F(BoneSceneNodeTest, NewBoneDefaults)
{
    scene::CBoneSceneNode* bone = addBone(Manager->getRootSceneNode(), Manager, "hip");
    EXPECT_STREQ(bone->getBoneName(), "hip");
    EXPECT_EQ(bone->getBoneIndex(), 3u);
    EXPECT_EQ(bone->PositionHint, -1);
    EXPECT_EQ(bone->ScaleHint, -1);
    EXPECT_EQ(bone->RotationHint, -1);
    EXPECT_EQ(bone->getAnimationMode(), 0u);
    EXPECT_EQ(bone->getSkinningSpace(), 0u);
    EXPECT_EQ(bone->getBoundingBox().MinEdge, core::vector3df(-1, -1, -1));
    EXPECT_EQ(bone->clone(), nullptr);
    EXPECT_STREQ(addBone(Manager->getRootSceneNode(), Manager, nullptr)->getName(), "");
}

TEST_F(BoneSceneNodeTest, AnimatesChildrenButLeavesAbsolutePositionsAlone)
{
    scene::CBoneSceneNode* bone = addBone(Manager->getRootSceneNode(), Manager, "hip");
    CProbeAnimator* animator = new CProbeAnimator;
    bone->addAnimator(animator);
    animator->drop();
    CProbeNode* child = probe("child", scene::ERP_SOLID, bone);
    CProbeAnimator* childAnimator = new CProbeAnimator;
    child->addAnimator(childAnimator);
    childAnimator->drop();

    bone->setPosition(core::vector3df(5, 0, 0));
    bone->onAnimate(10);
    EXPECT_EQ(animator->Calls, 1);
    EXPECT_EQ(childAnimator->Calls, 1);
    EXPECT_EQ(bone->getAbsolutePosition(), core::vector3df(0, 0, 0));

    bone->setVisible(false);
    bone->onAnimate(20);
    EXPECT_EQ(animator->Calls, 1);
    EXPECT_EQ(childAnimator->Calls, 1);
}

TEST_F(BoneSceneNodeTest, SubtreeUpdateReachesGrandchildren)
{
    scene::CBoneSceneNode* top = addBone(Manager->getRootSceneNode(), Manager, "top");
    scene::CBoneSceneNode* middle = addBone(top, Manager, "middle");
    CProbeNode* grandchild = probe("leaf", scene::ERP_SOLID, middle);
    top->setPosition(core::vector3df(0, 7, 0));
    middle->setPosition(core::vector3df(1, 0, 0));
    top->updateAbsolutePositionOfAllChildren();
    EXPECT_EQ(grandchild->getAbsolutePosition(), core::vector3df(1, 7, 0));
}

TEST_F(BoneSceneNodeTest, AttributesRoundTripAndNameWinsOverBoneName)
{
    scene::CBoneSceneNode* bone = addBone(Manager->getRootSceneNode(), Manager, "hip");
    bone->setAnimationMode(scene::EBM_UNANIMATED);
    io::CAttributes* attributes = new io::CAttributes;
    bone->serializeAttributes(attributes);
    EXPECT_EQ(attributes->getAttributeAsInt("BoneIndex"), 3);
    EXPECT_STREQ(attributes->getAttributeAsEnumeration("AnimationMode"), "unanimated");

    scene::CBoneSceneNode* other = addBone(Manager->getRootSceneNode(), Manager, "x");
    attributes->addString("BoneName", "knee");
    other->deserializeAttributes(attributes);
    EXPECT_STREQ(other->getName(), "hip");
    EXPECT_EQ(other->getAnimationMode(), static_cast<u32>(scene::EBM_UNANIMATED));

    io::CAttributes* boneNameOnly = new io::CAttributes;
    boneNameOnly->addString("BoneName", "knee");
    other->deserializeAttributes(boneNameOnly);
    EXPECT_STREQ(other->getName(), "knee");
    boneNameOnly->drop();
    attributes->drop();
}

TEST_F(BoneSceneNodeTest, SkinnedMeshMakesOneNodePerJointParentedLikeTheJoints)
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
    scene::ISkinnedMesh::SJoint* hip = mesh->createJoint();
    hip->Name = "hip";
    scene::ISkinnedMesh::SJoint* knee = mesh->createJoint(hip);
    knee->Name = "knee";
    mesh->createJoint()->Name = "head";
    mesh->finishSetup();

    scene::ISceneNode* holder = probe("holder");
    core::array<scene::IBoneSceneNode*> nodes;
    mesh->createBoneNodes(nodes, holder, Manager);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->getParent(), holder);
    EXPECT_EQ(nodes[1]->getParent(), nodes[0]);
    EXPECT_EQ(nodes[2]->getParent(), holder);
    EXPECT_STREQ(nodes[1]->getBoneName(), "knee");
    EXPECT_EQ(nodes[1]->getBoneIndex(), 1u);
    mesh->drop();
}

} // namespace
