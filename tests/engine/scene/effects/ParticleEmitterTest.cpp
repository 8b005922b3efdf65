// The particle emitters: the emission timing, the order of random draws, the shapes and the
// attributes of the point and box emitters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/CAttributes.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/effects/CParticleBoxEmitter.h"
#include "engine/scene/effects/CParticleCylinderEmitter.h"
#include "engine/scene/effects/CParticleMeshEmitter.h"
#include "engine/scene/effects/CParticlePointEmitter.h"
#include "engine/scene/effects/CParticleSphereEmitter.h"
#include "tests/engine/scene/effects/effectsTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

const core::vector3df Up(0, 0.03f, 0);

// Fixed rate 10 per second, fixed lifetime 3000 ms, no deviation, one start size.
scene::CParticleEmission steady(u32 rate = 10)
{
    return scene::CParticleEmission(Up, rate, rate, video::SColor(0xFF000000), video::SColor(0xFFFFFFFF), 3000,
                                    3000, 0, core::dimension2df(5, 5), core::dimension2df(5, 5));
}

s32 emit(scene::IParticleEmitter& emitter, u32 now, u32 elapsed)
{
    scene::SParticle* particles = nullptr;
    return emitter.emitParticles(now, elapsed, particles);
}

TEST(ParticleEmitter, PointAndBoxEmittersFollowTheInterval)
{
    // At rate 10 the interval is 100 ms: the point emitter gathers 60 + 60 = 120 ms and emits
    // one particle, the box emitter emits round(250 / 100 + 0.5) = 3 every call.
    scene::CParticlePointEmitter point(steady());
    std::vector<s32> pointCounts;
    for (u32 call = 1; call <= 6; ++call)
        pointCounts.push_back(emit(point, 1000 + call * 60, 60));
    EXPECT_EQ(pointCounts, (std::vector<s32>{0, 1, 0, 1, 0, 1}));

    scene::CParticleBoxEmitter box(core::aabbox3df(0, 0, 0, 1, 1, 1), steady());
    for (u32 call = 1; call <= 3; ++call)
        EXPECT_EQ(emit(box, 1000 + call * 250, 250), 3);

    // Exactly one interval does not emit, one millisecond more does.
    scene::CParticleBoxEmitter edge(core::aabbox3df(0, 0, 0, 1, 1, 1), steady());
    EXPECT_EQ(emit(edge, 1100, 100), 0);
    EXPECT_EQ(emit(edge, 1101, 1), 1);

    // A long pause is cut to twice the highest rate.
    scene::CParticleBoxEmitter paused(core::aabbox3df(0, 0, 0, 1, 1, 1), steady());
    EXPECT_EQ(emit(paused, 11000, 10000), 20);

    scene::CParticleBoxEmitter stopped(core::aabbox3df(0, 0, 0, 1, 1, 1), steady(0));
    EXPECT_EQ(emit(stopped, 11000, 10000), 0);
}

TEST(ParticleEmitter, DrawsFollowAFixedOrder)
{
    // Rate 5 to 10 (one draw per call), then per particle: three turns of at most 10 degrees,
    // the lifetime, the colour and the size.
    scene::CParticlePointEmitter emitter(scene::CParticleEmission(
        core::vector3df(0, 1, 0), 5, 10, video::SColor(255, 0, 0, 0), video::SColor(255, 200, 100, 50), 2000, 4000,
        10, core::dimension2df(2, 4), core::dimension2df(6, 8)));
    CRandomReplica replica;
    replica.next(); // the rate
    core::vector3df vector(0, 1, 0);
    vector.rotateXYByDegrees(static_cast<s32>(replica.next() % 20) - 10);
    vector.rotateYZByDegrees(static_cast<s32>(replica.next() % 20) - 10);
    vector.rotateXZByDegrees(static_cast<s32>(replica.next() % 20) - 10);
    const u32 endTime = 5000 + 2000 + replica.next() % 2000;
    const f32 colourShare = (replica.next() % 100) / 100.f;
    const f32 sizeShare = (replica.next() % 100) / 100.f;

    scene::SParticle* particles = nullptr;
    ASSERT_EQ(emitter.emitParticles(5000, 1000, particles), 1);
    const scene::SParticle& p = particles[0];
    expectVectorNear(p.pos, core::vector3df(0, 0, 0));
    expectVectorNear(p.vector, vector);
    expectVectorNear(p.startVector, vector);
    EXPECT_EQ(p.startTime, 5000u);
    EXPECT_EQ(p.endTime, endTime);
    const video::SColor colour = video::SColor(255, 0, 0, 0).getInterpolated(video::SColor(255, 200, 100, 50), colourShare);
    EXPECT_EQ(p.color.color, colour.color);
    EXPECT_EQ(p.startColor.color, colour.color);
    EXPECT_FLOAT_EQ(p.startSize.Width, 2 * sizeShare + 6 * (1 - sizeShare));
    EXPECT_FLOAT_EQ(p.size.Height, 4 * sizeShare + 8 * (1 - sizeShare));
}

TEST(ParticleEmitter, ShapesPlaceTheirParticles)
{
    // Box: each coordinate draws its remainder; a flat axis gives its one coordinate.
    scene::CParticleBoxEmitter box(core::aabbox3df(-10, 5, 2, 5, 5, 12), steady());
    CRandomReplica replica;
    const f32 x = -10 + std::fmod(static_cast<f32>(replica.next()), 15.f);
    replica.next();
    const f32 z = 2 + std::fmod(static_cast<f32>(replica.next()), 10.f);
    scene::SParticle* particles = nullptr;
    ASSERT_EQ(box.emitParticles(1000, 150, particles), 2);
    expectVectorNear(particles[0].pos, core::vector3df(x, 5, z));
    EXPECT_EQ(particles[0].endTime, 4000u);

    // The cylinder outline lies at radius times the square root of 2 from the axis, the
    // sphere within radius times the square root of 3 of its centre.
    const core::vector3df centre(1, 2, 3);
    scene::CParticleCylinderEmitter cylinder(centre, 2, core::vector3df(0, 1, 0), 4, true, steady(1000));
    scene::CParticleSphereEmitter sphere(centre, 2, steady(1000));
    ASSERT_EQ(cylinder.emitParticles(1000, 100, particles), 100);
    for (u32 i = 0; i < 100; ++i) {
        const core::vector3df offset = particles[i].pos - centre;
        EXPECT_NEAR(std::sqrt(offset.X * offset.X + offset.Z * offset.Z), 2 * std::sqrt(2.f), 1e-4f);
        EXPECT_GE(offset.Y, 0.f);
        EXPECT_LT(offset.Y, 4.f);
    }
    ASSERT_EQ(sphere.emitParticles(1000, 100, particles), 100);
    for (u32 i = 0; i < 100; ++i)
        EXPECT_LT((particles[i].pos - centre).getLength(), 2 * std::sqrt(3.f) + 1e-4f);
}

TEST(ParticleEmitter, MeshEmitterStartsAtVerticesOfBuffersThatExist)
{
    scene::SMesh* mesh = meshOf(bufferOf({{1, 0, 0}, {0, 2, 0}}, {}));
    scene::SMeshBuffer* normals = static_cast<scene::SMeshBuffer*>(mesh->getMeshBuffer(0));
    normals->Vertices[0].Normal.set(0, 10, 0);
    normals->Vertices[1].Normal.set(0, 0, 10);

    // Every vertex, moving along its normal divided by the modifier.
    scene::CParticleMeshEmitter every(mesh, true, 5, -1, true, steady());
    scene::SParticle* particles = nullptr;
    ASSERT_EQ(every.emitParticles(1000, 250, particles), 6);
    expectVectorNear(particles[0].pos, core::vector3df(1, 0, 0));
    expectVectorNear(particles[1].vector, core::vector3df(0, 0, 2));

    // A buffer number the mesh does not have, or a mesh without buffers, emits nothing.
    scene::CParticleMeshEmitter missing(mesh, false, 5, 3, false, steady());
    EXPECT_EQ(missing.emitParticles(1000, 250, particles), 0);
    scene::SMesh* empty = new scene::SMesh;
    scene::CParticleMeshEmitter none(empty, false, 5, -1, false, steady());
    EXPECT_EQ(none.emitParticles(1000, 250, particles), 0);

    // A zero modifier leaves the normal as it is.
    scene::CParticleMeshEmitter unscaled(mesh, true, 0, 0, false, steady());
    ASSERT_EQ(unscaled.emitParticles(1000, 150, particles), 2);
    EXPECT_EQ(particles[0].vector.getLength(), 10.f);
    empty->drop();
    mesh->drop();
}

TEST(ParticleEmitter, BoxAttributesRoundTripCentredAndClamped)
{
    scene::CParticleBoxEmitter box(core::aabbox3df(-4, 0, -2, 4, 6, 2), steady());
    io::CAttributes written;
    box.serializeAttributes(&written);
    EXPECT_STREQ(written.getAttributeName(0), "Box");
    expectVectorNear(written.getAttributeAsVector3d("Box"), core::vector3df(4, 3, 2));
    EXPECT_EQ(written.getAttributeCount(), 9u);

    struct Case
    {
        core::vector3df half;
        s32 minRate, maxRate, minLife, maxLife;
        core::aabbox3df box;
        u32 expectMinRate, expectMaxRate, expectMinLife;
    };
    const Case cases[] = {
        {{0, -2, 3}, 5, 10, 100, 100, {-1, -1, -3, 1, 1, 3}, 5, 10, 100},
        {{1, 1, 1}, 5, 500, 300, 200, {-1, -1, -1, 1, 1, 1}, 5, 200, 300},
        {{1, 1, 1}, 300, 500, -5, 0, {-1, -1, -1, 1, 1, 1}, 200, 200, 0},
        {{1, 1, 1}, 0, 0, 0, 0, {-1, -1, -1, 1, 1, 1}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        io::CAttributes in;
        in.addString("Name", "first");
        in.addVector3d("Box", c.half);
        in.addInt("MinParticlesPerSecond", c.minRate);
        in.addInt("MaxParticlesPerSecond", c.maxRate);
        in.addInt("MinLifeTime", c.minLife);
        in.addInt("MaxLifeTime", c.maxLife);
        in.addInt("MaxAngleDegrees", 7);
        scene::CParticleBoxEmitter read(core::aabbox3df(), steady());
        EXPECT_EQ(read.deserializeAttributesByIndex(0, &in), 6);
        expectVectorNear(read.getBox().MinEdge, c.box.MinEdge);
        expectVectorNear(read.getBox().MaxEdge, c.box.MaxEdge);
        EXPECT_EQ(read.getMinParticlesPerSecond(), c.expectMinRate);
        EXPECT_EQ(read.getMaxParticlesPerSecond(), c.expectMaxRate);
        // A missing direction points up slowly.
        expectVectorNear(read.getDirection(), core::vector3df(0, 0.01f, 0));
        // The lifetimes are ordered: a minimum above the maximum raises the maximum.
        scene::SParticle* particles = nullptr;
        EXPECT_EQ(read.emitParticles(1000, 2000, particles) > 0, true);
        EXPECT_EQ(particles[0].endTime, 1000 + c.expectMinLife);
    }
}

} // namespace
