// Motion behaviours allocate nothing per frame: turning, flying a line, circling, following
// a path (with its name looked up again each frame) and showing texture frames.
#include <gtest/gtest.h>

#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/CQueltAnimatorFollowPath.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "tests/player/behaviours/motionTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace behaviourtest;
using tarn::test::Allocations;
using tarn::test::CountAllocations;

namespace {

class MotionAllocation : public MotionSceneTest
{
};

TEST_F(MotionAllocation, FramesAllocateNothing)
{
    auto* path = new CQueltPathSceneNode(Manager->getRootSceneNode(), Manager, -1, core::vector3df(0.f, 0.f, 0.f));
    path->setName("track");
    path->drop();
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f));
    attachMotion<scene::ISceneNodeAnimator>(square, scene::EBT_ROTATION);
    attachMotion<scene::ISceneNodeAnimator>(square, scene::EBT_FLY_STRAIGHT);
    attachMotion<scene::ISceneNodeAnimator>(square, scene::EBT_FLY_CIRCLE);
    auto* follow = attachMotion<scene::CQueltAnimatorFollowPath>(square, scene::EBT_FOLLOW_PATH);
    follow->PathToFollow = "track";
    follow->LookIntoMovementDirection = true;
    auto* textures = attachMotion<scene::CQueltAnimatorAnimateTextures>(square, scene::EBT_ANIMATE_TEXTURES);
    textures->addTexture(addTexture("a.png"));
    textures->addTexture(addTexture("b.png"));

    for (u32 i = 0; i < 60; ++i) {
        CountAllocations = i >= 10;
        at(1000 + i * 50);
    }
    CountAllocations = false;
    EXPECT_EQ(0, Allocations.load());
    EXPECT_EQ(path, follow->getPathNode());
}

} // namespace
