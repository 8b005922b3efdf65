// The third-person camera behaviour: trailing with smoothing and the far-behind snap, the
// fixed world offset, walls between the camera and the look point, and an inactive camera.
#include <gtest/gtest.h>

#include "player/behaviours/CQueltAnimator3rdPersonCamera.h"
#include "tests/player/behaviours/movementTestSupport.h"

using namespace tarn;
using namespace behaviourtest;

namespace {

const s32 HERO_ID = 42;

// A quad across the Z axis at z, facing +Z.
scene::SMesh* wallMesh(f32 z)
{
    return quadMesh(core::vector3df(-100.f, -100.f, z), core::vector3df(100.f, -100.f, z),
                    core::vector3df(100.f, 100.f, z), core::vector3df(-100.f, 100.f, z));
}

class ThirdPersonCamera : public MovementSceneTest
{
protected:
    // A flat hero at the origin (looked at where it stands) and an active camera 50 behind
    // it, following it.
    ThirdPersonCamera()
        : Hero(addFlatNode()),
          View(addCamera(core::vector3df(0.f, 0.f, -50.f), core::vector3df(0.f, 0.f, 0.f), true)),
          Follower(give(View, new scene::CQueltAnimator3rdPersonCamera(Manager, Cursor)))
    {
        Follower->setFollowedNodeId(HERO_ID);
        Follower->setWorldTriangleSelector(World);
        step(View, 0);
    }

    scene::ISceneNode* addFlatNode()
    {
        scene::SMesh* mesh = floorMesh(1.f);
        scene::ISceneNode* node = Manager->addMeshSceneNode(mesh, nullptr, HERO_ID);
        mesh->drop();
        return node;
    }

    void moveHero(const core::vector3df& position, f32 yaw = 0.f)
    {
        Hero->setPosition(position);
        Hero->setRotation(core::vector3df(0.f, yaw, 0.f));
        Hero->updateAbsolutePosition();
        step(View);
    }

    scene::ISceneNode* Hero;
    CQueltCameraSceneNode* View;
    scene::CQueltAnimator3rdPersonCamera* Follower;
};

TEST_F(ThirdPersonCamera, FollowingFromBehindSnapsWhenFarElseMovesBySmoothing)
{
    EXPECT_EQ(Hero, Follower->getFollowedNode());
    moveHero(core::vector3df(0.f, 0.f, 200.f));
    EXPECT_TRUE(View->getPosition().equals(core::vector3df(0.f, 0.f, 150.f), 1e-3f)) << "200 > 2.2 * 50";
    moveHero(core::vector3df(0.f, 0.f, 220.f));
    // sqrt(20) * 16 ms * 15 per second.
    EXPECT_NEAR(150.f + std::sqrt(20.f) * 0.016f * 15.f, View->getPosition().Z, 1e-3f);
    EXPECT_EQ(Hero->getPosition(), View->getTarget());

    for (u32 i = 0; i < 200; ++i)
        moveHero(core::vector3df(0.f, 0.f, 220.f), 90.f);
    EXPECT_LT(View->getPosition().X, -45.f) << "swung round behind the turned hero";
}

TEST_F(ThirdPersonCamera, FixedRotationKeepsTheWorldOffset)
{
    Follower->setFollowMode(scene::CQueltAnimator3rdPersonCamera::EFM_FOLLOW_FIXED_ROTATION);
    moveHero(core::vector3df(10.f, 0.f, 0.f), 90.f);
    EXPECT_TRUE(View->getPosition().equals(core::vector3df(10.f, 0.f, -50.f), 1e-3f));
}

TEST_F(ThirdPersonCamera, AWallStopsTheCameraATenthOfTheOffsetInFront)
{
    Follower->setFollowSmoothingSpeed(0.f);
    addCollidable(wallMesh(-30.f));
    moveHero(core::vector3df(0.f, 0.f, 10.f));
    EXPECT_TRUE(View->getPosition().equals(core::vector3df(0.f, 0.f, -25.f), 1e-2f)) << View->getPosition().Z;

    World->removeAllTriangleSelectors();
    addCollidable(wallMesh(18.f));
    moveHero(core::vector3df(0.f, 0.f, 20.f));
    EXPECT_TRUE(View->getPosition().equals(core::vector3df(0.f, 0.f, 20.f), 1e-2f)) << "no room: on the look point";
}

TEST_F(ThirdPersonCamera, AnInactiveCameraOnlyTurns)
{
    addCamera(core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 1.f), true);
    moveHero(core::vector3df(30.f, 0.f, 0.f));
    EXPECT_EQ(core::vector3df(0.f, 0.f, -50.f), View->getPosition());
    EXPECT_EQ(core::vector3df(30.f, 0.f, 0.f), View->getTarget());
}

// A camera that follows itself or a node above it holds no reference to it (that would keep
// the camera, its animators and the node alive for good: the leak checker sees it); a camera
// below the hero still looks at the hero.
TEST_F(ThirdPersonCamera, FollowingItselfOrANodeAboveLeavesNothingAlive)
{
    Hero->addChild(View);
    step(View);
    EXPECT_EQ(Hero, Follower->getFollowedNode());
    EXPECT_EQ(View->getTarget(), Hero->getAbsolutePosition());

    CQueltCameraSceneNode* self = addCamera(core::vector3df(0.f, 5.f, 0.f), core::vector3df(0.f, 0.f, 1.f), false);
    self->setID(7);
    auto* selfFollower = give(self, new scene::CQueltAnimator3rdPersonCamera(Manager, Cursor));
    selfFollower->setFollowedNodeId(7);
    step(self);
    EXPECT_EQ(self, selfFollower->getFollowedNode());

    // Taken from under the hero, the camera follows the hero with a reference again.
    Manager->getRootSceneNode()->addChild(View);
    step(View);
    step(View);
    EXPECT_EQ(Hero, Follower->getFollowedNode());
}

} // namespace
