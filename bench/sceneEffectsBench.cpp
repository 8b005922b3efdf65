// The scene effects' per-frame work on the null driver, each against a plain loop in the same
// program:
// - particles updated per ms: 10,000 living particles from a box emitter under four
//   affectors, stepped, moved, expired and built into camera-facing quads every frame, against
//   the same particles from the same emitter and seed in one plain pass (both report the
//   particles' mean position after the same frames before the timed ones);
// - terrain patch updates per ms: a generated 257 x 257 map of hills with patch size 17 (256
//   patches), the camera crossing the move threshold every frame, so that every frame
//   chooses all levels and rebuilds the stitched indices, against a plain loop that chooses
//   the same levels (it counts the patches whose level differs, 0 when both do the same
//   work) and writes as many indices, unstitched.
// The last lines give the ratio of each run to its plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/core/tarnRandom.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/SViewFrustum.h"
#include "engine/scene/effects/CParticleBoxEmitter.h"
#include "engine/scene/effects/CParticleEmission.h"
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

const core::vector3df CameraPosition(0, 20, -150);
const core::vector3df CameraTarget(0, 20, 0);
const core::aabbox3df EmitterBox(-20, 0, -20, 20, 10, 20);
const core::vector3df EmitterDirection(0, 0.02f, 0);
const f32 TurnDegreesPerSecond = 30.f;
// The engine node's default particle size, which widens its box.
const f32 HalfParticleSize = 2.5f;
const u32 WarmUpFrames = 2 * ParticleLife / FrameMs;

scene::IParticleEmitter* boxEmitter()
{
    return new scene::CParticleBoxEmitter(
        EmitterBox, scene::CParticleEmission(EmitterDirection, ParticlesPerSecond, ParticlesPerSecond,
                                             video::SColor(0xFF000000), video::SColor(0xFFFFFFFF), ParticleLife,
                                             ParticleLife, 10, core::dimension2df(2, 2), core::dimension2df(4, 4)));
}

scene::IParticleSystemSceneNode* addParticles(scene::ISceneManager* manager)
{
    manager->addCameraSceneNode(nullptr, CameraPosition, CameraTarget);
    scene::IParticleSystemSceneNode* node = manager->addParticleSystemSceneNode(false);
    scene::IParticleEmitter* emitter = boxEmitter();
    node->setEmitter(emitter);
    emitter->drop();
    scene::IParticleAffector* affectors[] = {node->createFadeOutAffector(), node->createGravityAffector(),
                                             node->createScaleAffector(),
                                             node->createRotationAffector(core::vector3df(0, TurnDegreesPerSecond, 0))};
    for (scene::IParticleAffector* affector : affectors) {
        node->addAffector(affector);
        affector->drop();
    }
    return node;
}

// The mean position of the particles, the same on both runs when they hold the same particles.
void reportMeanPosition(benchmark::State& state, const scene::SParticle* particles, u32 count)
{
    core::vector3df sum;
    for (u32 i = 0; i < count; ++i)
        sum += particles[i].pos;
    const f32 mean = count ? 1.f / static_cast<f32>(count) : 0.f;
    state.counters["mean_x"] = sum.X * mean;
    state.counters["mean_y"] = sum.Y * mean;
    state.counters["mean_z"] = sum.Z * mean;
}

void BM_ParticleFrame(benchmark::State& state)
{
    setRandomSeed(RANDOM_START_SEED);
    CEffectsScene scene;
    auto* node = static_cast<scene::CParticleSystemSceneNode*>(addParticles(scene.Manager));
    for (u32 i = 0; i < WarmUpFrames; ++i)
        scene.frame();
    reportMeanPosition(state, node->getParticles().const_pointer(), node->getParticles().size());
    for (auto _ : state)
        scene.frame();
    reportParticles(state, node->getParticles().size());
}
BENCHMARK(BM_ParticleFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The same particles from the same emitter, then in one pass each living one faded, pulled,
// grown, turned, moved and built into a camera-facing quad, the dead ones dropped, and the
// quads drawn.
class CPlainParticles
{
public:
    explicit CPlainParticles(video::IVideoDriver* driver) : Driver(driver), Emitter(boxEmitter())
    {
        View.buildCameraLookAtMatrixLH(CameraPosition, CameraTarget, core::vector3df(0, 1, 0));
        Normal.set(-View[2], -View[6], -View[10]);
        Material.Lighting = false;
    }

    ~CPlainParticles() { Emitter->drop(); }

    void frame(u32 now)
    {
        if (Last == 0) {
            Last = now;
            return;
        }
        const u32 elapsed = now - Last;
        Last = now;
        emit(now, elapsed);
        const f32 turn = Turning ? static_cast<f32>(elapsed) / 1000.f * TurnDegreesPerSecond : 0.f;
        Turning = true;
        u32 kept = 0;
        core::aabbox3df box(core::vector3df(0, 0, 0));
        for (const scene::SParticle& particle : Particles) {
            if (particle.endTime < now)
                continue;
            scene::SParticle& p = Particles[kept] = particle;
            step(p, now, elapsed, turn);
            box.addInternalPoint(p.pos);
            placeQuad(p, kept++);
        }
        Particles.resize(kept);
        box.MinEdge -= core::vector3df(HalfParticleSize, HalfParticleSize, HalfParticleSize);
        box.MaxEdge += core::vector3df(HalfParticleSize, HalfParticleSize, HalfParticleSize);
        Box = box;
        Driver->setTransform(video::ETS_WORLD, core::matrix4());
        Driver->setMaterial(Material);
        Driver->drawVertexPrimitiveList(Quads.data(), kept * 4, Indices.data(), kept * 2, video::EVT_STANDARD,
                                        video::EPT_TRIANGLES, video::EIT_16BIT);
    }

    std::vector<scene::SParticle> Particles;

private:
    void emit(u32 now, u32 elapsed)
    {
        scene::SParticle* born = nullptr;
        const s32 emitted = Emitter->emitParticles(now, elapsed, born);
        if (emitted <= 0 || !born)
            return;
        const size_t room = scene::CParticleSystemSceneNode::MaxParticles - Particles.size();
        Particles.insert(Particles.end(), born, born + std::min(static_cast<size_t>(emitted), room));
        // New quads get their corners' texture coordinates and indices once.
        for (size_t q = Quads.size() / 4; q < Particles.size(); ++q) {
            for (const core::vector2df& corner : {core::vector2df(0, 0), core::vector2df(0, 1), core::vector2df(1, 1),
                                                  core::vector2df(1, 0)}) {
                Quads.emplace_back();
                Quads.back().TCoords = corner;
            }
            for (u32 corner : {0u, 2u, 1u, 0u, 3u, 2u})
                Indices.push_back(static_cast<u16>(4 * q + corner));
        }
    }

    static void step(scene::SParticle& p, u32 now, u32 elapsed, f32 turn)
    {
        const f32 remaining = static_cast<f32>(p.endTime - now);
        if (remaining < 1000.f)
            p.color = p.startColor.getInterpolated(video::SColor(0), remaining / 1000.f);
        const f32 age = static_cast<f32>(now - p.startTime);
        const f32 t = core::clamp(age / 1000.f, 0.f, 1.f);
        p.vector = p.startVector * (1.f - t) + core::vector3df(0, -0.03f, 0) * t;
        const f32 lived = static_cast<f32>(now - p.startTime) / static_cast<f32>(p.endTime - p.startTime);
        p.size.Width = p.startSize.Width + lived;
        p.size.Height = p.startSize.Height + lived;
        if (turn != 0.f)
            p.pos.rotateXZByDegrees(turn);
        p.pos += p.vector * static_cast<f32>(elapsed);
    }

    void placeQuad(const scene::SParticle& p, u32 index)
    {
        const core::vector3df right = p.pos + core::vector3df(View[0], View[4], View[8]) * (p.size.Width * 0.5f);
        const core::vector3df left = p.pos - core::vector3df(View[0], View[4], View[8]) * (p.size.Width * 0.5f);
        const core::vector3df down = core::vector3df(View[1], View[5], View[9]) * (p.size.Height * -0.5f);
        const core::vector3df corners[4] = {right + down, right - down, left - down, left + down};
        video::S3DVertex* quad = &Quads[4 * index];
        for (u32 c = 0; c < 4; ++c) {
            quad[c].Pos = corners[c];
            quad[c].Normal = Normal;
            quad[c].Color = p.color;
        }
    }

    video::IVideoDriver* Driver;
    scene::IParticleEmitter* Emitter;
    core::matrix4 View;
    core::vector3df Normal;
    video::SMaterial Material;
    std::vector<video::S3DVertex> Quads;
    std::vector<u16> Indices;
    // The bounds the engine's node keeps for culling.
    core::aabbox3df Box;
    u32 Last = 0;
    bool Turning = false;
};

void BM_PlainParticleLoop(benchmark::State& state)
{
    setRandomSeed(RANDOM_START_SEED);
    CEffectsScene scene;
    CPlainParticles particles(scene.Driver);
    u32 now = scene.Time;
    for (u32 i = 0; i < WarmUpFrames; ++i)
        particles.frame(now += FrameMs);
    reportMeanPosition(state, particles.Particles.data(), static_cast<u32>(particles.Particles.size()));
    for (auto _ : state)
        particles.frame(now += FrameMs);
    reportParticles(state, static_cast<u32>(particles.Particles.size()));
}
BENCHMARK(BM_PlainParticleLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The heights of a 257 x 257 map of rolling hills, vertex (x, z) at x * MapSide + z.
std::vector<u8> hillHeights()
{
    std::vector<u8> heights(MapSide * MapSide);
    for (s32 x = 0; x < MapSide; ++x)
        for (s32 z = 0; z < MapSide; ++z)
            heights[static_cast<size_t>(x * MapSide + z)] =
                static_cast<u8>(60 + 50 * std::sin(x * 0.05) * std::cos(z * 0.07));
    return heights;
}

// The hills as a RAW map of 8-bit samples.
io::IReadFile* hillMap()
{
    const std::vector<u8> heights = hillHeights();
    u8* bytes = new u8[heights.size()];
    std::memcpy(bytes, heights.data(), heights.size());
    return io::createMemoryReadFile(bytes, MapSide * MapSide, "hills.raw", true);
}

// Frame n's camera: eleven units a frame along the diagonal, past the move threshold of ten,
// so that every frame chooses all levels.
core::vector3df terrainEye(u32 frame)
{
    const f32 x = static_cast<f32>((frame % 20) * 11);
    return core::vector3df(x, 150, x);
}

core::vector3df terrainTarget(u32 frame)
{
    return terrainEye(frame) + core::vector3df(128, -150, 128);
}

const f32 TerrainFarValue = 2000.0f;

void reportPatches(benchmark::State& state)
{
    state.counters["patch_updates_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * PatchCount / 1000.0, benchmark::Counter::kIsRate);
}

// The hills as the engine's terrain node, seen by the scene's camera.
class CTerrainScene : public CEffectsScene
{
public:
    CTerrainScene() : Camera(Manager->addCameraSceneNode())
    {
        Camera->setFarValue(TerrainFarValue);
        Terrain = new scene::CTerrainSceneNode(Manager->getRootSceneNode(), Manager, FileSystem, -1, 4, PatchSide);
        Terrain->drop();
        io::IReadFile* file = hillMap();
        Terrain->loadRawHeightMap(file, 8, false, false, MapSide);
        file->drop();
    }

    void terrainFrame(u32 number)
    {
        Camera->setPosition(terrainEye(number));
        Camera->setTarget(terrainTarget(number));
        frame();
    }

    scene::ICameraSceneNode* Camera;
    scene::CTerrainSceneNode* Terrain;
};

void BM_TerrainFrame(benchmark::State& state)
{
    CTerrainScene scene;
    u32 number = 0;
    for (auto _ : state)
        scene.terrainFrame(number++);
    reportPatches(state);
    state.counters["indices"] = scene.Terrain->getIndexCount();
}
BENCHMARK(BM_TerrainFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same frame by hand: each patch's box and centre from the height map once; every frame
// the box of the view frustum, a level for each patch inside it from its squared distance to
// the camera, and six indices per quad of every visible patch at its level, without
// stitching.
class CPlainTerrain
{
public:
    CPlainTerrain()
    {
        const std::vector<u8> heights = hillHeights();
        for (s32 px = 0; px < PerSide; ++px)
            for (s32 pz = 0; pz < PerSide; ++pz)
                addPatch(heights, px, pz);
        Projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2.5f, 800.0f / 600.0f, 1.0f, TerrainFarValue);
        Indices.resize(static_cast<size_t>(Steps * Steps * 6) * PatchCount);
    }

    // Chooses the levels for frame n's camera and writes the indices; their count.
    u32 frame(u32 number)
    {
        chooseLevels(terrainEye(number), terrainTarget(number));
        return writeIndices();
    }

    std::vector<s32> Levels;
    std::vector<u32> Indices;

private:
    static const s32 Steps = PatchSide - 1;
    static const s32 PerSide = (MapSide - 1) / Steps;

    void addPatch(const std::vector<u8>& heights, s32 px, s32 pz)
    {
        core::aabbox3df box(core::vector3df(px * Steps, heights[static_cast<size_t>(px * Steps * MapSide + pz * Steps)],
                                            pz * Steps));
        for (s32 x = px * Steps; x <= (px + 1) * Steps; ++x)
            for (s32 z = pz * Steps; z <= (pz + 1) * Steps; ++z)
                box.addInternalPoint(core::vector3df(x, heights[static_cast<size_t>(x * MapSide + z)], z));
        Boxes.push_back(box);
        Centres.push_back((box.MinEdge + box.MaxEdge) * 0.5f);
        Levels.push_back(-1);
    }

    void chooseLevels(const core::vector3df& eye, const core::vector3df& target)
    {
        core::matrix4 view;
        view.buildCameraLookAtMatrixLH(eye, target, core::vector3df(0, 1, 0));
        scene::SViewFrustum frustum;
        frustum.CameraPosition = eye;
        frustum.setFrom(Projection * view);
        const core::aabbox3df& visible = frustum.getBoundingBox();
        const f64 distances[4] = {289, 1156, 4624, 7225};
        for (size_t p = 0; p < Boxes.size(); ++p) {
            if (!Boxes[p].intersectsWithBox(visible)) {
                Levels[p] = -1;
                continue;
            }
            const f32 d = (eye - Centres[p]).getLengthSQ();
            s32 level = 3;
            while (level > 0 && d < distances[level])
                --level;
            Levels[p] = level;
        }
    }

    u32 writeIndices()
    {
        u32 written = 0;
        for (s32 p = 0; p < PerSide * PerSide; ++p) {
            const s32 level = Levels[static_cast<size_t>(p)];
            if (level < 0)
                continue;
            const s32 s = 1 << level;
            const s32 px = p / PerSide;
            const s32 pz = p % PerSide;
            for (s32 sx = 0; sx < Steps; sx += s)
                for (s32 sz = 0; sz < Steps; sz += s) {
                    const u32 a = static_cast<u32>((px * Steps + sx) * MapSide + pz * Steps + sz);
                    const u32 b = a + static_cast<u32>(s * MapSide);
                    Indices[written++] = b;
                    Indices[written++] = a;
                    Indices[written++] = b + static_cast<u32>(s);
                    Indices[written++] = b + static_cast<u32>(s);
                    Indices[written++] = a;
                    Indices[written++] = a + static_cast<u32>(s);
                }
        }
        return written;
    }

    core::matrix4 Projection;
    std::vector<core::aabbox3df> Boxes;
    std::vector<core::vector3df> Centres;
};

// Patches whose level differs between the engine's node and the plain loop over the frames of
// one camera cycle: 0 when both do the same work.
u32 levelsUnlikeTheEngine()
{
    CTerrainScene scene;
    CPlainTerrain plain;
    u32 unlike = 0;
    core::array<s32> engineLevels;
    for (u32 number = 0; number < 20; ++number) {
        scene.terrainFrame(number);
        plain.frame(number);
        scene.Terrain->getPatchLODs(engineLevels);
        for (u32 p = 0; p < PatchCount; ++p)
            unlike += engineLevels[p] != plain.Levels[p];
    }
    return unlike;
}

void BM_PlainPatchLoop(benchmark::State& state)
{
    CPlainTerrain plain;
    u32 number = 0;
    u32 written = 0;
    for (auto _ : state) {
        written = plain.frame(number++);
        benchmark::DoNotOptimize(plain.Indices.data());
    }
    reportPatches(state);
    state.counters["indices"] = written;
    state.counters["levels_unlike_engine"] = levelsUnlikeTheEngine();
}
BENCHMARK(BM_PlainPatchLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_ParticleFrame", "BM_PlainParticleLoop", "particle frame / the same particles in a plain pass"},
         {"BM_TerrainFrame", "BM_PlainPatchLoop", "terrain frame / unstitched patch loop at the same levels"}});
}
