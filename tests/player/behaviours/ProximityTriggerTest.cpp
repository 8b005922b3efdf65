// The proximity trigger: entering and leaving the radius of the active camera or a chosen
// node, the node the list runs for, and reading the chosen node from attributes.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "player/behaviours/CQueltAnimatorOnCollide.h"
#include "tests/player/behaviours/behaviourTestSupport.h"

using namespace tarn;
using namespace behaviourtest;

namespace {

class ProximityTrigger : public BehaviourSceneTest
{
protected:
    ProximityTrigger()
        : Node(addSquare(core::vector3df(0.f, 0.f, 0.f))),
          Trigger(attach(Node, new scene::CQueltAnimatorOnCollide(Manager)))
    {
    }

    void moveCameraTo(f32 z)
    {
        Camera->setPosition(core::vector3df(0.f, 0.f, z));
        frame();
    }

    scene::ISceneNode* Node;
    scene::CQueltAnimatorOnCollide* Trigger;
};

TEST_F(ProximityTrigger, TheCameraEntersStrictlyInsideTheRadiusAndRunsTheListForItself)
{
    moveCameraTo(-10.f);
    EXPECT_TRUE(Runs.empty()) << "exactly at the radius is not near";
    moveCameraTo(-9.99f);
    ASSERT_EQ(1u, Runs.size());
    EXPECT_EQ(Camera, Runs[0]);
    moveCameraTo(-5.f);
    EXPECT_EQ(1u, Runs.size());
    moveCameraTo(-20.f);
    moveCameraTo(-9.f);
    EXPECT_EQ(2u, Runs.size());
}

TEST_F(ProximityTrigger, LeavingFiresOnlyAfterHavingBeenNear)
{
    Trigger->setTriggeredWhen(scene::CQueltAnimatorOnCollide::ETW_LEAVES_RADIUS);
    moveCameraTo(-20.f);
    EXPECT_TRUE(Runs.empty());
    moveCameraTo(-5.f);
    EXPECT_TRUE(Runs.empty());
    moveCameraTo(-10.f);
    EXPECT_EQ(1u, Runs.size());
}

TEST_F(ProximityTrigger, AChosenNodeIsFollowedByIdAndItsDeletionLeavesTheTriggerIdle)
{
    scene::ISceneNode* other = addSquare(core::vector3df(0.f, 0.f, 30.f));
    other->setID(42);
    Trigger->setNearToWhat(scene::CQueltAnimatorOnCollide::ENTW_SCENE_NODE);
    Trigger->setOtherNodeId(42);
    moveCameraTo(-1.f);
    EXPECT_TRUE(Runs.empty()) << "the camera does not count";
    other->setPosition(core::vector3df(0.f, 0.f, 3.f));
    other->updateAbsolutePosition(); // it is animated after the trigger's node
    frame();
    ASSERT_EQ(1u, Runs.size());
    EXPECT_EQ(other, Runs[0]);

    other->remove();
    frame();
    EXPECT_EQ(1u, Runs.size());

    Node->setID(7);
    Trigger->setOtherNodeId(7);
    frame();
    EXPECT_EQ(1u, Runs.size()) << "its own node never counts";
}

TEST_F(ProximityTrigger, TheChosenNodeReadsFromANumberOrKeepsItsOwnName)
{
    scene::ISceneNode* other = addSquare(core::vector3df(0.f, 0.f, 30.f));
    other->setID(12);
    other->setName("door");
    const struct
    {
        const char* text;
        s32 before;
        s32 after;
    } cases[] = {
        {"42", -1, 42}, {"door", 12, 12}, {"door", 13, -1}, {"<select>", 12, -1}, {"7", 12, -1}, {"", 12, -1},
    };
    for (const auto& c : cases) {
        Trigger->setOtherNodeId(c.before);
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        attributes->addString("Near to which SceneNode", c.text);
        attributes->addFloat("Distance", -4.f);
        Trigger->deserializeAttributes(attributes);
        attributes->drop();
        EXPECT_EQ(c.after, Trigger->getOtherNodeId()) << c.text;
        EXPECT_EQ(4.f, Trigger->getDistance());
    }
}

} // namespace
