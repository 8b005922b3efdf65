// The authored particle system's frame on the null driver: 16,250 living particles (its
// most) with fade out, gravity and scale, emitted, changed, moved and built into
// camera-facing quads every frame; in particles updated and drawn per ms, against the
// engine's particle system with a box emitter and the same three affectors on as many
// particles. The last line gives the ratio of the two frame times.
#include <benchmark/benchmark.h>

#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/scene/effects/CParticleSystemSceneNode.h"
#include "player/nodes/CQueltParticleSystemSceneNode.h"

using namespace tarn;

namespace {

using bench::FrameMs;
using bench::reportParticles;

const s32 MostParticles = 16250;
// The engine's emitter keeps as many alive with one-second lives.
const u32 EngineLife = 1000;

void addCamera(scene::ISceneManager* manager)
{
    manager->addCameraSceneNode(nullptr, core::vector3df(0, 20, -150), core::vector3df(0, 20, 0));
}

void BM_AuthoredParticleFrame(benchmark::State& state)
{
    bench::CNullDriverScene scene;
    addCamera(scene.Manager);
    SQueltParticleSettings settings;
    settings.MaxParticles = MostParticles;
    settings.MinParticlesPerSecond = settings.MaxParticlesPerSecond = 1000;
    settings.MinLifeTime = settings.MaxLifeTime = 100000;
    settings.EmittArea = core::vector3df(40, 10, 40);
    settings.MaxAngleDegrees = 10;
    settings.MinStartColor = video::SColor(0xFF000000);
    settings.MinStartSize = core::dimension2df(2, 2);
    settings.MaxStartSize = core::dimension2df(4, 4);
    settings.FadeOut = settings.Gravity = settings.ChangeScale = true;
    settings.FadeTime = 100000;
    auto* node = new CQueltParticleSystemSceneNode(nullptr, scene.Manager->getRootSceneNode(), scene.Manager, -1,
                                                   core::vector3df(0, 0, 0));
    node->setSettings(settings);
    node->drop();
    // Whole seconds fill the node quickly; its particles outlive the run.
    while (node->getParticles().size() < static_cast<u32>(MostParticles))
        scene.frame(1000);
    for (auto _ : state)
        scene.frame();
    reportParticles(state, node->getParticles().size());
}
BENCHMARK(BM_AuthoredParticleFrame)->Unit(benchmark::kMillisecond);

void BM_EngineParticleFrame(benchmark::State& state)
{
    bench::CNullDriverScene scene;
    addCamera(scene.Manager);
    scene::IParticleSystemSceneNode* node = scene.Manager->addParticleSystemSceneNode(false);
    scene::IParticleEmitter* emitter = node->createBoxEmitter(
        core::aabbox3df(-20, 0, -20, 20, 10, 20), core::vector3df(0, 0.02f, 0), MostParticles, MostParticles,
        video::SColor(0xFF000000), video::SColor(0xFFFFFFFF), EngineLife, EngineLife, 10, core::dimension2df(2, 2),
        core::dimension2df(4, 4));
    node->setEmitter(emitter);
    emitter->drop();
    scene::IParticleAffector* affectors[] = {node->createFadeOutAffector(), node->createGravityAffector(),
                                             node->createScaleAffector()};
    for (scene::IParticleAffector* affector : affectors) {
        node->addAffector(affector);
        affector->drop();
    }
    for (u32 i = 0; i < 2 * EngineLife / FrameMs; ++i)
        scene.frame();
    for (auto _ : state)
        scene.frame();
    reportParticles(state, static_cast<scene::CParticleSystemSceneNode*>(node)->getParticles().size());
}
BENCHMARK(BM_EngineParticleFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tarn::bench::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_AuthoredParticleFrame", "BM_EngineParticleFrame",
                        "authored particles at cap / emitting engine particles, upper bound");
    benchmark::Shutdown();
    return 0;
}
