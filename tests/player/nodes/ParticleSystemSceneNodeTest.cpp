// The authored particle system: emission timing and room, particles in world space scaled
// with the node, the random draws in their order, the three effects, its drawing, and its
// payload and attributes made valid.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/tarnRandom.h"
#include "engine/io/CAttributes.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQueltParticleSystemSceneNode.h"
#include "player/nodes/queltNodeCreators.h"
#include "tests/engine/scene/engineNodesTestSupport.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

typedef CQueltParticleSystemSceneNode Particles;

// Settings that emit rate particles a second living lifeMs each, without randomness.
SQueltParticleSettings steady(s32 rate, s32 lifeMs, s32 maxParticles = 200)
{
    SQueltParticleSettings s;
    s.MinParticlesPerSecond = s.MaxParticlesPerSecond = rate;
    s.MinLifeTime = s.MaxLifeTime = lifeMs;
    s.MaxParticles = maxParticles;
    return s;
}

class ParticleSystemSceneNodeTest : public EngineNodeFixture
{
protected:
    ParticleSystemSceneNodeTest()
    {
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
    }

    Particles* addParticles(const SQueltParticleSettings& settings,
                            const core::vector3df& position = core::vector3df(0, 0, 0))
    {
        Particles* node = new Particles(nullptr, Manager->getRootSceneNode(), Manager, 5, position);
        node->setSettings(settings);
        node->drop();
        return node;
    }

    u32 countAt(Particles* node, u32 timeMs)
    {
        drawFrameAt(timeMs);
        return node->getParticles().size();
    }
};

TEST_F(ParticleSystemSceneNodeTest, EmissionStartsWithTheSecondFrameAndStopsWithoutRoom)
{
    Particles* node = addParticles(steady(10, 100000));
    EXPECT_EQ(countAt(node, 1000), 0u) << "the first update only starts the clock";
    EXPECT_EQ(countAt(node, 1250), 3u);
    EXPECT_EQ(countAt(node, 1500), 6u);
    EXPECT_EQ(countAt(node, 1550), 6u) << "50 ms is not one interval";

    // At the limit the gathered time is dropped, not kept for later.
    Particles* full = addParticles(steady(10, 100000, 3));
    countAt(full, 2000);
    EXPECT_EQ(countAt(full, 2250), 3u);
    EXPECT_EQ(countAt(full, 2500), 3u);
    full->setSettings(steady(10, 100000, 10));
    EXPECT_EQ(countAt(full, 2550), 3u);
    EXPECT_EQ(countAt(full, 2650), 5u);

    Particles* none = addParticles(steady(0, 1000));
    countAt(none, 3000);
    EXPECT_EQ(countAt(none, 9000), 0u) << "rate 0 emits nothing";
}

TEST_F(ParticleSystemSceneNodeTest, AParticleLivesUntilPastItsEndTime)
{
    Particles* node = addParticles(steady(10, 500));
    countAt(node, 1000);
    countAt(node, 1250);
    node->setSettings(steady(0, 500));
    EXPECT_EQ(countAt(node, 1750), 3u) << "at exactly the end time";
    EXPECT_EQ(node->getParticles()[0].endTime, 1750u);
    EXPECT_EQ(node->getBuffer().Vertices.size(), 12u) << "drawn";
    EXPECT_EQ(countAt(node, 1751), 0u);
    EXPECT_EQ(node->getBuffer().Vertices.size(), 12u) << "the buffer never shrinks";
}

TEST_F(ParticleSystemSceneNodeTest, ParticlesLeaveTheNodeInWorldSpaceScaledWithIt)
{
    Particles* plain = addParticles(steady(10, 100000), core::vector3df(10, 0, 0));
    Particles* scaled = addParticles(steady(10, 100000), core::vector3df(-10, 0, 0));
    scaled->setScale(core::vector3df(2, 2, 2));
    scaled->setRotation(core::vector3df(0, 0, 90));
    countAt(plain, 1000);
    countAt(plain, 1140);
    ASSERT_EQ(plain->getParticles().size(), 1u);
    ASSERT_EQ(scaled->getParticles().size(), 1u);
    const scene::SParticle& a = plain->getParticles()[0];
    const scene::SParticle& b = scaled->getParticles()[0];
    EXPECT_EQ(a.startSize, core::dimension2df(5, 5));
    EXPECT_NEAR(a.pos.Y, 0.03f * 140, 1e-4f) << "moved for the frame's time";
    EXPECT_NEAR(b.size.Width, 2 * a.size.Width, 1e-4f);
    EXPECT_NEAR(b.startVector.getLength(), 2 * a.startVector.getLength(), 1e-6f);
    EXPECT_NEAR(b.startVector.X, -0.06f, 1e-6f) << "turned with the node";
    EXPECT_NEAR(b.startSize.Height, 10.f, 1e-4f) << "a turned node keeps its particles' size";

    // Moving the node leaves the particles where they are.
    plain->setPosition(core::vector3df(100, 0, 0));
    countAt(plain, 1141);
    EXPECT_NEAR(plain->getParticles().getLast().pos.X, 10.f, 1e-4f);
    EXPECT_GT(plain->getBoundingBox().MinEdge.X, -100.f) << "the box in node space";
    EXPECT_LT(plain->getBoundingBox().MinEdge.X, -80.f);
}

TEST_F(ParticleSystemSceneNodeTest, RandomDrawsComeInTheirOrder)
{
    SQueltParticleSettings s = steady(10, 1000);
    s.MaxLifeTime = 1200;
    s.EmittArea = core::vector3df(10, 0, 0);
    s.MinStartColor = video::SColor(0xFF000000);
    s.MaxStartColor = video::SColor(0xFFFFFFFF);
    s.MinStartSize = core::dimension2df(2, 2);
    s.MaxStartSize = core::dimension2df(4, 4);
    Particles* node = addParticles(s);
    countAt(node, 1000);

    setRandomSeed(RANDOM_START_SEED);
    s64 seed = RANDOM_START_SEED;
    const auto next = [&seed]() {
        seed = (40692 * seed) % 2147483399;
        return static_cast<u32>(seed);
    };
    const f32 x = std::fmod(static_cast<f32>(next()), 10.f) - 5.f;
    const u32 end = 1140 + 1000 + next() % 200;
    const f32 d = static_cast<f32>(next() % 100) / 100.f;
    const f32 t = static_cast<f32>(next() % 100) / 100.f;
    ASSERT_EQ(countAt(node, 1140), 1u);
    const scene::SParticle& p = node->getParticles()[0];
    EXPECT_FLOAT_EQ(p.pos.X, x);
    EXPECT_EQ(p.endTime, end);
    EXPECT_EQ(p.color, video::SColor(0xFF000000).getInterpolated(video::SColor(0xFFFFFFFF), d));
    EXPECT_FLOAT_EQ(p.size.Width, 4 * (1 - t) + 2 * t);
}

TEST_F(ParticleSystemSceneNodeTest, FadeGravityAndScaleOverTheLife)
{
    SQueltParticleSettings s = steady(10, 2000);
    s.FadeOut = true;
    s.FadeTime = 1000;
    s.FadeTargetColor = video::SColor(0x00000000);
    s.Gravity = true;
    s.ChangeScale = true;
    Particles* node = addParticles(s);
    countAt(node, 1000);
    countAt(node, 1140);
    s.MinParticlesPerSecond = s.MaxParticlesPerSecond = 0;
    node->setSettings(s);

    drawFrameAt(1640);
    const scene::SParticle& p = node->getParticles()[0];
    EXPECT_EQ(p.color, video::SColor(0xFFFFFFFF)) << "not yet fading";
    EXPECT_NEAR(p.vector.Y, 0.f, 1e-6f) << "halfway to the gravity force";
    EXPECT_NEAR(p.size.Width, 5.f + 2.5f, 1e-4f);
    drawFrameAt(2640);
    EXPECT_EQ(p.color, video::SColor(0x7F7F7F7F)) << "halfway faded";
    EXPECT_NEAR(p.vector.Y, -0.03f, 1e-6f);
    EXPECT_NEAR(p.size.Width, 5.f + 7.5f, 1e-4f);

    // A fading node draws the alpha-channel material with vertex alpha, and keeps its own.
    Driver->Log.clear();
    drawFrameAt(2641);
    EXPECT_NE(std::find(Driver->Log.begin(), Driver->Log.end(), "material 24"), Driver->Log.end());
    EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
}

TEST_F(ParticleSystemSceneNodeTest, ZeroEffectTimesActAtOnceOrNotAtAll)
{
    SQueltParticleSettings s = steady(10, 2000);
    s.FadeOut = true;
    s.FadeTime = 0;
    s.Gravity = true;
    s.GravityAffectingTime = 0;
    Particles* node = addParticles(s);
    countAt(node, 1000);
    countAt(node, 1140);
    const scene::SParticle& p = node->getParticles()[0];
    EXPECT_EQ(p.color, video::SColor(0xFFFFFFFF)) << "no time to fade in";
    EXPECT_NEAR(p.vector.Y, -0.03f, 1e-6f) << "the gravity force at once";
}

TEST_F(ParticleSystemSceneNodeTest, AnInvisibleNodeFreezesAndIsNotDrawn)
{
    Particles* node = addParticles(steady(10, 100000));
    countAt(node, 1000);
    countAt(node, 1250);
    const core::vector3df before = node->getParticles()[0].pos;
    node->setVisible(false);
    Driver->Log.clear();
    EXPECT_EQ(countAt(node, 1500), 3u);
    EXPECT_EQ(node->getParticles()[0].pos, before);
    EXPECT_EQ(std::find(Driver->Log.begin(), Driver->Log.end(), "material 13"), Driver->Log.end());
}

TEST_F(ParticleSystemSceneNodeTest, PayloadRoundTripAndValuesMadeValid)
{
    SQueltParticleSettings s = steady(30, 800);
    s.FadeOut = s.Gravity = s.ChangeScale = true;
    s.GravityForce = core::vector3df(1, 2, 3);
    s.ScaleTo = core::dimension2df(7, 8);
    Particles* source = addParticles(s);
    const doctest::Bytes payload = doctest::payloadOf(*source);
    ASSERT_EQ(payload.size(), 12u + 4 + 12 + 5 * 4 + 8 + 16 + 4 + 8 + 16 + 8);
    Particles* copy = addParticles(SQueltParticleSettings());
    doctest::readPayload(*copy, payload, nullptr);
    EXPECT_EQ(doctest::payloadOf(*copy), payload);
    EXPECT_EQ(copy->getSettings().GravityForce, core::vector3df(1, 2, 3));

    const doctest::Bytes hostile = doctest::ByteBuilder()
                                       .f32le(0).f32le(0).f32le(0)
                                       .s32le(-5)
                                       .f32le(0).f32le(0).f32le(0)
                                       .s32le(0).s32le(-3).s32le(100000).s32le(5000).s32le(-2)
                                       .Data;
    Particles* read = addParticles(SQueltParticleSettings());
    doctest::readPayload(*read, hostile, nullptr);
    const SQueltParticleSettings& r = read->getSettings();
    EXPECT_EQ(r.Direction, core::vector3df(0, 0.03f, 0));
    EXPECT_EQ(r.MaxAngleDegrees, 0);
    EXPECT_EQ(r.MinLifeTime, 1);
    EXPECT_EQ(r.MaxLifeTime, 1);
    EXPECT_EQ(r.MaxParticles, 16250);
    EXPECT_EQ(r.MaxParticlesPerSecond, 0);
    EXPECT_EQ(r.MinParticlesPerSecond, 0);

    // A flag whose settings are cut off keeps nothing unread; every cut reads cleanly.
    for (size_t length = 0; length < payload.size(); ++length) {
        Particles* cut = addParticles(SQueltParticleSettings());
        doctest::readPayload(*cut, doctest::Bytes(payload.begin(), payload.begin() + length), nullptr);
        EXPECT_GE(cut->getSettings().MaxParticles, 1) << length;
        cut->remove();
    }

    SQueltParticleSettings wide;
    wide.MaxAngleDegrees = 0x7FFFFFFF;
    Particles* turning = addParticles(wide);
    EXPECT_LE(turning->getSettings().MaxAngleDegrees, 0x3FFFFFFF);
    countAt(turning, 1000);
    countAt(turning, 1500);
    EXPECT_FALSE(turning->getParticles().empty());
}

TEST_F(ParticleSystemSceneNodeTest, AttributesDocumentRoundTripAndClones)
{
    SQueltParticleSettings s = steady(40, 900);
    s.FadeOut = true;
    s.FadeTargetColor = video::SColor(0x10203040);
    s.ChangeScale = true;
    Particles* node = addParticles(s, core::vector3df(1, 2, 3));
    node->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    io::CAttributes authoring;
    node->serializeAttributes(&authoring);
    const char* names[] = {"Name", "Position", "Rotation", "Scale", "Visible", "Direction", "MaxAngleDegrees",
                           "EmittArea", "MinLifeTime", "MaxLifeTime", "MaxParticles", "MinParticlesPerSecond",
                           "MaxParticlesPerSecond", "MinStartColor", "MaxStartColor", "MinStartSize.X",
                           "MinStartSize.Y", "MaxStartSize.X", "MaxStartSize.Y", "FadeOut", "FadeTime",
                           "FadeTargetColor", "FadeTargetAlpha", "Gravity", "ChangeScale", "ScaleToX", "ScaleToY"};
    ASSERT_EQ(authoring.getAttributeCount(), 27u);
    for (u32 i = 0; i < 27; ++i)
        EXPECT_STREQ(authoring.getAttributeName(static_cast<s32>(i)), names[i]);

    Particles* mirror = addParticles(SQueltParticleSettings());
    mirror->deserializeAttributes(&authoring);
    EXPECT_EQ(doctest::payloadOf(*mirror), doctest::payloadOf(*node)) << "the attribute form round trip";
    mirror->remove();

    authoring.setAttribute("FadeTargetAlpha", 300);
    authoring.setAttribute("MaxParticles", 100000);
    authoring.setAttribute("MinLifeTime", 0);
    Particles* read = addParticles(SQueltParticleSettings());
    read->deserializeAttributes(&authoring);
    EXPECT_EQ(read->getSettings().FadeTargetColor, video::SColor(0xFF203040));
    EXPECT_EQ(read->getSettings().MaxParticles, 16250);
    EXPECT_EQ(read->getSettings().MinLifeTime, 1);
    EXPECT_EQ(read->getSettings().MinParticlesPerSecond, 40);
    EXPECT_FALSE(read->getSettings().Gravity);

    scene::ISceneManager* other = Manager->createNewSceneManager(false);
    doctest::copySceneThroughDocument(Manager, other,
                                      {{ESNT_AUTHORED_PARTICLE_SYSTEM, createQueltParticleSystemSceneNode}});
    ASSERT_EQ(other->getRootSceneNode()->getChildren().size(), 2u) << "the engine camera is not stored";
    Particles* stored = dynamic_cast<Particles*>(*other->getRootSceneNode()->getChildren().begin());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(doctest::payloadOf(*stored), doctest::payloadOf(*node));
    EXPECT_EQ(stored->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    other->drop();

    countAt(node, 1000);
    countAt(node, 1100);
    Particles* copy = dynamic_cast<Particles*>(node->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->getParticles().empty());
    EXPECT_EQ(doctest::payloadOf(*copy), doctest::payloadOf(*node));
    EXPECT_EQ(copy->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
}

} // namespace
