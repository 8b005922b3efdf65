// The scene effects' per-frame work on the null driver, each against a plain loop of the
// same arithmetic in the same program:
// - particles updated per ms: 10,000 living particles from a box emitter under four
//   affectors, stepped, moved, expired and built into camera-facing quads every frame;
// - terrain patch updates per ms: a generated 257 x 257 map with patch size 17 (256
//   patches), the camera crossing the move threshold every frame, so that every frame
//   chooses all levels and rebuilds the stitched indices.
// The last lines give the ratio of each run to its plain loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/effects/CParticleSystemSceneNode.h"
#include "engine/scene/effects/CTerrainSceneNode.h"
#include "engine/video/CNullDriver.h"

using namespace tarn;

namespace {

using bench::FrameMs;
using bench::reportParticles;
const u32 ParticleLife = 1000;
// 625 a second for 16 ms frames keeps 10,000 alive.
const u32 ParticlesPerSecond = 10000;
const s32 MapSide = 257;
const s32 PatchSide = 17;
const u32 PatchCount = 16 * 16;

typedef bench::CNullDriverScene CEffectsScene;

scene::IParticleSystemSceneNode* addParticles(scene::ISceneManager* manager)
{
    manager->addCameraSceneNode(nullptr, core::vector3df(0, 20, -150), core::vector3df(0, 20, 0));
    scene::IParticleSystemSceneNode* node = manager->addParticleSystemSceneNode(false);
    scene::IParticleEmitter* emitter = node->createBoxEmitter(
        core::aabbox3df(-20, 0, -20, 20, 10, 20), core::vector3df(0, 0.02f, 0), ParticlesPerSecond,
        ParticlesPerSecond, video::SColor(0xFF000000), video::SColor(0xFFFFFFFF), ParticleLife, ParticleLife, 10,
        core::dimension2df(2, 2), core::dimension2df(4, 4));
    node->setEmitter(emitter);
    emitter->drop();
    scene::IParticleAffector* affectors[] = {node->createFadeOutAffector(), node->createGravityAffector(),
                                             node->createScaleAffector(),
                                             node->createRotationAffector(core::vector3df(0, 30, 0))};
    for (scene::IParticleAffector* affector : affectors) {
        node->addAffector(affector);
        affector->drop();
    }
    return node;
}

void BM_ParticleFrame(benchmark::State& state)
{
    CEffectsScene scene;
    auto* node = static_cast<scene::CParticleSystemSceneNode*>(addParticles(scene.Manager));
    for (u32 i = 0; i < 2 * ParticleLife / FrameMs; ++i)
        scene.frame();
    for (auto _ : state)
        scene.frame();
    reportParticles(state, node->getParticles().size());
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

// The same particles moved, faded, pulled, grown, turned and built into quads by hand; none
// is emitted or expires and no bounds are kept, so its ratio is an upper bound.
void BM_PlainParticleLoop(benchmark::State& state)
{
    std::vector<scene::SParticle> particles(10000);
    for (u32 i = 0; i < particles.size(); ++i) {
        scene::SParticle& p = particles[i];
        p.pos.set(static_cast<f32>(i % 40), static_cast<f32>(i % 10), static_cast<f32>(i % 37));
        p.vector = p.startVector = core::vector3df(0, 0.02f, 0);
        p.startTime = 1000;
        p.endTime = 1000 + ParticleLife;
        p.color = p.startColor = video::SColor(0xFF808080);
        p.size = p.startSize = core::dimension2df(3, 3);
    }
    std::vector<video::S3DVertex> quads(particles.size() * 4);
    const core::vector3df gravity(0, -0.03f, 0);
    const core::vector3df side(1, 0, 0);
    const core::vector3df up(0, -1, 0);
    u32 now = 1000;
    for (auto _ : state) {
        now = 1000 + (now - 1000 + FrameMs) % ParticleLife;
        for (u32 i = 0; i < particles.size(); ++i) {
            scene::SParticle& p = particles[i];
            const f32 age = static_cast<f32>(now - p.startTime);
            const f32 left = static_cast<f32>(p.endTime - now);
            if (left < 1000.0f)
                p.color = p.startColor.getInterpolated(video::SColor(0), left / 1000.0f);
            const f32 t = core::clamp(age / 1000.0f, 0.0f, 1.0f);
            p.vector = p.startVector * (1.0f - t) + gravity * t;
            p.size.Width = p.startSize.Width + age / ParticleLife;
            p.size.Height = p.startSize.Height + age / ParticleLife;
            p.pos.rotateXZByDegrees(0.016 * 30.0);
            p.pos += p.vector * static_cast<f32>(FrameMs);
            const core::vector3df h = side * (p.size.Width * 0.5f);
            const core::vector3df v = up * (p.size.Height * 0.5f);
            video::S3DVertex* quad = &quads[4 * i];
            quad[0].Pos = p.pos + h + v;
            quad[1].Pos = p.pos + h - v;
            quad[2].Pos = p.pos - h - v;
            quad[3].Pos = p.pos - h + v;
            for (u32 c = 0; c < 4; ++c)
                quad[c].Color = p.color;
        }
        benchmark::DoNotOptimize(quads.data());
    }
    reportParticles(state, particles.size());
}
BENCHMARK(BM_PlainParticleLoop)->Unit(benchmark::kMillisecond);

// A 257 x 257 RAW map of 8-bit rolling hills.
io::IReadFile* hillMap()
{
    u8* bytes = new u8[MapSide * MapSide];
    for (s32 x = 0; x < MapSide; ++x)
        for (s32 z = 0; z < MapSide; ++z)
            bytes[x * MapSide + z] = static_cast<u8>(60 + 50 * std::sin(x * 0.05) * std::cos(z * 0.07));
    return io::createMemoryReadFile(bytes, MapSide * MapSide, "hills.raw", true);
}

void reportPatches(benchmark::State& state)
{
    state.counters["patch_updates_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * PatchCount / 1000.0, benchmark::Counter::kIsRate);
}

void BM_TerrainFrame(benchmark::State& state)
{
    CEffectsScene scene;
    scene::ICameraSceneNode* camera = scene.Manager->addCameraSceneNode();
    camera->setFarValue(2000.0f);
    auto* terrain = new scene::CTerrainSceneNode(scene.Manager->getRootSceneNode(), scene.Manager, scene.FileSystem,
                                                 -1, 4, PatchSide);
    terrain->drop();
    io::IReadFile* file = hillMap();
    terrain->loadRawHeightMap(file, 8, false, false, MapSide);
    file->drop();

    u32 step = 0;
    for (auto _ : state) {
        // Eleven units a frame, past the move threshold of ten.
        const f32 x = static_cast<f32>((step++ % 20) * 11);
        camera->setPosition(core::vector3df(x, 150, x));
        camera->setTarget(core::vector3df(x + 128, 0, x + 128));
        scene.frame();
    }
    reportPatches(state);
    state.counters["indices"] = terrain->getIndexCount();
}
BENCHMARK(BM_TerrainFrame)->Unit(benchmark::kMicrosecond);

// The same work by hand: a level per patch from its squared distance, then six indices per
// quad of every patch at its level, without stitching.
void BM_PlainPatchLoop(benchmark::State& state)
{
    const s32 steps = PatchSide - 1;
    const s32 perSide = (MapSide - 1) / steps;
    const f64 distances[4] = {289, 1156, 4624, 7225};
    std::vector<s32> levels(PatchCount);
    std::vector<u32> indices(static_cast<size_t>(steps * steps * PatchCount * 6));
    u32 step = 0;
    for (auto _ : state) {
        const f32 eye = static_cast<f32>((step++ % 20) * 11);
        for (s32 p = 0; p < perSide * perSide; ++p) {
            const f32 dx = (p / perSide) * steps + steps * 0.5f - eye;
            const f32 dz = (p % perSide) * steps + steps * 0.5f - eye;
            const f32 d = dx * dx + dz * dz + 150.0f * 150.0f;
            s32 level = 0;
            for (s32 l = 3; l > 0; --l)
                if (distances[l] <= d) {
                    level = l;
                    break;
                }
            levels[static_cast<size_t>(p)] = level;
        }
        u32 written = 0;
        for (s32 p = 0; p < perSide * perSide; ++p) {
            const s32 s = 1 << levels[static_cast<size_t>(p)];
            const s32 px = p / perSide;
            const s32 pz = p % perSide;
            for (s32 sx = 0; sx < steps; sx += s)
                for (s32 sz = 0; sz < steps; sz += s) {
                    const u32 a = static_cast<u32>((px * steps + sx) * MapSide + pz * steps + sz);
                    const u32 b = a + static_cast<u32>(s * MapSide);
                    indices[written++] = b;
                    indices[written++] = a;
                    indices[written++] = b + static_cast<u32>(s);
                    indices[written++] = b + static_cast<u32>(s);
                    indices[written++] = a;
                    indices[written++] = a + static_cast<u32>(s);
                }
        }
        benchmark::DoNotOptimize(indices.data());
    }
    reportPatches(state);
}
BENCHMARK(BM_PlainPatchLoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_ParticleFrame", "BM_PlainParticleLoop",
          "particle frame / plain particle loop without emission, upper bound"},
         {"BM_TerrainFrame", "BM_PlainPatchLoop", "terrain frame / unstitched patch loop, upper bound"}});
}
