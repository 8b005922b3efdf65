// The behaviour factory and the stored forms of the triggers: payload bytes and attributes
// both round-trip, list presence flags and list attributes, and clones with their own lists.
#include <gtest/gtest.h>

#include <memory>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/CQueltAnimatorOnCollide.h"
#include "player/behaviours/CQueltAnimatorOnFirstFrame.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "player/behaviours/CQueltAnimatorOnMouseMove.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/behaviours/behaviourTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using doctest::ByteBuilder;
using doctest::Bytes;

namespace {

// A list of a scene switch and a quit.
ByteBuilder someList()
{
    return actiontest::actionListChunk({actiontest::actionChunk(10, ByteBuilder().str("hall").s32le(0)),
                                        actiontest::actionChunk(14, ByteBuilder().s32le(0))});
}

ByteBuilder withList(ByteBuilder bytes)
{
    return bytes.s32le(1).bytes(someList().Data);
}

// Each trigger's payload with settings that differ from the defaults.
struct SStoredTrigger
{
    s32 type;
    Bytes payload;
};

std::vector<SStoredTrigger> storedTriggers()
{
    return {
        {107, withList(ByteBuilder().u8s({1, 0}).s32le(0)).Data},
        {108, withList(ByteBuilder().s32le(1).s32le(1).f32le(2.5f).s32le(42).s32le(0)).Data},
        {110, withList(ByteBuilder().u8s({0, 1}).s32le(0)).s32le(0).Data},
        {110, withList(withList(ByteBuilder().u8s({1, 1}).s32le(0))).Data},
        {111, withList(ByteBuilder().s32le(250).s32le(0)).Data},
        {112, withList(ByteBuilder().s32le(1).s32le(37).u8s({1}).s32le(0)).Data},
        {116, ByteBuilder().u8s({1}).s32le(0).s32le(0).Data},
    };
}

class BehaviourForms : public BehaviourSceneTest
{
protected:
    BehaviourForms() : Cursor(new CTestCursor())
    {
        scene::ISceneNode* door = addSquare(core::vector3df(0.f, 0.f, 0.f));
        door->setID(42);
        door->setName("door");
    }
    ~BehaviourForms() override { Cursor->drop(); }

    // A behaviour of the type from the factory; null for types it does not make.
    scene::ISceneNodeAnimator* create(s32 type, IQueltSerializationSupport*& support)
    {
        return createBehaviorAnimator(type, Manager, Cursor, &support);
    }

    // A behaviour of the type read from the payload; reports whether the whole payload was read.
    scene::ISceneNodeAnimator* read(s32 type, const Bytes& payload, bool& readWhole)
    {
        return readBehaviour(type, payload, Manager, Cursor, nullptr, readWhole);
    }

    Bytes payloadOf(scene::ISceneNodeAnimator* behaviour) { return behaviourPayload(behaviour); }

    io::IAttributes* attributesOf(scene::ISceneNodeAnimator* behaviour)
    {
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        behaviour->serializeAttributes(attributes);
        return attributes;
    }

    CTestCursor* Cursor;
};

TEST_F(BehaviourForms, TheFactoryMakesTheBehavioursOfThisBuildOnly)
{
    IQueltSerializationSupport* untouched = reinterpret_cast<IQueltSerializationSupport*>(0x1);
    for (s32 type : {99, 117}) {
        IQueltSerializationSupport* support = untouched;
        EXPECT_EQ(nullptr, create(type, support)) << type;
        EXPECT_EQ(untouched, support);
    }
    for (s32 type : {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116}) {
        IQueltSerializationSupport* support = nullptr;
        scene::ISceneNodeAnimator* behaviour = create(type, support);
        ASSERT_NE(nullptr, behaviour);
        EXPECT_EQ(type, behaviour->getType());
        EXPECT_EQ(dynamic_cast<IQueltSerializationSupport*>(behaviour), support);
        EXPECT_EQ(1, behaviour->getReferenceCount()) << "not registered for events";
        behaviour->drop();
    }
    scene::ISceneNodeAnimator* withoutSupport = createBehaviorAnimator(107, Manager, nullptr, nullptr);
    ASSERT_NE(nullptr, withoutSupport);
    withoutSupport->drop();
}

TEST_F(BehaviourForms, PayloadsAndAttributesRoundTrip)
{
    for (const SStoredTrigger& stored : storedTriggers()) {
        bool readWhole = false;
        scene::ISceneNodeAnimator* behaviour = read(stored.type, stored.payload, readWhole);
        EXPECT_TRUE(readWhole) << stored.type;
        EXPECT_EQ(stored.payload, payloadOf(behaviour)) << stored.type;

        io::IAttributes* attributes = attributesOf(behaviour);
        IQueltSerializationSupport* support = nullptr;
        scene::ISceneNodeAnimator* copy = create(stored.type, support);
        // The chosen node's name only keeps the node already chosen.
        if (auto* proximity = dynamic_cast<scene::CQueltAnimatorOnCollide*>(copy))
            proximity->setOtherNodeId(42);
        copy->deserializeAttributes(attributes);
        EXPECT_EQ(stored.payload, payloadOf(copy)) << "attributes of " << stored.type;
        attributes->drop();
        copy->drop();
        behaviour->drop();
    }
}

TEST_F(BehaviourForms, ChoicesAreWrittenAsNamedLiterals)
{
    bool readWhole = false;
    scene::ISceneNodeAnimator* key = read(112, storedTriggers()[5].payload, readWhole);
    io::IAttributes* attributes = attributesOf(key);
    EXPECT_STREQ("Left", attributes->getAttributeAsEnumeration("Key"));
    EXPECT_STREQ("Key Left Up", attributes->getAttributeAsEnumeration("KeyEvent"));
    EXPECT_FALSE(attributes->existsAttribute("OnlyIfCameraActive")) << "shown for cameras only";
    attributes->setAttribute("Key", "a");
    key->deserializeAttributes(attributes);
    EXPECT_EQ(255, static_cast<scene::CQueltAnimatorOnKeyPress*>(key)->getKey());
    attributes->drop();
    key->drop();

    scene::ISceneNodeAnimator* proximity = read(108, storedTriggers()[1].payload, readWhole);
    attributes = attributesOf(proximity);
    EXPECT_STREQ("A scene node", attributes->getAttributeAsEnumeration("Near to what"));
    EXPECT_STREQ("door", attributes->getAttributeAsEnumeration("Near to which SceneNode"));
    EXPECT_STREQ("Leaves Radius", attributes->getAttributeAsEnumeration("Triggered when"));
    attributes->drop();
    proximity->drop();
}

TEST_F(BehaviourForms, OnlyIfCameraActiveIsShownForAKeyTriggerOnACameraInTheScene)
{
    CQueltCameraSceneNode* camera = new CQueltCameraSceneNode(nullptr, Manager->getRootSceneNode(), Manager, 5);
    camera->drop();
    scene::CQueltAnimatorOnKeyPress trigger(Manager);
    scene::ISceneNodeAnimator* onCamera = trigger.createClone(camera, Manager);
    io::IAttributes* attributes = attributesOf(onCamera);
    EXPECT_TRUE(attributes->getAttributeAsBool("OnlyIfCameraActive"));
    attributes->setAttribute("OnlyIfCameraActive", false);
    onCamera->deserializeAttributes(attributes);
    EXPECT_FALSE(static_cast<scene::CQueltAnimatorOnKeyPress*>(onCamera)->getOnlyIfCameraActive());
    attributes->drop();

    camera->grab();
    camera->remove();
    attributes = attributesOf(onCamera);
    EXPECT_FALSE(attributes->existsAttribute("OnlyIfCameraActive")) << "the camera left the scene";
    attributes->drop();
    camera->drop();
    Manager->unregisterEventReceiverAnimator(onCamera);
    onCamera->drop();
}

TEST_F(BehaviourForms, AbsentListsStayAbsentAndListAttributesReplaceByPointer)
{
    scene::CQueltAnimatorTimer timer(Manager);
    const Bytes noList = ByteBuilder().s32le(5000).s32le(0).s32le(0).Data;
    EXPECT_EQ(noList, payloadOf(&timer));

    IVQActionHandler* list = countingList(Runs);
    io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
    attributes->addRefCountedUserPointer("Action", list);
    timer.deserializeAttributes(attributes);
    EXPECT_EQ(list, timer.getAction());
    const s32 references = list->getReferenceCount();
    timer.deserializeAttributes(attributes);
    EXPECT_EQ(references, list->getReferenceCount()) << "the same list again";

    attributes->setAttribute("Action", 7); // another type leaves the list
    timer.deserializeAttributes(attributes);
    EXPECT_EQ(list, timer.getAction());

    io::IAttributes* cleared = Device->getFileSystem()->createEmptyAttributes();
    cleared->addRefCountedUserPointer("Action", nullptr);
    timer.deserializeAttributes(cleared);
    EXPECT_EQ(nullptr, timer.getAction());
    EXPECT_EQ(references - 1, list->getReferenceCount());
    cleared->drop();
    attributes->drop();
    list->drop();
}

TEST_F(BehaviourForms, ClonesCarryTheSettingsWithCopiedListsButNoRunState)
{
    for (const SStoredTrigger& stored : storedTriggers()) {
        bool readWhole = false;
        scene::ISceneNodeAnimator* behaviour = read(stored.type, stored.payload, readWhole);
        scene::ISceneNodeAnimator* clone = behaviour->createClone(nullptr, Manager);
        EXPECT_EQ(stored.payload, payloadOf(clone)) << stored.type;
        auto* trigger = dynamic_cast<scene::CQueltActionTrigger*>(behaviour);
        auto* clonedTrigger = dynamic_cast<scene::CQueltActionTrigger*>(clone);
        if (trigger->getAction()) {
            EXPECT_NE(trigger->getAction(), clonedTrigger->getAction());
            EXPECT_EQ(1, clonedTrigger->getAction()->getReferenceCount());
        }
        clone->drop();
        behaviour->drop();
    }

    scene::CQueltAnimatorOnClick click(Manager);
    scene::ITriangleSelector* selector = Manager->createTriangleSelectorFromBoundingBox(Camera);
    click.setWorldTriangleSelector(selector);
    scene::ISceneNode* node = addSquare(core::vector3df(0.f, 0.f, 0.f));
    scene::ISceneNodeAnimator* clone = click.createClone(node, Manager);
    EXPECT_EQ(nullptr, static_cast<scene::CQueltAnimatorOnClick*>(clone)->getWorldTriangleSelector());
    EXPECT_EQ(2, clone->getReferenceCount()) << "a clone with a node registers at once";
    Manager->unregisterEventReceiverAnimator(clone);
    clone->drop();
    selector->drop();
}

TEST_F(BehaviourForms, ActionsAreFoundInTheListsExceptByTheFirstFrameTrigger)
{
    for (const SStoredTrigger& stored : storedTriggers()) {
        const Bytes payload = stored.type == 116 ? withList(ByteBuilder().u8s({1}).s32le(0)).Data : stored.payload;
        bool readWhole = false;
        scene::ISceneNodeAnimator* behaviour = read(stored.type, payload, readWhole);
        EXPECT_EQ(stored.type != 116, behaviour->findActionByType(14) != nullptr) << stored.type;
        EXPECT_EQ(nullptr, behaviour->findActionByType(13));
        behaviour->drop();
    }
}

} // namespace
