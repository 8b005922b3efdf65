// The fly-straight behaviour on scene frames at chosen virtual times: positions on its line,
// the end of a run, moving a camera's target, and bullets hitting game actors.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "player/behaviours/CQueltAnimatorFlyStraight.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/behaviourScene.h"
#include "tests/player/behaviours/motionTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using doctest::ByteBuilder;
using scene::CQueltAnimatorFlyStraight;

namespace {

const core::vector3df ORIGIN(0.f, 0.f, 0.f);
const core::vector3df END(100.f, 0.f, 0.f);
const u32 FLIGHT_START = 2000;

class FlyStraight : public MotionSceneTest
{
protected:
    FlyStraight() : Node(addSquare(ORIGIN, 1.f)) {}

    // A run from the origin to END in 1000 ms from FLIGHT_START, held by the node.
    CQueltAnimatorFlyStraight* fly(scene::ISceneNode* node, bool loop, bool removeWhenDone = false,
                                   bool moveCameraTarget = false, scene::ISceneManager* manager = nullptr)
    {
        auto* flight = new CQueltAnimatorFlyStraight(ORIGIN, END, 1000, loop, FLIGHT_START, removeWhenDone, moveCameraTarget,
                                                     true, manager);
        node->addAnimator(flight);
        flight->drop();
        return flight;
    }

    // The node's x at the virtual time.
    f32 xAt(u32 virtualMs)
    {
        at(virtualMs);
        return Node->getPosition().X;
    }

    bool isInScene(scene::ISceneNode* node) { return node->getParent() != nullptr; }

    core::vector3df impact() { return Manager->getParameters()->getAttributeAsVector3d(BULLET_IMPACT_PARAMETER); }

    // A square of half size 5 at the position (relative to the parent, else under the root)
    // carrying a game actor that stands still and records its hits in Hits; the scene holds
    // both.
    scene::ISceneNode* addActor(const core::vector3df& position, s32 health, scene::ISceneNode* parent = nullptr)
    {
        scene::ISceneNode* square = addSquare(position);
        if (parent)
            parent->addChild(square);
        auto* actor = new scene::CQueltAnimatorGameAI(Manager);
        actor->Mode = scene::EAM_PLAYER;
        actor->setHealth(health);
        IVQActionHandler* onHit = countingList(Hits);
        actor->setActionList(scene::CQueltAnimatorGameAI::EAL_ON_HIT, onHit);
        onHit->drop();
        square->addAnimator(actor);
        actor->drop();
        return square;
    }

    static s32 healthOf(scene::ISceneNode* node) { return findGameActor(node)->getHealth(); }

    // Makes Node a bullet from the origin to END dealing 30, shot by shooter, with a counting
    // list; the test keeps Node to look at it after the scene let go of it.
    void fireFrom(scene::ISceneNode* shooter)
    {
        CQueltAnimatorFlyStraight* bullet = fly(Node, false, true, false, Manager);
        bullet->setBulletTest(shooter, 30);
        IVQActionHandler* list = countingList(Runs);
        bullet->setActionWhenDone(list);
        list->drop();
        Node->grab();
    }

    scene::ISceneNode* Node;
    std::vector<scene::ISceneNode*> Hits;
};

TEST_F(FlyStraight, RunsAlongTheLineOnceOrOverAndOver)
{
    struct Case
    {
        bool loop;
        u32 time;
        f32 x;
    } cases[] = {{true, FLIGHT_START + 250, 25.f}, {true, FLIGHT_START + 1250, 25.f}, {true, FLIGHT_START + 1999, 99.9f},
                 {false, FLIGHT_START + 250, 25.f}, {false, FLIGHT_START + 1000, 100.f}, {false, FLIGHT_START + 9000, 100.f}};
    for (const Case& c : cases) {
        CQueltAnimatorFlyStraight* flight = fly(Node, c.loop);
        EXPECT_NEAR(c.x, xAt(c.time), 0.01f) << c.loop << " at " << c.time;
        Node->removeAnimator(flight);
    }
}

TEST_F(FlyStraight, AStoredRunMovesAtItsOwnSpeedAndARunOfNoTimeIsAtItsEndLoopOrNot)
{
    setVirtualTime(FLIGHT_START);
    const ByteBuilder line = ByteBuilder().f32le(0.f).f32le(10.f).f32le(0.f).f32le(0.f).f32le(10.f).f32le(40.f);
    struct Case
    {
        s32 timeForWay;
        bool loop;
        f32 zAtStart;
        f32 zASecondLater;
    } cases[] = {{4000, true, 0.f, 10.f}, {0, true, 40.f, 40.f}, {0, false, 40.f, 40.f}, {-5, true, 40.f, 40.f}};
    for (const Case& c : cases) {
        bool readWhole = false;
        scene::ISceneNodeAnimator* flight = readBehaviour(
            scene::EBT_FLY_STRAIGHT, ByteBuilder(line).s32le(c.timeForWay).u8s({c.loop}).Data, Manager, nullptr,
            nullptr, readWhole);
        Node->addAnimator(flight);
        flight->drop();
        at(FLIGHT_START);
        expectNear(core::vector3df(0.f, 10.f, c.zAtStart), Node->getPosition());
        at(FLIGHT_START + 1000);
        expectNear(core::vector3df(0.f, 10.f, c.zASecondLater), Node->getPosition());
        Node->removeAnimators();
    }
}

TEST_F(FlyStraight, TheEndOfARunReportsRunsItsListQueuesTheNodeAndRemovesTheBehaviour)
{
    CQueltAnimatorFlyStraight* flight = fly(Node, false, true, false, Manager);
    IVQActionHandler* list = countingList(Runs);
    flight->setActionWhenDone(list);
    list->drop();
    Node->grab();

    at(FLIGHT_START + 999);
    EXPECT_TRUE(Runs.empty());
    EXPECT_FALSE(Manager->getParameters()->existsAttribute(BULLET_IMPACT_PARAMETER));
    at(FLIGHT_START + 1000);
    EXPECT_EQ(std::vector<scene::ISceneNode*>({Node}), Runs);
    expectNear(END, impact());
    EXPECT_TRUE(Node->getAnimators().empty());
    at(FLIGHT_START + 1016);
    EXPECT_FALSE(isInScene(Node)) << "deleted by the next frame";
    Node->drop();
}

TEST_F(FlyStraight, WithoutRemovalAFinishedRunRepeatsItsEndEveryFrameAndWithoutSceneItOnlyRunsTheList)
{
    CQueltAnimatorFlyStraight* flight = fly(Node, false);
    IVQActionHandler* list = countingList(Runs);
    flight->setActionWhenDone(list);
    list->drop();
    for (u32 time : {FLIGHT_START + 1000, FLIGHT_START + 1016, FLIGHT_START + 1032})
        at(time);
    EXPECT_EQ(std::vector<scene::ISceneNode*>({Node, Node, Node}), Runs);
    EXPECT_EQ(1u, Node->getAnimators().size());
    EXPECT_TRUE(isInScene(Node));
    EXPECT_FALSE(Manager->getParameters()->existsAttribute(BULLET_IMPACT_PARAMETER));
    expectNear(END, Node->getPosition());
}

TEST_F(FlyStraight, MovingACameraTargetMovesOnlyTheTargetAndOnAMeshNothingYetTheRunEnds)
{
    fly(Camera, false, true, true);
    at(FLIGHT_START + 500);
    expectNear(core::vector3df(50.f, 0.f, 0.f), Camera->getTarget());
    expectNear(core::vector3df(0.f, 0.f, -50.f), Camera->getPosition());

    Node->setPosition(core::vector3df(7.f, 0.f, 0.f));
    CQueltAnimatorFlyStraight* flight = fly(Node, false, true, true, Manager);
    IVQActionHandler* list = countingList(Runs);
    flight->setActionWhenDone(list);
    list->drop();
    at(FLIGHT_START + 600);
    expectNear(core::vector3df(7.f, 0.f, 0.f), Node->getPosition());
    Node->grab();
    at(FLIGHT_START + 1000);
    EXPECT_EQ(std::vector<scene::ISceneNode*>({Node}), Runs);
    expectNear(core::vector3df(7.f, 0.f, 0.f), impact());
    at(FLIGHT_START + 1016);
    EXPECT_FALSE(isInScene(Node));
    Node->drop();
}

TEST_F(FlyStraight, AClonedRunMovesTheSameWayButReportsNothing)
{
    CQueltAnimatorFlyStraight* flight = fly(Node, false, true, false, Manager);
    IVQActionHandler* list = countingList(Runs);
    flight->setActionWhenDone(list);
    list->drop();
    scene::ISceneNode* other = addSquare(ORIGIN);
    scene::ISceneNodeAnimator* clone = flight->createClone(other, Manager);
    other->addAnimator(clone);
    clone->drop();
    Node->removeAnimator(flight);

    at(FLIGHT_START + 250);
    expectNear(core::vector3df(25.f, 0.f, 0.f), other->getPosition());
    at(FLIGHT_START + 1000);
    expectNear(END, other->getPosition());
    EXPECT_TRUE(other->getAnimators().empty());
    EXPECT_TRUE(isInScene(other));
    EXPECT_TRUE(Runs.empty());
    EXPECT_FALSE(Manager->getParameters()->existsAttribute(BULLET_IMPACT_PARAMETER));
}

TEST_F(FlyStraight, ABulletHitsTheFirstLivingActorItTouchesInTreeOrderLeavingOutTheShooter)
{
    // All three touch the bullet at x = 50; depth first, the shooter's child comes before the
    // other actor.
    scene::ISceneNode* shooter = addActor(core::vector3df(50.f, 0.f, 0.f), 100);
    scene::ISceneNode* child = addActor(ORIGIN, 100, shooter);
    scene::ISceneNode* other = addActor(core::vector3df(52.f, 0.f, 0.f), 100);
    fireFrom(shooter);

    at(FLIGHT_START);
    at(FLIGHT_START + 400);
    EXPECT_TRUE(Runs.empty());
    at(FLIGHT_START + 500);
    EXPECT_EQ(std::vector<scene::ISceneNode*>({child}), Hits);
    EXPECT_EQ(70, healthOf(child));
    EXPECT_EQ(100, healthOf(shooter));
    EXPECT_EQ(100, healthOf(other));
    EXPECT_EQ(std::vector<scene::ISceneNode*>({Node}), Runs);
    expectNear(core::vector3df(50.f, 0.f, 0.f), impact());
    at(FLIGHT_START + 516);
    EXPECT_FALSE(isInScene(Node));
    Node->drop();
}

TEST_F(FlyStraight, ABulletPassesDeadActorsAndTouchingBoxesCount)
{
    scene::ISceneNode* dead = addActor(core::vector3df(50.f, 0.f, 0.f), 0);
    // Its box begins at x = 56, where the bullet's box (half size 1) ends at 550 ms.
    scene::ISceneNode* alive = addActor(core::vector3df(61.f, 0.f, 0.f), 100);
    fireFrom(nullptr);
    at(FLIGHT_START + 500);
    at(FLIGHT_START + 549);
    EXPECT_TRUE(Hits.empty());
    at(FLIGHT_START + 550);
    EXPECT_EQ(std::vector<scene::ISceneNode*>({alive}), Hits);
    EXPECT_EQ(0, healthOf(dead));
    EXPECT_EQ(70, healthOf(alive));
    EXPECT_EQ(1u, Runs.size());
    Node->drop();
}

TEST_F(FlyStraight, ABulletTestsNoHitInItsFirstFrame)
{
    scene::ISceneNode* actor = addActor(ORIGIN, 100);
    fireFrom(nullptr);
    at(FLIGHT_START);
    EXPECT_TRUE(Hits.empty());
    EXPECT_TRUE(isInScene(Node));
    at(FLIGHT_START + 16);
    EXPECT_EQ(std::vector<scene::ISceneNode*>({actor}), Hits);
    at(FLIGHT_START + 32);
    EXPECT_FALSE(isInScene(Node));
    Node->drop();
}

TEST_F(FlyStraight, ABulletHoldsItsShooterUntilItGoes)
{
    scene::ISceneNode* shooter = addSquare(core::vector3df(0.f, 50.f, 0.f));
    const s32 before = shooter->getReferenceCount();
    fireFrom(shooter);
    EXPECT_EQ(before + 1, shooter->getReferenceCount());
    at(FLIGHT_START + 1000);
    EXPECT_EQ(before, shooter->getReferenceCount());
    Node->drop();
}

} // namespace
