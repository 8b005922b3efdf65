// The stored forms of the game actor: the factory's defaults, payloads, attributes and clones
// that round-trip, the patrol wait of payloads without one, the path chosen by name, trimmed
// tags, and cut payloads.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/behaviours/movementTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using doctest::ByteBuilder;
using doctest::Bytes;

namespace {

// The fixed fields up to the animation names: mode, speed, radius, flying, health, the
// tags, patrol radius and turn time.
ByteBuilder actorFields(s32 mode, f32 speed, f32 patrolRadius, s32 turnTime = 500)
{
    return ByteBuilder()
        .s32le(mode)
        .f32le(speed)
        .f32le(200)
        .u8s({0})
        .s32le(100)
        .str("anyactor")
        .str("anyactor")
        .f32le(patrolRadius)
        .s32le(turnTime)
        .f32le(0)
        .f32le(0)
        .f32le(0);
}

ByteBuilder noNames(ByteBuilder bytes)
{
    return bytes.str("").str("").str("").str("");
}

ByteBuilder noLists(ByteBuilder bytes)
{
    return bytes.s32le(0).s32le(0).s32le(0).s32le(0);
}

ByteBuilder scoreList()
{
    return actiontest::actionListChunk({actiontest::actionChunk(14, ByteBuilder().s32le(0))});
}

// Stored actors with other settings: a red path walker with every list and animation names, a
// blue flyer that stands still.
std::vector<Bytes> storedActors()
{
    ByteBuilder walker = ByteBuilder()
                             .s32le(3)
                             .f32le(40)
                             .f32le(300)
                             .u8s({0})
                             .s32le(70)
                             .str("red team")
                             .str("blue")
                             .f32le(150)
                             .s32le(500)
                             .f32le(0)
                             .f32le(90)
                             .f32le(0)
                             .str("Idle")
                             .str("Walk")
                             .str("Die")
                             .str("Shoot")
                             .s32le(7)
                             .s32le(1)
                             .s32le(1500);
    for (int i = 0; i < 4; ++i)
        walker.s32le(1).bytes(scoreList().Data);
    ByteBuilder flyer = ByteBuilder()
                            .s32le(1)
                            .f32le(20)
                            .f32le(0)
                            .u8s({1})
                            .s32le(5)
                            .str("blue")
                            .str("")
                            .f32le(150)
                            .s32le(500)
                            .f32le(1)
                            .f32le(2)
                            .f32le(3);
    flyer = noLists(noNames(flyer).s32le(1).s32le(4000));
    return {walker.Data, flyer.Data};
}

class GameActorForms : public MovementSceneTest
{
protected:
    GameActorForms()
    {
        CQueltPathSceneNode* path = new CQueltPathSceneNode(Manager->getRootSceneNode(), Manager, 7, core::vector3df());
        path->setName("track");
        path->drop();
    }

    scene::ISceneNodeAnimator* read(const Bytes& payload, bool& readWhole)
    {
        return readBehaviour(113, payload, Manager, Cursor, nullptr, readWhole);
    }

    io::IAttributes* attributesOf(scene::ISceneNodeAnimator* behaviour)
    {
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        behaviour->serializeAttributes(attributes);
        return attributes;
    }

    scene::CQueltAnimatorGameAI* create(scene::ISceneManager* manager)
    {
        return static_cast<scene::CQueltAnimatorGameAI*>(createBehaviorAnimator(113, manager, Cursor, nullptr));
    }
};

TEST_F(GameActorForms, TheFactoryGivesTheDefaults)
{
    scene::CQueltAnimatorGameAI* actor = create(Manager);
    const Bytes expected = noLists(noNames(actorFields(2, 50, 150)).s32le(1).s32le(4000)).Data;
    EXPECT_EQ(expected, behaviourPayload(actor));
    EXPECT_EQ(1, actor->getReferenceCount());
    actor->drop();
}

TEST_F(GameActorForms, PayloadsAttributesAndClonesRoundTrip)
{
    for (const Bytes& payload : storedActors()) {
        bool readWhole = false;
        scene::ISceneNodeAnimator* actor = read(payload, readWhole);
        EXPECT_TRUE(readWhole);
        EXPECT_EQ(payload, behaviourPayload(actor));

        io::IAttributes* attributes = attributesOf(actor);
        scene::ISceneNodeAnimator* copy = create(Manager);
        copy->deserializeAttributes(attributes);
        EXPECT_EQ(payload, behaviourPayload(copy)) << "from attributes";
        attributes->drop();
        copy->drop();

        scene::ISceneNodeAnimator* clone = actor->createClone(nullptr, nullptr);
        EXPECT_EQ(payload, behaviourPayload(clone)) << "clone";
        IVQActionHandler* list =
            static_cast<scene::CQueltAnimatorGameAI*>(actor)->getActionList(scene::CQueltAnimatorGameAI::EAL_ON_HIT);
        if (list) {
            EXPECT_NE(list, static_cast<scene::CQueltAnimatorGameAI*>(clone)->getActionList(
                                scene::CQueltAnimatorGameAI::EAL_ON_HIT))
                << "lists are copied";
        }
        clone->drop();
        actor->drop();
    }
}

TEST_F(GameActorForms, AttributesFollowTheMode)
{
    const struct
    {
        s32 mode;
        bool radius;
        bool wait;
        bool path;
    } cases[] = {{0, false, false, false}, {1, false, false, false}, {2, true, true, false}, {3, false, true, true}};
    for (const auto& c : cases) {
        scene::CQueltAnimatorGameAI* actor = create(Manager);
        actor->Mode = c.mode;
        io::IAttributes* attributes = attributesOf(actor);
        EXPECT_EQ(c.radius, attributes->existsAttribute("PatrolRadius")) << c.mode;
        EXPECT_EQ(c.wait, attributes->existsAttribute("PatrolWaitTimeMs")) << c.mode;
        EXPECT_EQ(c.path, attributes->existsAttribute("PathToFollow")) << c.mode;
        attributes->drop();
        actor->drop();
    }
}

TEST_F(GameActorForms, ThePathIsChosenByNameAndTheAttackedTagsAreTrimmed)
{
    const struct
    {
        scene::ISceneManager* manager;
        const char* name;
        s32 id;
    } cases[] = {{Manager, "track", 7}, {Manager, "", -1}, {Manager, "elsewhere", -1}, {nullptr, "track", -1}};
    for (const auto& c : cases) {
        scene::CQueltAnimatorGameAI* actor = create(c.manager);
        actor->Mode = scene::EAM_FOLLOW_PATH;
        actor->PathToFollow = 7;
        io::IAttributes* attributes = attributesOf(actor);
        if (c.manager) {
            EXPECT_STREQ("track", attributes->getAttributeAsEnumeration("PathToFollow"));
        }
        attributes->setAttribute("PathToFollow", c.name);
        attributes->setAttribute("AttacksActorsWithTags", " \tblue\r\n");
        actor->deserializeAttributes(attributes);
        EXPECT_EQ(c.id, actor->PathToFollow) << c.name;
        EXPECT_STREQ("blue", actor->AttacksActorsWithTags.c_str());
        attributes->drop();
        actor->drop();
    }
}

TEST_F(GameActorForms, WithoutItsOwnValueThePatrolWaitFollowsRadiusAndSpeed)
{
    const struct
    {
        f32 speed;
        f32 radius;
        s32 wait;
    } cases[] = {{40, 100, 2500}, {0, 100, 10000}, {50, 150, 3000}};
    for (const auto& c : cases) {
        bool readWhole = false;
        const Bytes payload = noLists(noNames(actorFields(2, c.speed, c.radius)).s32le(0)).Data;
        scene::ISceneNodeAnimator* actor = read(payload, readWhole);
        EXPECT_TRUE(readWhole);
        EXPECT_EQ(c.wait, static_cast<scene::CQueltAnimatorGameAI*>(actor)->PatrolWaitTimeMs) << c.speed;
        actor->drop();
    }
}

TEST_F(GameActorForms, CutPayloadsReadWithoutHarm)
{
    for (const Bytes& payload : storedActors()) {
        for (size_t length = 0; length < payload.size(); ++length) {
            bool readWhole = false;
            scene::ISceneNodeAnimator* actor = read(Bytes(payload.begin(), payload.begin() + length), readWhole);
            scene::ISceneNode* node = Manager->addEmptySceneNode();
            node->addAnimator(actor);
            actor->drop();
            step(node, 100);
            step(node, 100);
            node->remove();
        }
    }
}

} // namespace
