// The collision behaviour against generated worlds: the growing pull of a fall, the frame cap,
// the jump push, resting on a floor, sliding along a wall, cameras keeping their view,
// inclination to slopes and a node's own triangles in the world.
#include <gtest/gtest.h>

#include <cmath>

#include "player/behaviours/CQueltAnimatorCameraModelViewer.h"
#include "player/behaviours/CQueltAnimatorCollisionResponse.h"
#include "tests/player/behaviours/movementTestSupport.h"

using namespace tarn;
using namespace behaviourtest;

namespace {

const f32 NEAR = 0.01f;

class CollisionBehaviour : public MovementSceneTest
{
protected:
    // The factory's defaults, bound to the node.
    scene::CQueltAnimatorCollisionResponse* collide(scene::ISceneNode* node)
    {
        scene::CQueltAnimatorCollisionResponse* behaviour = giveCollision(node);
        step(node, 0); // binds the node
        return behaviour;
    }

    scene::ISceneNode* addNode(const core::vector3df& position)
    {
        scene::ISceneNode* node = Manager->addEmptySceneNode();
        node->setPosition(position);
        return node;
    }

    // How far the node moves down in a frame of the milliseconds.
    f32 drop(scene::ISceneNode* node, u32 elapsedMs = 16)
    {
        const f32 before = node->getPosition().Y;
        step(node, elapsedMs);
        return before - node->getPosition().Y;
    }

    // Frames until the node has settled.
    void settle(scene::ISceneNode* node, u32 frames = 200)
    {
        for (u32 i = 0; i < frames; ++i)
            step(node);
    }
};

TEST_F(CollisionBehaviour, AFallPullsHarderTheLongerItLastsUpToFiveSeconds)
{
    scene::ISceneNode* node = addNode(core::vector3df(0.f, 0.f, 0.f));
    scene::CQueltAnimatorCollisionResponse* behaviour = collide(node);
    EXPECT_NEAR(0.016f, drop(node), 1e-5f) << "standing pull";
    EXPECT_TRUE(behaviour->isFalling()) << "an empty world has no floor";
    // The fall began at the first frame; 2 seconds later a frame pulls 16 * 2.
    for (u32 elapsed = 16; elapsed < 2000; elapsed += 16)
        step(node);
    EXPECT_NEAR(32.f, drop(node), NEAR);
    for (u32 i = 0; i < 250; ++i)
        step(node);
    EXPECT_NEAR(80.f, drop(node), NEAR) << "five seconds' worth";
    EXPECT_NEAR(80.f, drop(node), NEAR);
}

TEST_F(CollisionBehaviour, AFrameCountsAtMost150Milliseconds)
{
    scene::ISceneNode* node = addNode(core::vector3df(0.f, 0.f, 0.f));
    collide(node);
    EXPECT_NEAR(0.15f, drop(node, 1000), 1e-5f);
}

TEST_F(CollisionBehaviour, TheNodeRestsAboveTheFloorAndAJumpPushesUpOnce)
{
    addCollidable(floorMesh(500.f));
    scene::ISceneNode* node = addNode(core::vector3df(0.f, 40.f, 0.f));
    scene::CQueltAnimatorCollisionResponse* behaviour = collide(node);
    settle(node);
    EXPECT_NEAR(15.f, node->getPosition().Y, 0.1f) << "radius 12 plus 3";
    EXPECT_FALSE(behaviour->isFalling());

    behaviour->jump(4.f);
    // 16 ms of the push 4 * 100 ms * 0.001 against a gravity of 1, less the standing pull.
    EXPECT_NEAR(-6.384f, drop(node), NEAR);
    behaviour->jump(4.f);
    // The push has 384 ms left; the fall has lasted 16 ms.
    EXPECT_NEAR(-(16.f * 0.384f - 16.f * 0.016f), drop(node), NEAR) << "the second jump did nothing";
    settle(node);
    EXPECT_NEAR(15.f, node->getPosition().Y, 0.1f) << "landed";
}

TEST_F(CollisionBehaviour, TheNodeSlidesAlongADiagonalWall)
{
    // A wall where x + z = 30, facing the origin.
    addCollidable(quadMesh(core::vector3df(130.f, -100.f, -100.f), core::vector3df(-70.f, -100.f, 100.f),
                           core::vector3df(-70.f, 100.f, 100.f), core::vector3df(130.f, 100.f, -100.f)));
    scene::ISceneNode* node = addNode(core::vector3df(0.f, 0.f, 0.f));
    scene::CQueltAnimatorCollisionResponse* behaviour = collide(node);
    behaviour->setGravity(core::vector3df(0.f, 0.f, 0.f));
    for (u32 i = 0; i < 40; ++i) {
        node->setPosition(node->getPosition() + core::vector3df(0.f, 0.f, 2.f));
        step(node);
    }
    const core::vector3df pos = node->getPosition();
    EXPECT_LT(pos.X, -5.f) << "slid sideways";
    EXPECT_GT(pos.Z, 20.f);
    EXPECT_LT(pos.X + pos.Z, 30.f - 6.f) << "kept out of the wall";
}

TEST_F(CollisionBehaviour, ACameraKeepsItsViewDirectionAndAModelViewerItsTarget)
{
    CQueltCameraSceneNode* camera =
        addCamera(core::vector3df(0.f, 100.f, 0.f), core::vector3df(0.f, 100.f, 10.f), true);
    scene::CQueltAnimatorCollisionResponse* behaviour = collide(camera);
    settle(camera, 10);
    EXPECT_LT(camera->getPosition().Y, 99.f);
    EXPECT_TRUE((camera->getTarget() - camera->getPosition()).equals(core::vector3df(0.f, 0.f, 10.f), 1e-3f));

    camera->removeAnimators();
    behaviour = collide(camera);
    give(camera, new scene::CQueltAnimatorCameraModelViewer(Manager, nullptr, 300.f));
    const core::vector3df target = camera->getTarget();
    behaviour->animateNode(camera, Now += 16);
    behaviour->animateNode(camera, Now += 16);
    EXPECT_EQ(target, camera->getTarget());
}

TEST_F(CollisionBehaviour, InclinationFollowsASlopeAndFlatGroundLevelsTheNode)
{
    // A 30-degree ramp rising along +Z, and a floor far away.
    const f32 rise = std::tan(30.f * core::DEGTORAD) * 200.f;
    addCollidable(quadMesh(core::vector3df(-100.f, -rise / 2, -100.f), core::vector3df(-100.f, rise / 2, 100.f),
                           core::vector3df(100.f, rise / 2, 100.f), core::vector3df(100.f, -rise / 2, -100.f)));
    addCollidable(floorMesh(100.f, 0.f), core::vector3df(1000.f, 0.f, 0.f));
    scene::ISceneNode* node = addNode(core::vector3df(0.f, 30.f, 0.f));
    scene::CQueltAnimatorCollisionResponse* behaviour = collide(node);
    behaviour->setEnableInclination(true);
    settle(node, 20);
    EXPECT_NEAR(-30.f, node->getRotation().X, 0.5f) << "nose up the slope";
    EXPECT_NEAR(0.f, node->getRotation().Z, 0.5f);

    node->setPosition(core::vector3df(1000.f, 30.f, 0.f));
    behaviour->restart();
    node->setRotation(core::vector3df(10.f, 45.f, 10.f));
    step(node, 0);
    settle(node, 20);
    EXPECT_NEAR(0.f, node->getRotation().X, 1e-3f);
    EXPECT_NEAR(45.f, node->getRotation().Y, 1e-3f);
    EXPECT_NEAR(0.f, node->getRotation().Z, 1e-3f);
}

TEST_F(CollisionBehaviour, ItsOwnTrianglesInTheWorldNeverBlockIt)
{
    // The node's own floor lies 20 below it.
    scene::ISceneNode* node = addCollidable(floorMesh(50.f, -20.f), core::vector3df(0.f, 100.f, 0.f));
    collide(node);
    settle(node, 60);
    EXPECT_LT(node->getPosition().Y, 80.f);
}

TEST_F(CollisionBehaviour, WithoutAWorldNothingMoves)
{
    scene::ISceneNode* node = addNode(core::vector3df(0.f, 50.f, 0.f));
    scene::CQueltAnimatorCollisionResponse* behaviour = collide(node);
    behaviour->setWorld(nullptr);
    EXPECT_EQ(0.f, drop(node));
}

} // namespace
