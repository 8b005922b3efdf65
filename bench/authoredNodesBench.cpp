// Authored mesh nodes drawn per millisecond on the null driver: 1,000 nodes sharing one mesh
// registered and drawn each frame, against the engine's own mesh node with the same mesh.
// The closing ratio line says what the authored node's material rule costs.
#include <benchmark/benchmark.h>

#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "player/nodes/CQueltMeshSceneNode.h"

#include <functional>

using namespace tarn;

namespace {

const u32 NODE_COUNT = 1000;
const s32 GRID_SIDE = 40;

// A scene of NODE_COUNT nodes made by addNode, spread in front of a camera that sees them all.
class CNodeScene : public bench::CNullDriverScene
{
public:
    typedef std::function<void(scene::ISceneManager*, scene::IMesh*, const core::vector3df&)> NodeAdder;

    explicit CNodeScene(const NodeAdder& addNode) : CNullDriverScene({640, 480})
    {
        scene::SMesh* mesh = scene::createSphereMesh(1.f, 4, 4);
        for (u32 i = 0; i < NODE_COUNT; ++i) {
            const f32 x = static_cast<f32>(static_cast<s32>(i) % GRID_SIDE) * 3.f - 60.f;
            const f32 y = static_cast<f32>(static_cast<s32>(i) / GRID_SIDE) * 3.f - 40.f;
            addNode(Manager, mesh, core::vector3df(x, y, 100));
        }
        mesh->drop();
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    }

    void drawFrame()
    {
        Driver->beginScene(true, true, video::SColor(0xFF000000));
        Manager->drawAll();
        Driver->endScene();
    }
};

void runFrames(benchmark::State& state, CNodeScene& scene)
{
    for (auto _ : state)
        scene.drawFrame();
    state.counters["nodes_per_ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * NODE_COUNT / 1000.0,
                                                        benchmark::Counter::kIsRate);
}

void BM_AuthoredMeshNodes(benchmark::State& state)
{
    CNodeScene scene([](scene::ISceneManager* manager, scene::IMesh* mesh, const core::vector3df& position) {
        (new CQueltMeshSceneNode(nullptr, mesh, manager->getRootSceneNode(), manager, -1, position))->drop();
    });
    runFrames(state, scene);
}
BENCHMARK(BM_AuthoredMeshNodes)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_EngineMeshNodes(benchmark::State& state)
{
    CNodeScene scene([](scene::ISceneManager* manager, scene::IMesh* mesh, const core::vector3df& position) {
        manager->addMeshSceneNode(mesh, nullptr, -1, position);
    });
    runFrames(state, scene);
}
BENCHMARK(BM_EngineMeshNodes)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
        {{"BM_AuthoredMeshNodes", "BM_EngineMeshNodes", "authored mesh node / engine mesh node frame"}});
}
