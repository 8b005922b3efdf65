// The particle system node: its step (emission, affectors, movement, expiry), registration,
// the camera-facing quads, local and global particles, and its attributes.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/effects/CParticleSystemSceneNode.h"
#include "tests/engine/scene/effects/effectsTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

// Hands out a set number of particles per call, each living for Life ms and moving by Vector.
class CCountingEmitter : public scene::IParticleEmitter
{
public:
    s32 emitParticles(u32 now, u32, scene::SParticle*& outArray) override
    {
        Made.assign(Counts.empty() ? 0 : Counts.front(), scene::SParticle{});
        if (!Counts.empty())
            Counts.erase(Counts.begin());
        for (scene::SParticle& p : Made) {
            p.pos = Start;
            p.vector = Vector;
            p.startVector = Vector;
            p.startTime = now;
            p.endTime = now + Life;
            p.color = p.startColor = video::SColor(0xFF336699);
            p.size = p.startSize = core::dimension2df(2, 4);
        }
        ++Calls;
        outArray = Made.data();
        return static_cast<s32>(Made.size());
    }

    void setDirection(const core::vector3df&) override {}
    void setMinParticlesPerSecond(u32) override {}
    void setMaxParticlesPerSecond(u32) override {}
    void setMinStartColor(const video::SColor&) override {}
    void setMaxStartColor(const video::SColor&) override {}
    void setMaxStartSize(const core::dimension2df&) override {}
    void setMinStartSize(const core::dimension2df&) override {}
    const core::vector3df& getDirection() const override { return Vector; }
    u32 getMinParticlesPerSecond() const override { return 0; }
    u32 getMaxParticlesPerSecond() const override { return 0; }
    const video::SColor& getMinStartColor() const override { return Colour; }
    const video::SColor& getMaxStartColor() const override { return Colour; }
    const core::dimension2df& getMaxStartSize() const override { return Size; }
    const core::dimension2df& getMinStartSize() const override { return Size; }
    scene::E_PARTICLE_EMITTER_TYPE getType() const override { return scene::EPET_POINT; }

    std::vector<u32> Counts;
    std::vector<scene::SParticle> Made;
    core::vector3df Start;
    core::vector3df Vector{0, 0.01f, 0};
    u32 Life = 1000;
    int Calls = 0;
    video::SColor Colour;
    core::dimension2df Size;
};

class ParticleSystem : public EffectsFixture
{
protected:
    ParticleSystem()
        : Camera(Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0))),
          Node(static_cast<scene::CParticleSystemSceneNode*>(Manager->addParticleSystemSceneNode(false))),
          Emitter(new CCountingEmitter)
    {
        Node->setEmitter(Emitter);
        Emitter->drop();
    }

    u32 living() const { return Node->getParticles().size(); }

    size_t renders() const
    {
        size_t count = 0;
        for (const std::string& line : Driver->Log)
            count += line.rfind("render ", 0) == 0;
        return count;
    }

    scene::ICameraSceneNode* Camera;
    scene::CParticleSystemSceneNode* Node;
    CCountingEmitter* Emitter;
};

TEST_F(ParticleSystem, FirstStepOnlyStartsTheClock)
{
    Emitter->Counts = {3, 2};
    drawFrameAt(1000);
    EXPECT_EQ(Emitter->Calls, 0);
    EXPECT_EQ(living(), 0u);
    EXPECT_TRUE(Driver->Lists.empty());

    drawFrameAt(1100);
    ASSERT_EQ(living(), 3u);
    // Born and moved by the whole 100 ms of their first step.
    expectVectorNear(Node->getParticles()[0].pos, core::vector3df(0, 1, 0));
    ASSERT_EQ(Driver->Lists.size(), 1u);
    EXPECT_EQ(Driver->Lists[0].VertexCount, 12u);
    EXPECT_EQ(Driver->Lists[0].PrimitiveCount, 6u);
}

TEST_F(ParticleSystem, AtMostTheCapLives)
{
    Driver->KeepVertices = false;
    Emitter->Life = 100000;
    Emitter->Counts = {16249, 5, 5};
    drawFrameAt(1000);
    drawFrameAt(1016);
    EXPECT_EQ(living(), 16249u);
    drawFrameAt(1032);
    EXPECT_EQ(living(), 16250u);
    drawFrameAt(1048);
    EXPECT_EQ(living(), 16250u);
    ASSERT_FALSE(Driver->Lists.empty());
    EXPECT_EQ(Driver->Lists.back().VertexCount, 65000u);
}

TEST_F(ParticleSystem, ParticleEndingNowIsDrawnOnceMore)
{
    Emitter->Life = 50;
    Emitter->Counts = {1};
    drawFrameAt(1000);
    drawFrameAt(1100); // born with end 1150
    drawFrameAt(1150);
    EXPECT_EQ(living(), 1u);
    EXPECT_EQ(Driver->Lists.size(), 2u);
    drawFrameAt(1151);
    EXPECT_EQ(living(), 0u);
    EXPECT_EQ(Driver->Lists.size(), 2u);
}

TEST_F(ParticleSystem, InvisibleNodeAgesWithoutEmittingOrDrawing)
{
    new CProbeNode(Node, Manager, &Driver->Log, "child");
    Emitter->Counts = {4, 4, 4};
    drawFrameAt(1000);
    drawFrameAt(1500);
    ASSERT_EQ(living(), 4u);
    EXPECT_EQ(renders(), 1u);

    Node->setVisible(false);
    drawFrameAt(1900);
    EXPECT_EQ(Emitter->Calls, 1);
    expectVectorNear(Node->getParticles()[0].pos, core::vector3df(0, 9, 0));
    drawFrameAt(2600);
    EXPECT_EQ(living(), 0u);
    EXPECT_EQ(Driver->Lists.size(), 1u);
    EXPECT_EQ(renders(), 1u);

    // A visible node without particles does not register its children either.
    Node->setVisible(true);
    Emitter->Counts = {0};
    drawFrameAt(2700);
    EXPECT_EQ(renders(), 1u);
}

TEST_F(ParticleSystem, QuadsFaceTheCameraWithTheParticleColour)
{
    Emitter->Counts = {1};
    Emitter->Vector.set(0, 0, 0);
    Emitter->Start.set(10, 20, 30);
    drawFrameAt(1000);
    drawFrameAt(1016);
    ASSERT_EQ(Driver->Lists.size(), 1u);
    const std::vector<video::S3DVertex>& quad = Driver->Lists[0].Vertices;
    ASSERT_EQ(quad.size(), 4u);
    // The camera looks along +Z: width 2 across X, height 4 along Y.
    expectVectorNear(quad[0].Pos, core::vector3df(11, 18, 30));
    expectVectorNear(quad[1].Pos, core::vector3df(11, 22, 30));
    expectVectorNear(quad[2].Pos, core::vector3df(9, 22, 30));
    expectVectorNear(quad[3].Pos, core::vector3df(9, 18, 30));
    const f32 texCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].Color.color, 0xFF336699u);
        expectVectorNear(quad[i].Normal, core::vector3df(0, 0, -1));
        EXPECT_EQ(quad[i].TCoords, core::vector2df(texCoords[i][0], texCoords[i][1]));
    }
    EXPECT_TRUE(Driver->Lists[0].World.isIdentity());
}

TEST_F(ParticleSystem, LocalParticlesFollowTranslationOnly)
{
    Node->setGlobalParticles(false);
    Node->setPosition(core::vector3df(5, 0, 0));
    Node->setRotation(core::vector3df(0, 90, 0));
    Node->setScale(core::vector3df(3, 3, 3));
    Emitter->Counts = {1};
    Emitter->Vector.set(0, 0, 0);
    Emitter->Start.set(1, 0, 0);
    drawFrameAt(1000);
    drawFrameAt(1016);
    ASSERT_EQ(Driver->Lists.size(), 1u);
    // The particle stays in node space, and the world transformation is the translation.
    expectVectorNear(Node->getParticles()[0].pos, core::vector3df(1, 0, 0));
    core::matrix4 translation;
    translation.setTranslation(core::vector3df(5, 0, 0));
    EXPECT_EQ(Driver->Lists[0].World, translation);

    Node->setPosition(core::vector3df(-5, 0, 0));
    drawFrameAt(1032);
    translation.setTranslation(core::vector3df(-5, 0, 0));
    EXPECT_EQ(Driver->Lists[1].World, translation);

    // Global particles are placed in the world when they are born.
    Node->setGlobalParticles(true);
    Emitter->Counts = {1};
    drawFrameAt(1048);
    core::vector3df born(1, 0, 0);
    Node->getAbsoluteTransformation().transformVector(born);
    expectVectorNear(Node->getParticles()[1].pos, born);
    EXPECT_GT(born.getDistanceTo(core::vector3df(-4, 0, 0)), 1.f);
}

TEST_F(ParticleSystem, BoundingBoxCoversPositionsPlusHalfTheNodeSize)
{
    Node->setGlobalParticles(false);
    Emitter->Counts = {1};
    Emitter->Vector.set(0, 0, 0);
    Emitter->Start.set(10, 0, 0);
    drawFrameAt(1000);
    drawFrameAt(1016);
    // Default node size 5 by 5; the box starts at the origin.
    expectVectorNear(Node->getBoundingBox().MinEdge, core::vector3df(-2.5f, -2.5f, -2.5f));
    expectVectorNear(Node->getBoundingBox().MaxEdge, core::vector3df(12.5f, 2.5f, 2.5f));
}

TEST_F(ParticleSystem, AttributesRoundTripAndSkipUnreadableAffectors)
{
    scene::IParticleSystemSceneNode* source = Manager->addParticleSystemSceneNode(true);
    scene::IParticleAffector* affectors[] = {
        source->createAttractionAffector(core::vector3df(0, 0, 0)),
        source->createFadeOutAffector(video::SColor(0x10203040), 300),
        source->createRotationAffector(),
        source->createScaleAffector(core::dimension2df(4, 6)),
    };
    for (scene::IParticleAffector* affector : affectors) {
        source->addAffector(affector);
        affector->drop();
    }
    io::CAttributes out;
    io::SAttributeExchangeOptions editor;
    editor.Flags = io::EAEF_FOR_EDITOR;
    source->serializeAttributes(&out, &editor);
    EXPECT_EQ(out.getAttributeAsInt("Emitter"), scene::EPET_BOX);

    Node->deserializeAttributes(&out);
    ASSERT_NE(Node->getEmitter(), nullptr);
    EXPECT_EQ(Node->getEmitter()->getType(), scene::EPET_BOX);
    io::CAttributes again;
    Node->serializeAttributes(&again);
    // The attraction and rotation affectors are not recreated; the two after them are.
    core::array<s32> types;
    for (u32 i = 0; i < again.getAttributeCount(); ++i)
        if (core::stringc("Affector") == again.getAttributeName(static_cast<s32>(i)))
            types.push_back(again.getAttributeAsInt(static_cast<s32>(i)));
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], scene::EPAT_FADE_OUT);
    EXPECT_EQ(types[1], scene::EPAT_SCALE);
    EXPECT_EQ(again.getAttributeAsColor("TargetColor").color, 0x10203040u);
    EXPECT_EQ(again.getAttributeAsFloat("ScaleToHeight"), 6.f);

    // Without an emitter "Emitter" is written with the value 7, which names no type; the
    // affectors after it are still read, less the attraction and the rotation.
    source->setEmitter(nullptr);
    io::CAttributes bare;
    source->serializeAttributes(&bare);
    EXPECT_STREQ(bare.getAttributeAsEnumeration("Emitter"), "");
    Node->deserializeAttributes(&bare);
    EXPECT_EQ(Node->getEmitter(), nullptr);
    io::CAttributes third;
    Node->serializeAttributes(&third);
    EXPECT_EQ(third.getAttributeCount(), bare.getAttributeCount() - 2);
}

TEST_F(ParticleSystem, DefaultNodeAndFactory)
{
    scene::ISceneNode* made = Manager->addSceneNode("particleSystem");
    ASSERT_NE(made, nullptr);
    scene::IParticleSystemSceneNode* node = static_cast<scene::IParticleSystemSceneNode*>(made);
    ASSERT_NE(node->getEmitter(), nullptr);
    EXPECT_EQ(node->getEmitter()->getType(), scene::EPET_BOX);
    const core::aabbox3df& box = static_cast<scene::IParticleBoxEmitter*>(node->getEmitter())->getBox();
    EXPECT_EQ(box.MaxEdge.X, 5.f);
    EXPECT_EQ(node->clone(), nullptr);
    EXPECT_EQ(node->getMaterialCount(), 1u);
    EXPECT_EQ(&node->getMaterial(3), &node->getMaterial(0));

    node->setParticleSize(core::dimension2df(7, 9));
    EXPECT_EQ(node->getEmitter()->getMinStartSize(), core::dimension2df(7, 9));
    EXPECT_EQ(node->getEmitter()->getMaxStartSize(), core::dimension2df(7, 9));
}

} // namespace
