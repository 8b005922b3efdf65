// The follow-path behaviour on the default path placed at (100, 0, 0), through (110, 5, 5)
// to (120, 0, 0), in 5000 ms, on scene frames at chosen virtual times from 1000 ms on.
#include <gtest/gtest.h>

#include "player/behaviours/CQueltAnimatorFollowPath.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "tests/player/behaviours/motionTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using scene::CQueltAnimatorFollowPath;

namespace {

const u32 PATH_START = 1000;

class FollowPath : public MotionSceneTest
{
protected:
    FollowPath()
        : Path(new CQueltPathSceneNode(Manager->getRootSceneNode(), Manager, -1, core::vector3df(100.f, 0.f, 0.f)))
    {
        Path->setName("track");
        Path->drop();
    }

    CQueltAnimatorFollowPath* follow(scene::ISceneNode* node, s32 rule = scene::EPER_START_AGAIN)
    {
        auto* behaviour = attachMotion<CQueltAnimatorFollowPath>(node, scene::EBT_FOLLOW_PATH);
        behaviour->PathToFollow = "track";
        behaviour->WhenEndReached = rule;
        return behaviour;
    }

    CQueltAnimatorFollowPath* followWithActions(scene::ISceneNode* node, s32 rule)
    {
        CQueltAnimatorFollowPath* behaviour = follow(node, rule);
        IVQActionHandler* list = countingList(Runs);
        behaviour->setAction(list);
        list->drop();
        return behaviour;
    }

    // Frames every 16 ms from where the last run ended up to the time.
    void runUntil(u32 endMs)
    {
        for (; Next <= endMs; Next += 16)
            at(Next);
    }

    scene::ISceneNode* addCamera(const char* name)
    {
        auto* camera = new CQueltCameraSceneNode(nullptr, Manager->getRootSceneNode(), Manager, -1);
        camera->setName(name);
        camera->drop();
        return camera;
    }

    CQueltPathSceneNode* Path;
    u32 Next = PATH_START;
};

TEST_F(FollowPath, TheFirstFrameOnlyRecordsTheNodeThenTheNodeStartsAgainAfterTheEnd)
{
    scene::ISceneNode* node = addSquare(core::vector3df(1.f, 2.f, 3.f));
    follow(node);
    at(PATH_START);
    EXPECT_EQ(core::vector3df(1.f, 2.f, 3.f), node->getPosition());
    at(PATH_START + 2500);
    expectNear(core::vector3df(110.f, 5.f, 5.f), node->getPosition());
    at(PATH_START + 5000);
    expectNear(core::vector3df(120.f, 0.f, 0.f), node->getPosition());
    at(PATH_START + 5001);
    expectNear(core::vector3df(100.f, 0.f, 0.f), node->getPosition(), 0.1f);
}

TEST_F(FollowPath, StopHoldsTheEndAndSwitchToCameraSwitchesOnce)
{
    scene::ISceneNode* stopping = addSquare(core::vector3df(0.f, 0.f, 0.f));
    follow(stopping, scene::EPER_STOP);
    scene::ISceneNode* switching = addSquare(core::vector3df(0.f, 0.f, 0.f));
    follow(switching, scene::EPER_SWITCH_TO_CAMERA)->Camera = "second";
    auto* second = static_cast<scene::ICameraSceneNode*>(addCamera("second"));

    runUntil(PATH_START + 5000);
    EXPECT_EQ(Camera, Manager->getActiveCamera());
    at(PATH_START + 5001);
    EXPECT_EQ(second, Manager->getActiveCamera());
    Manager->setActiveCamera(Camera);
    at(PATH_START + 9000);
    EXPECT_EQ(Camera, Manager->getActiveCamera()) << "switched once";
    expectNear(core::vector3df(120.f, 0.f, 0.f), stopping->getPosition());
    expectNear(core::vector3df(120.f, 0.f, 0.f), switching->getPosition());
}

TEST_F(FollowPath, StartAgainWithActionRunsOncePerRoundAndStopWithActionOnce)
{
    scene::ISceneNode* rounds = addSquare(core::vector3df(0.f, 0.f, 0.f));
    followWithActions(rounds, scene::EPER_START_AGAIN_AND_DO_ACTION);
    runUntil(PATH_START + 5000);
    EXPECT_TRUE(Runs.empty());
    runUntil(PATH_START + 5008);
    EXPECT_EQ(1u, Runs.size());
    runUntil(PATH_START + 15100);
    EXPECT_EQ(std::vector<scene::ISceneNode*>(3, rounds), Runs);

    Runs.clear();
    rounds->removeAnimators();
    scene::ISceneNode* once = addSquare(core::vector3df(0.f, 0.f, 0.f));
    followWithActions(once, scene::EPER_STOP_AND_DO_ACTION);
    runUntil(PATH_START + 30000);
    EXPECT_EQ(std::vector<scene::ISceneNode*>(1, once), Runs);
}

TEST_F(FollowPath, AClosedPathIgnoresTheRulesAndANegativeTimeRunsItBackwards)
{
    Path->setClosedCircle(true);
    scene::ISceneNode* forwards = addSquare(core::vector3df(0.f, 0.f, 0.f));
    followWithActions(forwards, scene::EPER_STOP_AND_DO_ACTION);
    scene::ISceneNode* backwards = addSquare(core::vector3df(0.f, 0.f, 0.f));
    followWithActions(backwards, scene::EPER_STOP_AND_DO_ACTION)->TimeNeeded = -5000;
    at(PATH_START);
    at(PATH_START + 6250);
    EXPECT_TRUE(Runs.empty());
    expectNear(Path->getPathPosition(0.25f, false), forwards->getPosition());
    expectNear(Path->getPathPosition(0.75f, false), backwards->getPosition());
}

TEST_F(FollowPath, AnInactiveCameraWaitsOnTheFirstPointAndRestartsWhenActivated)
{
    auto* rider = static_cast<scene::ICameraSceneNode*>(addCamera("rider"));
    follow(rider);
    at(PATH_START);
    at(PATH_START + 2000);
    expectNear(core::vector3df(100.f, 0.f, 0.f), rider->getPosition());

    Manager->setActiveCamera(rider);
    at(PATH_START + 3000);
    expectNear(core::vector3df(100.f, 0.f, 0.f), rider->getPosition());
    at(PATH_START + 5500);
    expectNear(core::vector3df(110.f, 5.f, 5.f), rider->getPosition());

    Manager->setActiveCamera(Camera);
    at(PATH_START + 6000);
    expectNear(core::vector3df(100.f, 0.f, 0.f), rider->getPosition());
    Manager->setActiveCamera(rider);
    at(PATH_START + 7000);
    at(PATH_START + 9500);
    expectNear(core::vector3df(110.f, 5.f, 5.f), rider->getPosition());
}

TEST_F(FollowPath, LookingAlongThePathTurnsNodesAndAimsCameras)
{
    Path->getPoints()[1].set(10.f, 0.f, 0.f);
    scene::ISceneNode* node = addSquare(core::vector3df(0.f, 0.f, 0.f));
    follow(node)->LookIntoMovementDirection = true;
    auto* camera = static_cast<scene::ICameraSceneNode*>(addCamera("rider"));
    CQueltAnimatorFollowPath* aiming = follow(camera);
    aiming->LookIntoMovementDirection = true;
    aiming->OnlyMoveWhenCameraActive = false;
    at(PATH_START);
    at(PATH_START + 1000);
    expectNear(core::vector3df(0.f, 90.f, 0.f), node->getRotation());
    expectNear(camera->getPosition() + core::vector3df(100.f, 0.f, 0.f), camera->getTarget());
}

TEST_F(FollowPath, APathNameOfAnotherNodeKindLeavesTheBehaviourIdle)
{
    scene::ISceneNode* node = addSquare(core::vector3df(1.f, 1.f, 1.f));
    follow(node)->PathToFollow = "rider";
    addCamera("rider");
    runUntil(PATH_START + 2000);
    EXPECT_EQ(core::vector3df(1.f, 1.f, 1.f), node->getPosition());
    EXPECT_EQ(nullptr, static_cast<CQueltAnimatorFollowPath*>(*node->getAnimators().begin())->getPathNode());
}

} // namespace
