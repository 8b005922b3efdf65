// The particle affectors, one table of cases, and the by-index attribute reading.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/io/CAttributes.h"
#include "engine/scene/effects/CParticleAttractionAffector.h"
#include "engine/scene/effects/CParticleFadeOutAffector.h"
#include "engine/scene/effects/CParticleGravityAffector.h"
#include "engine/scene/effects/CParticleRotationAffector.h"
#include "engine/scene/effects/CParticleScaleAffector.h"
#include "tests/engine/scene/effects/effectsTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

// Born at 1000, dies at 3000, at (1, 2, 0), moving by (0, 1, 0), 5 by 5, colour (200, 100, 50, 250).
scene::SParticle sample()
{
    scene::SParticle p{};
    p.pos.set(1, 2, 0);
    p.vector.set(0, 1, 0);
    p.startVector = p.vector;
    p.startTime = 1000;
    p.endTime = 3000;
    p.color = video::SColor(200, 100, 50, 250);
    p.startColor = p.color;
    p.size = core::dimension2df(5, 5);
    p.startSize = p.size;
    return p;
}

struct AffectorCase
{
    std::string name;
    std::function<scene::IParticleAffector*()> make;
    std::vector<u32> calls;
    std::function<void(const scene::SParticle&)> check;
    bool enabled = true;
};

TEST(ParticleAffector, Examples)
{
    const scene::SParticle before = sample();
    const core::vector3df gravity(0, -4, 0);
    const AffectorCase cases[] = {
        {"fade out with 1500 ms left keeps the colour",
         [] { return new scene::CParticleFadeOutAffector(video::SColor(0), 1000); }, {1500},
         [&](const scene::SParticle& p) { EXPECT_EQ(p.color.color, before.color.color); }},
        {"fade out with 500 ms left is half way",
         [] { return new scene::CParticleFadeOutAffector(video::SColor(0), 1000); }, {2500},
         [](const scene::SParticle& p) { EXPECT_EQ(p.color.color, video::SColor(100, 50, 25, 125).color); }},
        {"fade out past the end keeps the colour",
         [] { return new scene::CParticleFadeOutAffector(video::SColor(0), 1000); }, {3500},
         [&](const scene::SParticle& p) { EXPECT_EQ(p.color.color, before.color.color); }},
        {"gravity at a quarter of its time",
         [&] { return new scene::CParticleGravityAffector(gravity, 1000); }, {1250},
         [&](const scene::SParticle& p) { expectVectorNear(p.vector, before.startVector * 0.75f + gravity * 0.25f); }},
        {"gravity after its time",
         [&] { return new scene::CParticleGravityAffector(gravity, 1000); }, {2500},
         [&](const scene::SParticle& p) { expectVectorNear(p.vector, gravity); }},
        {"gravity with no time acts at once",
         [&] { return new scene::CParticleGravityAffector(gravity, 0); }, {1000},
         [&](const scene::SParticle& p) { expectVectorNear(p.vector, gravity); }},
        {"scale at half life",
         [] { return new scene::CParticleScaleAffector(core::dimension2df(10, 10)); }, {2000},
         [](const scene::SParticle& p) { EXPECT_EQ(p.size, core::dimension2df(10, 10)); }},
        {"scale at the end of life",
         [] { return new scene::CParticleScaleAffector(core::dimension2df(10, 10)); }, {3000},
         [](const scene::SParticle& p) { EXPECT_EQ(p.size, core::dimension2df(15, 15)); }},
        {"rotation leaves the first call alone",
         [] { return new scene::CParticleRotationAffector(core::vector3df(0, 90, 0), core::vector3df(1, 0, 1)); },
         {1000}, [&](const scene::SParticle& p) { expectVectorNear(p.pos, before.pos); }},
        {"rotation turns 90 degrees per second about Y through the pivot",
         [] { return new scene::CParticleRotationAffector(core::vector3df(0, 90, 0), core::vector3df(1, 0, 1)); },
         {1000, 2000}, [](const scene::SParticle& p) { expectVectorNear(p.pos, core::vector3df(2, 2, 1)); }},
        {"rotation without speed",
         [] { return new scene::CParticleRotationAffector(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0)); },
         {1000, 2000}, [&](const scene::SParticle& p) { expectVectorNear(p.pos, before.pos); }},
        {"attraction moves by speed times seconds towards the point",
         [] { return new scene::CParticleAttractionAffector(core::vector3df(1, 2, 10), 2, true, true, true, true); },
         {1000, 1500}, [](const scene::SParticle& p) { expectVectorNear(p.pos, core::vector3df(1, 2, 1)); }},
        {"repulsion moves away, and AffectY off keeps the height",
         [] { return new scene::CParticleAttractionAffector(core::vector3df(1, 12, 10), 2, false, true, false, true); },
         {1000, 2000}, [](const scene::SParticle& p) {
             expectVectorNear(p.pos, core::vector3df(1, 2, -2 / std::sqrt(2.f)));
         }},
        {"a disabled affector changes nothing",
         [&] { return new scene::CParticleGravityAffector(gravity, 1000); }, {2500},
         [&](const scene::SParticle& p) { expectVectorNear(p.vector, before.vector); }, false},
        {"a disabled attraction changes nothing",
         [] { return new scene::CParticleAttractionAffector(core::vector3df(1, 2, 10), 2, true, true, true, true); },
         {1000, 2000}, [&](const scene::SParticle& p) { expectVectorNear(p.pos, before.pos); }, false},
    };
    for (const AffectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene::SParticle particle = before;
        scene::IParticleAffector* affector = c.make();
        affector->setEnabled(c.enabled);
        for (u32 now : c.calls)
            affector->affect(now, &particle, 1);
        c.check(particle);
        affector->drop();
    }
}

TEST(ParticleAffector, ClockRunsOnWhileDisabled)
{
    scene::CParticleAttractionAffector attraction(core::vector3df(1, 2, 10), 2, true, true, true, true);
    scene::SParticle particle = sample();
    attraction.affect(1000, &particle, 1);
    attraction.setEnabled(false);
    attraction.affect(5000, &particle, 1);
    attraction.setEnabled(true);
    attraction.affect(5500, &particle, 1);
    // Only the half second since the disabled call counts.
    expectVectorNear(particle.pos, core::vector3df(1, 2, 1));

    scene::CParticleFadeOutAffector fade(video::SColor(0), 0);
    EXPECT_EQ(fade.getFadeOutTime(), 1.f);
}

TEST(ParticleAffector, ReadsByPosition)
{
    io::CAttributes in;
    in.addInt("Affector", 2);
    in.addColor("TargetColor", video::SColor(0x11223344));
    in.addFloat("FadeOutTime", 250);
    in.addVector3d("Gravity", core::vector3df(0, -2, 0));
    in.addFloat("Other", 5);

    scene::CParticleFadeOutAffector fade(video::SColor(0), 1000);
    EXPECT_EQ(fade.deserializeAttributesByIndex(1, &in), 3);
    EXPECT_EQ(fade.getTargetColor().color, 0x11223344u);
    EXPECT_EQ(fade.getFadeOutTime(), 250.f);

    // Another name at the start reads nothing; a missing second entry stops after the first.
    scene::CParticleGravityAffector gravity(core::vector3df(0, 0, 0), 1000);
    EXPECT_EQ(gravity.deserializeAttributesByIndex(1, &in), 1);
    EXPECT_EQ(gravity.deserializeAttributesByIndex(3, &in), 4);
    expectVectorNear(gravity.getGravity(), core::vector3df(0, -2, 0));
    EXPECT_EQ(gravity.getTimeForceLost(), 1000.f);
    EXPECT_EQ(gravity.deserializeAttributesByIndex(9, &in), 9);
}

} // namespace
