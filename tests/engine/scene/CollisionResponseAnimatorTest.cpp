// The collision-response animator: it moves its node by what other code asked plus the
// gravity, through the scene's collision manager.
#include <gtest/gtest.h>

#include "engine/core/tarnTimer.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCollisionResponse.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "tests/engine/scene/collision/collisionTestSupport.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

namespace scenetest {
namespace {

class CollisionResponseAnimatorTest : public SceneFixture
{
protected:
    // A world selector over the mesh, counting its queries; the caller drops it.
    CCountingSelector* worldOf(scene::SMesh* mesh)
    {
        scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh);
        mesh->drop();
        scene::ITriangleSelector* selector = Manager->createTriangleSelector(node->getMesh(), node);
        CCountingSelector* counting = new CCountingSelector(selector);
        selector->drop();
        return counting;
    }

    // Attaches a new animator (radius 1, the given gravity) to node; the node holds it.
    scene::ISceneNodeAnimatorCollisionResponse* attach(scene::ISceneNode* node, scene::ITriangleSelector* world,
                                                       const core::vector3df& gravity)
    {
        scene::ISceneNodeAnimatorCollisionResponse* animator = Manager->createCollisionResponseAnimator(
            world, node, core::vector3df(1, 1, 1), gravity, core::vector3df(0, 0, 0));
        node->addAnimator(animator);
        animator->drop();
        return animator;
    }
};

TEST_F(CollisionResponseAnimatorTest, StillNodeWithoutGravityAsksNothing)
{
    CCountingSelector* world = worldOf(floorMesh(0, 50));
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    node->setPosition(core::vector3df(0, 5, 0));
    scene::ISceneNodeAnimatorCollisionResponse* animator = attach(node, world, core::vector3df(0, 0, 0));
    EXPECT_EQ(animator->getType(), scene::ESNAT_COLLISION_RESPONSE);
    for (u32 t = 1100; t <= 1500; t += 100)
        animator->animateNode(node, t);
    EXPECT_EQ(world->BoxQueries, 0);
    EXPECT_EQ(node->getPosition(), core::vector3df(0, 5, 0));
    world->drop();
}

TEST_F(CollisionResponseAnimatorTest, FirstFrameOnAnotherNodeOnlyRecordsIt)
{
    CCountingSelector* world = worldOf(floorMesh(0, 50));
    scene::ISceneNode* first = Manager->addEmptySceneNode();
    scene::ISceneNode* second = Manager->addEmptySceneNode();
    second->setPosition(core::vector3df(0, 10, 0));
    scene::ISceneNodeAnimatorCollisionResponse* animator = attach(first, world, core::vector3df(0, -10, 0));

    animator->animateNode(second, 1500);
    EXPECT_EQ(world->BoxQueries, 0);
    EXPECT_EQ(second->getPosition(), core::vector3df(0, 10, 0));

    animator->animateNode(second, 1600);
    EXPECT_GT(world->BoxQueries, 0);
    EXPECT_LT(second->getPosition().Y, 10.0f);
    world->drop();
}

TEST_F(CollisionResponseAnimatorTest, NodeFallsThenLandsOnTheFloor)
{
    CCountingSelector* world = worldOf(floorMesh(0, 50));
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    node->setPosition(core::vector3df(0, 10, 0));
    scene::ISceneNodeAnimatorCollisionResponse* animator = attach(node, world, core::vector3df(0, -10, 0));

    // The fall grows by gravity x elapsed seconds each frame: 1, then 2, then 3 units.
    animator->animateNode(node, 1100);
    EXPECT_TRUE(animator->isFalling());
    EXPECT_FLOAT_EQ(node->getPosition().Y, 9.0f);
    animator->animateNode(node, 1200);
    EXPECT_FLOAT_EQ(node->getPosition().Y, 7.0f);

    u32 time = 1200;
    for (int frame = 0; frame < 20 && animator->isFalling(); ++frame)
        animator->animateNode(node, time += 100);
    EXPECT_FALSE(animator->isFalling());
    EXPECT_NEAR(node->getPosition().Y, 1.0f, 0.01f);

    // Standing on the floor, the next frame starts the fall speed from zero again.
    animator->animateNode(node, time += 100);
    EXPECT_NEAR(node->getPosition().Y, 1.0f, 0.01f);
    EXPECT_FALSE(animator->isFalling());
    world->drop();
}

TEST_F(CollisionResponseAnimatorTest, JumpPushesAgainstTheGravity)
{
    scene::IMetaTriangleSelector* emptyWorld = Manager->createMetaTriangleSelector();
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    scene::ISceneNodeAnimatorCollisionResponse* animator = attach(node, emptyWorld, core::vector3df(0, -10, 0));
    animator->jump(5);
    EXPECT_TRUE(animator->isFalling());
    // No time passes, so the whole fall speed is the jump's.
    animator->animateNode(node, getVirtualTime());
    expectVectorNear(node->getPosition(), core::vector3df(0, 5, 0));

    animator->setWorld(nullptr);
    EXPECT_FALSE(animator->isFalling());
    EXPECT_EQ(animator->getWorld(), nullptr);
    emptyWorld->drop();
}

TEST_F(CollisionResponseAnimatorTest, CameraTargetMovesWithTheCorrection)
{
    // A wall at x = 10 facing -X.
    CCountingSelector* world =
        worldOf(quadMesh(core::vector3df(10, 0, 0), core::vector3df(0, 0, 50), core::vector3df(0, 50, 0)));
    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                                                  core::vector3df(0, 0, 10));
    attach(camera, world, core::vector3df(0, 0, 0));

    // Other code moves the camera and its target into the wall.
    camera->setPosition(core::vector3df(20, 0, 0));
    camera->setTarget(core::vector3df(20, 0, 10));
    Manager->drawAll();
    EXPECT_NEAR(camera->getPosition().X, 9.0f, 0.01f);
    expectVectorNear(camera->getTarget() - camera->getPosition(), core::vector3df(0, 0, 10), 1e-4f);
    world->drop();
}

TEST_F(CollisionResponseAnimatorTest, CloneKeepsTheSettings)
{
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    scene::IMetaTriangleSelector* world = Manager->createMetaTriangleSelector();
    scene::ISceneNodeAnimatorCollisionResponse* animator = attach(node, world, core::vector3df(0, -3, 0));
    animator->setEllipsoidTranslation(core::vector3df(0, 2, 0));

    scene::ISceneNodeAnimatorCollisionResponse* copy =
        static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(animator->createClone(node));
    EXPECT_EQ(copy->getWorld(), world);
    EXPECT_EQ(copy->getGravity(), core::vector3df(0, -3, 0));
    EXPECT_EQ(copy->getEllipsoidRadius(), core::vector3df(1, 1, 1));
    EXPECT_EQ(copy->getEllipsoidTranslation(), core::vector3df(0, 2, 0));
    EXPECT_EQ(world->getReferenceCount(), 3);
    copy->drop();
    world->drop();
}

} // namespace
} // namespace scenetest
