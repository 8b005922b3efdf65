// The authored particle system's frame on the null driver: 16,250 living particles (its
// most) with fade out, gravity and scale, changed, moved and built into camera-facing quads
// every frame; in particles updated and drawn per ms, against the engine's particle system
// with the same three affectors on as many particles. Both are full and emit nothing more,
// their particles outlive a default run (the counter shows any that died), and their fades
// run over the whole life, so both do the same work each frame. The last line gives the
// ratio of the two frame times.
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
const u32 Life = 100000;
// The authored node's default pull and growth.
const core::vector3df GravityForce(0, -0.03f, 0);
const u32 GravityMs = 1000;
const core::dimension2df ScaleTo(10, 10);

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
    settings.MinLifeTime = settings.MaxLifeTime = Life;
    settings.EmittArea = core::vector3df(40, 10, 40);
    settings.MaxAngleDegrees = 10;
    settings.MinStartColor = video::SColor(0xFF000000);
    settings.MinStartSize = core::dimension2df(2, 2);
    settings.MaxStartSize = core::dimension2df(4, 4);
    settings.FadeOut = settings.Gravity = settings.ChangeScale = true;
    settings.FadeTime = Life;
    settings.GravityForce = GravityForce;
    settings.GravityAffectingTime = GravityMs;
    settings.ScaleTo = ScaleTo;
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
BENCHMARK(BM_AuthoredParticleFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_EngineParticleFrame(benchmark::State& state)
{
    bench::CNullDriverScene scene;
    addCamera(scene.Manager);
    scene::IParticleSystemSceneNode* node = scene.Manager->addParticleSystemSceneNode(false);
    scene::IParticleEmitter* emitter = node->createBoxEmitter(
        core::aabbox3df(-20, 0, -20, 20, 10, 20), core::vector3df(0, 0.02f, 0), MostParticles, MostParticles,
        video::SColor(0xFF000000), video::SColor(0xFFFFFFFF), Life, Life, 10, core::dimension2df(2, 2),
        core::dimension2df(4, 4));
    node->setEmitter(emitter);
    emitter->drop();
    scene::IParticleAffector* affectors[] = {node->createFadeOutAffector(video::SColor(0), Life),
                                             node->createGravityAffector(GravityForce, GravityMs),
                                             node->createScaleAffector(ScaleTo)};
    for (scene::IParticleAffector* affector : affectors) {
        node->addAffector(affector);
        affector->drop();
    }
    const auto& particles = static_cast<scene::CParticleSystemSceneNode*>(node)->getParticles();
    while (particles.size() < static_cast<u32>(MostParticles))
        scene.frame(1000);
    // Full, it would still make particles only to drop them; the authored node makes none.
    node->setEmitter(nullptr);
    for (auto _ : state)
        scene.frame();
    reportParticles(state, particles.size());
}
BENCHMARK(BM_EngineParticleFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tarn::bench::runWithRatios(argc, argv,
        {{"BM_AuthoredParticleFrame", "BM_EngineParticleFrame", "authored particles / engine particles, both full"}});
}
