// The stored forms of the motion behaviours: payloads and attributes round-trip, clones keep
// the settings, and cut or oversized payloads read cleanly.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/CQueltAnimatorFollowPath.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/behaviours/motionTestSupport.h"

using namespace tarn;
using namespace behaviourtest;
using doctest::ByteBuilder;
using doctest::Bytes;

namespace {

struct SStoredMotion
{
    s32 type;
    Bytes payload;
};

ByteBuilder vector(f32 x, f32 y, f32 z)
{
    return ByteBuilder().f32le(x).f32le(y).f32le(z);
}

// Each motion behaviour's payload with settings that differ from the defaults.
std::vector<SStoredMotion> storedMotions()
{
    const ByteBuilder list = actiontest::actionListChunk({actiontest::actionChunk(14, ByteBuilder().s32le(0))});
    return {
        {100, vector(0.f, 1.5f, -2.f).Data},
        {102, vector(1.f, 2.f, 3.f).bytes(vector(0.f, 0.f, 1.f).Data).f32le(4.f).f32le(0.5f).Data},
        {106, ByteBuilder().s32le(3000).u8s({1}).str("track").u8s({1}).bytes(vector(0.f, 90.f, 0.f).Data)
                  .u8s({1}).str("").s32le(0).Data},
        {106, ByteBuilder().s32le(4000).u8s({0}).str("track").u8s({1}).bytes(vector(0.f, 0.f, 0.f).Data)
                  .u8s({3}).str("").s32le(1).s32le(-250).s32le(1).bytes(list.Data).Data},
        {106, ByteBuilder().s32le(4000).u8s({0}).str("track").u8s({1}).bytes(vector(0.f, 0.f, 0.f).Data)
                  .u8s({2}).str("overview").s32le(0).Data},
        {109, ByteBuilder().s32le(0).s32le(150).s32le(0).u8s({1}).s32le(2).str("frame0.png").str("frame1.png").Data},
        {101, vector(1.f, 2.f, 3.f).bytes(vector(-4.f, 0.f, 8.f).Data).s32le(2500).u8s({0}).Data},
        {101, vector(0.f, 0.f, 0.f).bytes(vector(0.f, 10.f, 0.f).Data).s32le(0).u8s({1}).Data},
    };
}

class MotionForms : public MotionSceneTest
{
protected:
    MotionForms()
    {
        auto* path = new CQueltPathSceneNode(Manager->getRootSceneNode(), Manager, -1, core::vector3df(0.f, 0.f, 0.f));
        path->setName("track");
        path->drop();
        addTexture("frame0.png");
        addTexture("frame1.png");
    }

    // A behaviour of the type read from the bytes; reports whether all of them were read.
    scene::ISceneNodeAnimator* read(s32 type, const Bytes& payload, bool& readWhole)
    {
        return readBehaviour(type, payload, Manager, nullptr, Device, readWhole);
    }

    Bytes payloadOf(scene::ISceneNodeAnimator* behaviour) { return behaviourPayload(behaviour); }
};

TEST_F(MotionForms, PayloadsAttributesAndClonesRoundTrip)
{
    for (const SStoredMotion& stored : storedMotions()) {
        bool readWhole = false;
        scene::ISceneNodeAnimator* behaviour = read(stored.type, stored.payload, readWhole);
        EXPECT_TRUE(readWhole) << stored.type;
        EXPECT_EQ(stored.payload, payloadOf(behaviour)) << stored.type;

        // The path is resolved through the attributes, as the editor does.
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
        behaviour->deserializeAttributes((behaviour->serializeAttributes(attributes), attributes));
        attributes->clear();
        behaviour->serializeAttributes(attributes);
        scene::ISceneNodeAnimator* copy = createBehaviorAnimator(stored.type, Manager, nullptr, nullptr);
        copy->deserializeAttributes(attributes);
        if (stored.type != 109) { // Loop is stored in the payload only
            EXPECT_EQ(stored.payload, payloadOf(copy)) << "attributes of " << stored.type;
        }
        attributes->drop();

        scene::ISceneNodeAnimator* clone = behaviour->createClone(nullptr, Manager);
        EXPECT_EQ(stored.payload, payloadOf(clone)) << "clone of " << stored.type;
        clone->drop();
        copy->drop();
        behaviour->drop();
    }
}

TEST_F(MotionForms, ClonesOfFollowPathHoldTheirOwnListAndLookUpTheirAction)
{
    bool readWhole = false;
    scene::ISceneNodeAnimator* behaviour = read(106, storedMotions()[3].payload, readWhole);
    scene::ISceneNodeAnimator* clone = behaviour->createClone(nullptr, Manager);
    auto* original = static_cast<scene::CQueltAnimatorFollowPath*>(behaviour);
    auto* copied = static_cast<scene::CQueltAnimatorFollowPath*>(clone);
    ASSERT_NE(nullptr, copied->getAction());
    EXPECT_NE(original->getAction(), copied->getAction());
    EXPECT_NE(nullptr, clone->findActionByType(14));
    EXPECT_EQ(nullptr, clone->findActionByType(13));
    clone->drop();
    behaviour->drop();
}

TEST_F(MotionForms, CutPayloadsReadCleanlyAndTheTextureCountIsBoundByThePayload)
{
    for (const SStoredMotion& stored : storedMotions())
        for (size_t length = 0; length < stored.payload.size(); ++length) {
            bool readWhole = false;
            scene::ISceneNodeAnimator* behaviour =
                read(stored.type, Bytes(stored.payload.begin(), stored.payload.begin() + length), readWhole);
            behaviour->drop();
        }

    bool readWhole = false;
    const Bytes oversized = ByteBuilder().s32le(1).s32le(200).s32le(0).u8s({1}).s32le(0x7FFFFFFF).str("frame0.png")
                                .s32le(0).Data;
    scene::ISceneNodeAnimator* behaviour = read(109, oversized, readWhole);
    // As many references as the 18 bytes after the count could hold.
    EXPECT_EQ(4u, static_cast<scene::CQueltAnimatorAnimateTextures*>(behaviour)->getTextures().size());
    behaviour->drop();
}

} // namespace
