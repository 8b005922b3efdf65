// The stored forms of the camera and movement behaviours: the factory's defaults, payloads and
// attributes that round-trip, optional values that stay at their defaults, the followed node
// chosen by text, clamped accelerations, clones, and cut payloads.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "player/behaviours/CQueltAnimator3rdPersonCamera.h"
#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/IQueltSerializationSupport.h"
#include "tests/player/behaviours/movementTestSupport.h"
#include "tests/player/document/documentTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using doctest::ByteBuilder;
using doctest::Bytes;

namespace {

ByteBuilder vec(f32 x, f32 y, f32 z)
{
    return ByteBuilder().f32le(x).f32le(y).f32le(z);
}

// Size, gravity, relative position, flags, two reserved words and the sliding speed.
Bytes collisionPayload(const ByteBuilder& size, const ByteBuilder& gravity, const ByteBuilder& relative, s32 flags)
{
    ByteBuilder payload = ByteBuilder(size).bytes(gravity.Data).bytes(relative.Data);
    return payload.s32le(flags).s32le(0).s32le(0).f32le(0.0005f).Data;
}

// The keyboard character's payload up to its flags: run, walk, turn and jump speeds with the
// factory's values, the look rotation and the stand, walk, jump and run names.
ByteBuilder characterPayload(const ByteBuilder& lookRotation, std::initializer_list<std::string> names)
{
    ByteBuilder payload = ByteBuilder().s32le(0).f32le(0.2f).f32le(0.1f).f32le(300).f32le(4).bytes(lookRotation.Data);
    for (const std::string& name : names)
        payload.str(name);
    return payload;
}

struct SStoredBehaviour
{
    s32 type;
    Bytes payload;
};

// What the factory makes, as payloads.
std::vector<SStoredBehaviour> factoryDefaults()
{
    return {
        {103, collisionPayload(vec(6, 12, 6), vec(0, -1, 0), vec(0, 3, 0), 0)},
        {104, ByteBuilder().f32le(88).f32le(0.1f).f32le(300).f32le(4).u8s({0}).s32le(0).Data},
        {105, ByteBuilder().f32le(100).f32le(300).u8s({0}).s32le(3).f32le(500).Data},
        {114, ByteBuilder().s32le(-1).bytes(vec(0, 0, 0).Data).s32le(1).f32le(15).f32le(0).s32le(1).Data},
        {115, characterPayload(vec(0, 0, 0), {"", "", "", ""}).s32le(0).Data},
    };
}

// Payloads with settings that differ from the defaults (the sliding speed has no attribute).
std::vector<SStoredBehaviour> storedBehaviours()
{
    return {
        {103, collisionPayload(vec(1, 2, 3), vec(0, -2, 0), vec(0, 5, 0), 1)},
        {104, ByteBuilder().f32le(80).f32le(0.2f).f32le(150).f32le(5).u8s({1}).s32le(1).Data},
        {105, ByteBuilder().f32le(50).f32le(200).u8s({1}).s32le(7).f32le(250).f32le(10).f32le(120).f32le(2).Data},
        {105, ByteBuilder().f32le(50).f32le(200).u8s({0}).s32le(0).Data},
        {114, ByteBuilder().s32le(42).bytes(vec(0, 10, 0).Data).s32le(1).f32le(20).f32le(5).s32le(0).Data},
        {114, ByteBuilder().s32le(42).bytes(vec(0, 0, 0).Data).s32le(2).f32le(15).f32le(0).s32le(1).Data},
        {115, characterPayload(vec(0, 90, 0), {"Stand", "Walk", "Jump", "Run"}).s32le(3).f32le(0.2f).f32le(0.3f).Data},
        {115, characterPayload(vec(0, 0, 0), {"idle", "", "", ""}).s32le(1).Data},
    };
}

class MovementForms : public MovementSceneTest
{
protected:
    MovementForms()
    {
        scene::ISceneNode* hero = Manager->addEmptySceneNode(nullptr, 42);
        hero->setName("hero");
    }

    scene::ISceneNodeAnimator* create(s32 type)
    {
        IQueltSerializationSupport* support = nullptr;
        scene::ISceneNodeAnimator* behaviour = createBehaviorAnimator(type, Manager, Cursor, &support);
        EXPECT_EQ(dynamic_cast<IQueltSerializationSupport*>(behaviour), support) << type;
        return behaviour;
    }

    // A behaviour of the type read from the payload; reports how many bytes it read.
    scene::ISceneNodeAnimator* read(s32 type, const Bytes& payload, s32& readBytes)
    {
        scene::ISceneNodeAnimator* behaviour = create(type);
        CQueltDeserializer* reader = doctest::readerOver(payload);
        dynamic_cast<IQueltSerializationSupport*>(behaviour)->deserialize(reader);
        readBytes = doctest::positionOf(reader);
        reader->drop();
        return behaviour;
    }

    Bytes payloadOf(scene::ISceneNodeAnimator* behaviour)
    {
        IQueltSerializationSupport* support = dynamic_cast<IQueltSerializationSupport*>(behaviour);
        return doctest::writtenBytes([support](CQueltSerializer& writer) { support->serialize(&writer); });
    }

    io::IAttributes* attributesOf(scene::ISceneNodeAnimator* behaviour)
    {
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        behaviour->serializeAttributes(attributes);
        return attributes;
    }
};

TEST_F(MovementForms, TheFactoryGivesTheDefaults)
{
    for (const SStoredBehaviour& stored : factoryDefaults()) {
        scene::ISceneNodeAnimator* behaviour = create(stored.type);
        ASSERT_NE(nullptr, behaviour) << stored.type;
        EXPECT_EQ(stored.type, behaviour->getType());
        EXPECT_EQ(stored.payload, payloadOf(behaviour)) << stored.type;
        behaviour->drop();
    }
}

TEST_F(MovementForms, PayloadsAttributesAndClonesRoundTrip)
{
    for (const SStoredBehaviour& stored : storedBehaviours()) {
        s32 readBytes = 0;
        scene::ISceneNodeAnimator* behaviour = read(stored.type, stored.payload, readBytes);
        EXPECT_EQ(static_cast<s32>(stored.payload.size()), readBytes) << stored.type;
        EXPECT_EQ(stored.payload, payloadOf(behaviour)) << stored.type;

        io::IAttributes* attributes = attributesOf(behaviour);
        scene::ISceneNodeAnimator* copy = create(stored.type);
        // The followed node's name only keeps the node already chosen.
        if (auto* follower = dynamic_cast<scene::CQueltAnimator3rdPersonCamera*>(copy))
            follower->setFollowedNodeId(42);
        copy->deserializeAttributes(attributes);
        EXPECT_EQ(stored.payload, payloadOf(copy)) << "attributes of " << stored.type;
        attributes->drop();
        copy->drop();

        scene::ISceneNodeAnimator* clone = behaviour->createClone(nullptr, Manager);
        EXPECT_EQ(stored.payload, payloadOf(clone)) << "clone of " << stored.type;
        clone->drop();
        behaviour->drop();
    }
}

TEST_F(MovementForms, AbsentOptionalValuesOfTheModelViewerKeepTheirDefaults)
{
    s32 readBytes = 0;
    scene::ISceneNodeAnimator* viewer = read(105, storedBehaviours()[3].payload, readBytes);
    io::IAttributes* attributes = attributesOf(viewer);
    EXPECT_FALSE(attributes->existsAttribute("SlidingSpeed"));
    EXPECT_FALSE(attributes->existsAttribute("MinZoom"));
    attributes->setAttribute("SlideAfterMovementEnd", true);
    attributes->setAttribute("AllowZooming", true);
    viewer->deserializeAttributes(attributes);
    const Bytes expected =
        ByteBuilder().f32le(50).f32le(200).u8s({0}).s32le(6).f32le(500).f32le(20).f32le(100).f32le(1.6f).Data;
    EXPECT_EQ(expected, payloadOf(viewer));
    attributes->drop();
    viewer->drop();
}

TEST_F(MovementForms, TheObjectToFollowKeepsAnIdClearsASmallOneOrTakesANew)
{
    const struct
    {
        const char* text;
        s32 id;
    } cases[] = {{"5", -1}, {"0", 42}, {"hero", 42}, {"", 42}, {" 50", 50}, {"-3", -1}};
    for (const auto& c : cases) {
        scene::CQueltAnimator3rdPersonCamera follower(Manager, nullptr);
        follower.setFollowedNodeId(42);
        io::IAttributes* attributes = attributesOf(&follower);
        EXPECT_STREQ("hero", attributes->getAttributeAsEnumeration("Object to Follow"));
        attributes->setAttribute("Object to Follow", c.text);
        follower.deserializeAttributes(attributes);
        EXPECT_EQ(c.id, follower.getFollowedNodeId()) << c.text;
        attributes->drop();
    }
}

TEST_F(MovementForms, TheCharactersAccelerationIsClampedOnlyFromAttributes)
{
    const Bytes payload = characterPayload(vec(0, 0, 0), {"", "", "", ""}).s32le(2).f32le(2.f).f32le(-1.f).Data;
    s32 readBytes = 0;
    scene::ISceneNodeAnimator* character = read(115, payload, readBytes);
    EXPECT_EQ(payload, payloadOf(character));
    io::IAttributes* attributes = attributesOf(character);
    character->deserializeAttributes(attributes);
    const Bytes clamped = characterPayload(vec(0, 0, 0), {"", "", "", ""}).s32le(2).f32le(1.f).f32le(0.f).Data;
    EXPECT_EQ(clamped, payloadOf(character));
    attributes->drop();
    character->drop();
}

TEST_F(MovementForms, CutPayloadsReadWithoutHarm)
{
    for (const SStoredBehaviour& stored : storedBehaviours()) {
        for (size_t length = 0; length < stored.payload.size(); ++length) {
            s32 readBytes = 0;
            const Bytes cut(stored.payload.begin(), stored.payload.begin() + length);
            scene::ISceneNodeAnimator* behaviour = read(stored.type, cut, readBytes);
            EXPECT_LE(readBytes, static_cast<s32>(length));
            behaviour->drop();
        }
    }
    // A name is cut at the bytes present.
    const Bytes payload = characterPayload(vec(0, 0, 0), {"Stand"}).Data;
    s32 readBytes = 0;
    scene::ISceneNodeAnimator* character = read(115, Bytes(payload.begin(), payload.end() - 3), readBytes);
    EXPECT_STREQ("St", static_cast<scene::CQueltAnimatorKeyboardControlled*>(character)
                           ->getAnimationName(scene::CQueltAnimatorKeyboardControlled::EAK_STAND)
                           .c_str());
    character->drop();
}

} // namespace
