// The camera and movement behaviours allocate nothing per frame or per event once running: a
// walking first-person camera and a walking, animated character colliding with a floor, a
// dragged model viewer and a following third-person camera in front of a wall, and game actors
// that fight, patrol and walk.
#include <gtest/gtest.h>

#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "player/behaviours/CQueltAnimator3rdPersonCamera.h"
#include "player/behaviours/CQueltAnimatorCameraFPS.h"
#include "player/behaviours/CQueltAnimatorCameraModelViewer.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"
#include "tests/player/behaviours/movementTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace behaviourtest;
using tarn::test::Allocations;
using tarn::test::CountAllocations;

namespace {

class MovementAllocation : public MovementSceneTest
{
};

TEST_F(MovementAllocation, FramesAndEventsAllocateNothing)
{
    addCollidable(floorMesh(10000.f));
    addCollidable(quadMesh(core::vector3df(-100.f, -100.f, 500.f), core::vector3df(100.f, -100.f, 500.f),
                           core::vector3df(100.f, 100.f, 500.f), core::vector3df(-100.f, 100.f, 500.f)));

    CQueltCameraSceneNode* walker = addCamera(core::vector3df(0.f, 15.f, 0.f), core::vector3df(0.f, 15.f, 1.f), true);
    scene::CQueltAnimatorCameraFPS* fps =
        give(walker, new scene::CQueltAnimatorCameraFPS(Manager, Cursor, 300.f, 0.1f, 4.f));
    giveCollision(walker);

    scene::ISceneNode* hero = Manager->addEmptySceneNode(nullptr, 42);
    hero->setPosition(core::vector3df(0.f, 15.f, 0.f));
    scene::CQueltAnimatorKeyboardControlled* character =
        give(hero, new scene::CQueltAnimatorKeyboardControlled(Manager, Cursor, 300.f, 0.1f, 4.f));
    giveCollision(hero);

    CQueltCameraSceneNode* follower =
        addCamera(core::vector3df(0.f, 30.f, -50.f), core::vector3df(0.f, 0.f, 0.f), false);
    give(follower, new scene::CQueltAnimator3rdPersonCamera(Manager, Cursor))->setFollowedNodeId(42);
    CQueltCameraSceneNode* viewer =
        addCamera(core::vector3df(0.f, 0.f, -100.f), core::vector3df(0.f, 0.f, 0.f), false);
    scene::CQueltAnimatorCameraModelViewer* orbit =
        give(viewer, new scene::CQueltAnimatorCameraModelViewer(Manager, Cursor, 300.f));

    const SEvent walk = keyEvent('W', true);
    const SEvent press = mouseEvent(MOUSE_LEFT_PRESSED);
    const SEvent moved = mouseEvent(MOUSE_MOVED);
    for (u32 i = 0; i < 60; ++i) {
        CountAllocations = i >= 10;
        fps->OnEvent(walk);
        character->OnEvent(walk);
        orbit->OnEvent(press);
        Cursor->Relative = core::position2d<f32>(0.5f + (i % 7) * 0.01f, 0.5f);
        orbit->OnEvent(moved);
        // Each camera takes its turn as the active one.
        Manager->setActiveCamera(i % 3 == 0 ? walker : i % 3 == 1 ? follower : viewer);
        step(Manager->getRootSceneNode());
    }
    CountAllocations = false;
    EXPECT_EQ(0, Allocations.load());
    EXPECT_GT(walker->getPosition().getDistanceTo(core::vector3df(0.f, 15.f, 0.f)), 10.f) << "walked, turning";
    EXPECT_GT(hero->getPosition().Z, 10.f);
}

TEST_F(MovementAllocation, FightingPatrollingAndPathWalkingActorsAllocateNothing)
{
    addCollidable(floorMesh(10000.f));
    scene::CSkinnedMesh* mesh = skinnedMesh({"stand", "walk", "die", "attack"});
    for (f32 x : {0.f, 120.f}) {
        scene::ISceneNode* fighter = Manager->addAnimatedMeshSceneNode(mesh, nullptr, -1, core::vector3df(x, 0, 0));
        scene::CQueltAnimatorGameAI* actor = give(fighter, new scene::CQueltAnimatorGameAI(Manager, World));
        actor->Animations[scene::CQueltAnimatorGameAI::EAA_ATTACK] = "attack";
        actor->Animations[scene::CQueltAnimatorGameAI::EAA_WALK] = "walk";
    }
    mesh->drop();
    scene::ISceneNode* walker = Manager->addEmptySceneNode(nullptr, 7);
    walker->setPosition(core::vector3df(2000.f, 0.f, 0.f));
    give(walker, new scene::CQueltAnimatorGameAI(Manager))->Mode = scene::EAM_FOLLOW_PATH;

    for (u32 i = 0; i < 200; ++i) {
        CountAllocations = i >= 10;
        step(Manager->getRootSceneNode());
    }
    CountAllocations = false;
    EXPECT_EQ(0, Allocations.load());
    EXPECT_LT(walker->getPosition().X, 2000.f) << "walked";
}

} // namespace
