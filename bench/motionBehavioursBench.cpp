// Motion behaviours: 1,000 cube nodes, each turned by a rotation, moved on a circle and
// textured by a texture animation, updated once per iteration at 16 ms steps of scene time.
// The peer run gives the same nodes the engine's rotation, fly-circle and texture animators.
#include <benchmark/benchmark.h>

#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourFactory.h"

using namespace tarn;

namespace {

const u32 NODE_COUNT = 1000;
const u32 BEHAVIOURS_PER_NODE = 3;
const u32 FRAME_MS = 16;

class CMotionScene : public bench::CNullDriverScene
{
public:
    CMotionScene()
    {
        Frames.push_back(Driver->addTexture(core::dimension2d<s32>(2, 2), "frame0.png"));
        Frames.push_back(Driver->addTexture(core::dimension2d<s32>(2, 2), "frame1.png"));
        for (u32 i = 0; i < NODE_COUNT; ++i)
            Nodes.push_back(Manager->addCubeSceneNode(1.0f));
    }

    void addBehaviours()
    {
        for (u32 i = 0; i < Nodes.size(); ++i) {
            attach(Nodes[i], createBehaviorAnimator(scene::EBT_ROTATION, Manager, nullptr, nullptr));
            attach(Nodes[i], createBehaviorAnimator(scene::EBT_FLY_CIRCLE, Manager, nullptr, nullptr));
            auto* textures = static_cast<scene::CQueltAnimatorAnimateTextures*>(
                createBehaviorAnimator(scene::EBT_ANIMATE_TEXTURES, Manager, nullptr, nullptr));
            for (u32 f = 0; f < Frames.size(); ++f)
                textures->addTexture(Frames[f]);
            attach(Nodes[i], textures);
        }
    }

    void addEngineAnimators()
    {
        for (u32 i = 0; i < Nodes.size(); ++i) {
            attach(Nodes[i], Manager->createRotationAnimator(core::vector3df(0.3f, 0.f, 0.f)));
            attach(Nodes[i], Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 10.f));
            attach(Nodes[i], Manager->createTextureAnimator(Frames, 200));
        }
    }

    // Every node's animators at the next frame time.
    void update()
    {
        Now += FRAME_MS;
        Manager->getRootSceneNode()->onAnimate(Now);
    }

private:
    static void attach(scene::ISceneNode* node, scene::ISceneNodeAnimator* animator)
    {
        node->addAnimator(animator);
        animator->drop();
    }

    core::array<video::ITexture*> Frames;
    core::array<scene::ISceneNode*> Nodes;
    u32 Now = 1000;
};

void reportUpdates(benchmark::State& state)
{
    state.counters["behaviour_updates_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * NODE_COUNT * BEHAVIOURS_PER_NODE / 1000.0,
        benchmark::Counter::kIsRate);
}

void BM_MotionBehaviours(benchmark::State& state)
{
    CMotionScene scene;
    scene.addBehaviours();
    for (auto _ : state)
        scene.update();
    reportUpdates(state);
}
BENCHMARK(BM_MotionBehaviours)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_EngineAnimators(benchmark::State& state)
{
    CMotionScene scene;
    scene.addEngineAnimators();
    for (auto _ : state)
        scene.update();
    reportUpdates(state);
}
BENCHMARK(BM_EngineAnimators)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
        {{"BM_MotionBehaviours", "BM_EngineAnimators", "motion behaviours / engine animators"}});
}
