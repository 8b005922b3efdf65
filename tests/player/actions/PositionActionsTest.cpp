// The position and camera-target actions on a scene of their own at chosen virtual times:
// how each type chooses its point, and moves at once or along a line over time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/IAttributes.h"
#include "player/actions/CVQActionChangeSceneNodePosition.h"
#include "player/actions/CVQActionSetCameraTarget.h"
#include "player/behaviours/CQueltAnimatorFlyStraight.h"
#include "player/behaviours/behaviourScene.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "tests/player/behaviours/motionTestSupport.h"

using namespace tarn;
using namespace behaviourtest;

namespace {

class PositionActions : public MotionSceneTest
{
protected:
    PositionActions() : Node(addSquare(core::vector3df(10.f, 0.f, 0.f)))
    {
        Node->setID(5);
        Other = addSquare(core::vector3df(0.f, 20.f, 0.f));
        Other->setID(6);
    }

    // A position action of the type moving Node by the vector; run with run().
    CVQActionChangeSceneNodePosition* positionAction(s32 type, const core::vector3df& vector)
    {
        auto* action = new CVQActionChangeSceneNodePosition();
        action->Move.PositionType = type;
        action->Move.Node = SVQNodeReference{5, false};
        action->Move.Vector = vector;
        return action;
    }

    // A camera-target action of the type aimed at the camera by the vector.
    CVQActionSetCameraTarget* cameraAction(s32 type, const core::vector3df& vector, s32 cameraId = 7)
    {
        auto* action = new CVQActionSetCameraTarget();
        action->Move.PositionType = type;
        action->Move.Node = SVQNodeReference{cameraId, false};
        action->Move.Vector = vector;
        return action;
    }

    // Runs the action once with Node as current node, then drops it.
    void run(IVQAction* action)
    {
        action->execute(Node, Manager);
        action->drop();
    }

    // Node's position after the action ran.
    core::vector3df movedBy(IVQAction* action)
    {
        run(action);
        return Node->getPosition();
    }

    scene::ISceneNode* Node;
    scene::ISceneNode* Other;
};

TEST_F(PositionActions, EachTypeChoosesItsPoint)
{
    const core::vector3df offset(1.f, 2.f, 3.f);
    expectNear(offset, movedBy(positionAction(EPC_SET_FIXED, offset)));
    expectNear(core::vector3df(2.f, 4.f, 6.f), movedBy(positionAction(EPC_MOVE_BY, offset)));

    auto* relative = positionAction(EPC_SET_RELATIVE_TO_NODE, offset);
    relative->Move.Relative = SVQNodeReference{6, false};
    expectNear(core::vector3df(1.f, 22.f, 3.f), movedBy(relative));
    auto* toNone = positionAction(EPC_SET_RELATIVE_TO_NODE, offset);
    toNone->Move.Relative = SVQNodeReference{99, false};
    // No relative node: it stays.
    expectNear(core::vector3df(1.f, 22.f, 3.f), movedBy(toNone));

    // An unknown type.

    expectNear(core::vector3df(1.f, 22.f, 3.f), movedBy(positionAction(9, offset)));
}

TEST_F(PositionActions, TheFacingDirectionIsTheTurnedXAxisOrTowardAnAuthoredCamerasTarget)
{
    Node->setPosition(core::vector3df(0.f, 0.f, 0.f));
    expectNear(core::vector3df(5.f, 0.f, 0.f), movedBy(positionAction(EPC_MOVE_FACING, core::vector3df(0.f, 0.f, 5.f))));

    // Turned by its parent: the absolute turn counts.
    Other->setRotation(core::vector3df(0.f, 90.f, 0.f));
    Other->addChild(Node);
    Node->setPosition(core::vector3df(0.f, 0.f, 0.f));
    Manager->drawAll();
    const core::vector3df turned = movedBy(positionAction(EPC_MOVE_FACING, core::vector3df(3.f, 0.f, 4.f)));
    EXPECT_NEAR(0.f, turned.X, 0.001f);
    EXPECT_NEAR(5.f, std::fabs(turned.Z), 0.001f);

    auto* camera = new CQueltCameraSceneNode(nullptr, Manager->getRootSceneNode(), Manager, 7);
    camera->setPosition(core::vector3df(0.f, 0.f, -50.f));
    camera->setTarget(core::vector3df(0.f, 0.f, 50.f));
    auto* forward = positionAction(EPC_MOVE_FACING, core::vector3df(5.f, 0.f, 0.f));
    forward->Move.Node.Id = 7;
    run(forward);
    expectNear(core::vector3df(0.f, 0.f, -45.f), camera->getPosition());
    camera->drop();
}

TEST_F(PositionActions, ARandomPointLiesInTheBoxOfBothCornersInStepsOfAThousandth)
{
    auto* random = positionAction(EPC_SET_RANDOM_IN_AREA, core::vector3df(10.f, 0.f, 0.f));
    random->SecondVector.set(0.f, 0.f, 0.f);
    f32 smallest = 10.f;
    f32 largest = 0.f;
    for (int i = 0; i < 2000; ++i) {
        random->execute(Node, Manager);
        const core::vector3df p = Node->getPosition();
        EXPECT_EQ(0.f, p.Y);
        EXPECT_EQ(0.f, p.Z);
        EXPECT_NEAR(std::round(p.X * 100.f), p.X * 100.f, 0.01f);
        smallest = core::min_(smallest, p.X);
        largest = core::max_(largest, p.X);
    }
    random->drop();
    EXPECT_GE(smallest, 0.f);
    EXPECT_LT(smallest, 0.1f);
    EXPECT_LE(largest, 9.99f + 1e-4f);
    EXPECT_GT(largest, 9.9f);
}

TEST_F(PositionActions, ThePointOfTheLastImpactIsUsedOnceThereIsOne)
{
    auto* fromImpact = positionAction(EPC_SET_RELATIVE_TO_IMPACT, core::vector3df(0.f, 1.f, 0.f));
    fromImpact->execute(Node, Manager);
    // Before any impact it stays.
    expectNear(core::vector3df(10.f, 0.f, 0.f), Node->getPosition());
    Manager->getParameters()->setAttribute(BULLET_IMPACT_PARAMETER, core::vector3df(4.f, 5.f, 6.f));
    fromImpact->execute(Node, Manager);
    fromImpact->drop();
    expectNear(core::vector3df(4.f, 6.f, 6.f), Node->getPosition());
}

TEST_F(PositionActions, AnAnimatedMoveFliesItsTimeAndGoesWhileATimeOfZeroMovesAtOnce)
{
    setVirtualTime(3000);
    auto* animated = positionAction(EPC_MOVE_BY, core::vector3df(0.f, 0.f, 8.f));
    animated->Move.Animated = true;
    animated->Move.TimeMs = 400;
    run(animated);
    ASSERT_EQ(1u, Node->getAnimators().size());
    EXPECT_EQ(scene::EBT_FLY_STRAIGHT, (*Node->getAnimators().begin())->getType());
    at(3100);
    expectNear(core::vector3df(10.f, 0.f, 2.f), Node->getPosition());
    at(3400);
    expectNear(core::vector3df(10.f, 0.f, 8.f), Node->getPosition());
    EXPECT_TRUE(Node->getAnimators().empty());
    at(3416);
    EXPECT_EQ(Manager->getRootSceneNode(), Node->getParent()) << "no node is deleted";

    f32 z = 8.f;
    for (s32 time : {0, -20}) {
        auto* atOnce = positionAction(EPC_MOVE_BY, core::vector3df(0.f, 0.f, 1.f));
        atOnce->Move.Animated = true;
        atOnce->Move.TimeMs = time;
        z += 1.f;
        EXPECT_NEAR(z, movedBy(atOnce).Z, 0.001f) << time;
        EXPECT_TRUE(Node->getAnimators().empty()) << time;
    }
}

TEST_F(PositionActions, CameraTargetsAreFixedOffsetFromTheCameraOrRelativeToANode)
{
    Camera->setID(7);
    auto* fixed = cameraAction(EPC_SET_FIXED, core::vector3df(1.f, 2.f, 3.f));
    run(fixed);
    expectNear(core::vector3df(1.f, 2.f, 3.f), Camera->getTarget());
    run(cameraAction(EPC_MOVE_BY, core::vector3df(0.f, 0.f, 10.f)));
    // From the camera's position.
    expectNear(core::vector3df(0.f, 0.f, -40.f), Camera->getTarget());
    auto* relative = cameraAction(EPC_SET_RELATIVE_TO_NODE, core::vector3df(0.f, 1.f, 0.f));
    relative->Move.Relative = SVQNodeReference{-1, true};
    run(relative);
    expectNear(core::vector3df(10.f, 1.f, 0.f), Camera->getTarget());
    run(cameraAction(EPC_MOVE_FACING, core::vector3df(0.f, 1.f, 0.f)));
    // An unknown type.
    expectNear(core::vector3df(10.f, 1.f, 0.f), Camera->getTarget());
    expectNear(core::vector3df(0.f, 0.f, -50.f), Camera->getPosition());
}

TEST_F(PositionActions, AnAnimatedCameraTargetMovesAlongALineAndAMeshIsLeftAlone)
{
    Camera->setID(7);
    setVirtualTime(3000);
    auto* animated = cameraAction(EPC_SET_FIXED, core::vector3df(40.f, 0.f, 0.f));
    animated->Move.Animated = true;
    animated->Move.TimeMs = 1000;
    run(animated);
    at(3250);
    expectNear(core::vector3df(10.f, 0.f, 0.f), Camera->getTarget());
    at(3000 + 1000);
    expectNear(core::vector3df(40.f, 0.f, 0.f), Camera->getTarget());
    expectNear(core::vector3df(0.f, 0.f, -50.f), Camera->getPosition());
    EXPECT_TRUE(Camera->getAnimators().empty());

    auto* onMesh = cameraAction(EPC_SET_FIXED, core::vector3df(40.f, 0.f, 0.f), 5);
    onMesh->Move.Animated = true;
    run(onMesh);
    EXPECT_TRUE(Node->getAnimators().empty());
    expectNear(core::vector3df(10.f, 0.f, 0.f), Node->getPosition());
}

} // namespace
