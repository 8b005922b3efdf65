// The click trigger's hit test: pointer positions spread over the screen, each tested
// against an authored mesh of 8,192 triangles seen from above, with the occlusion test
// against a world of 32,768 triangles below it. The peer run asks the same questions
// directly: the ray behind the pixel, whether it meets the mesh's box, then through the
// collision manager the nearest triangle of the mesh and, for a hit, the world between the
// camera and that point.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/landscapeMesh.h"
#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/nodes/CQueltMeshSceneNode.h"

using namespace tarn;

namespace {

f32 rolling(f32 x, f32 z)
{
    return 2.0f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
}

// The landscape with its bounding boxes, which the hit test looks at first.
scene::SMesh* boxedLandscape(u32 quadsPerSide, f32 quadSize)
{
    scene::SMesh* mesh = benchsupport::landscapeMesh(quadsPerSide, quadSize, rolling);
    mesh->getMeshBuffer(0)->recalculateBoundingBox();
    mesh->recalculateBoundingBox();
    return mesh;
}

// A scene on the null driver (800 x 600): the mesh node 64 units wide at height 0, the
// world 256 units wide at height -40, and a camera 100 units above looking down.
class CClickScene : public bench::CNullDriverScene
{
public:
    CClickScene() : Trigger(Manager)
    {
        scene::SMesh* mesh = boxedLandscape(64, 1.0f);
        Node = new CQueltMeshSceneNode(nullptr, mesh, Manager->getRootSceneNode(), Manager, 1);
        Node->drop();
        mesh->drop();
        scene::SMesh* world = boxedLandscape(128, 2.0f);
        scene::ISceneNode* worldNode = Manager->addMeshSceneNode(world, nullptr, -1, core::vector3df(0, -40.0f, 0));
        WorldSelector = Manager->createTriangleSelector(world, worldNode);
        world->drop();
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 100.0f, -1.0f), core::vector3df(0, 0, 0));
        Manager->drawAll();
        Trigger.setWorldTriangleSelector(WorldSelector);
        Trigger.isNodeHit(Node, core::position2d<s32>(400, 300)); // makes the node's selector
    }

    ~CClickScene() { WorldSelector->drop(); }

    // The n-th pointer position of a grid over the screen; an iteration tests them all, so
    // that every iteration asks the same questions whatever the number of iterations.
    static const u32 POINTERS = 40 * 30;
    static core::position2d<s32> pointer(u32 n)
    {
        return core::position2d<s32>(n % 40 * 20 + 10, n / 40 % 30 * 20 + 10);
    }

    scene::ISceneNode* Node;
    scene::ITriangleSelector* WorldSelector;
    scene::CQueltAnimatorOnClick Trigger;
};

void reportHitTests(benchmark::State& state, s64 hits)
{
    state.counters["hit_tests_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * CClickScene::POINTERS / 1000.0,
                           benchmark::Counter::kIsRate);
    state.counters["hits"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_ClickHitTest(benchmark::State& state)
{
    CClickScene scene;
    s64 hits = 0;
    for (auto _ : state)
        for (u32 n = 0; n < CClickScene::POINTERS; ++n)
            hits += scene.Trigger.isNodeHit(scene.Node, CClickScene::pointer(n)) ? 1 : 0;
    reportHitTests(state, hits);
}
BENCHMARK(BM_ClickHitTest)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same box test and collision manager queries for one pointer, without the trigger.
bool plainHitTest(CClickScene& scene, scene::ISceneCollisionManager* collision, scene::ITriangleSelector* nodeSelector,
                  core::position2d<s32> pointer)
{
    const core::line3df ray = collision->getRayFromScreenCoordinates(pointer);
    core::matrix4 toNode;
    scene.Node->getAbsoluteTransformation().getInverse(toNode);
    core::line3df nodeRay(ray);
    toNode.transformVector(nodeRay.start);
    toNode.transformVector(nodeRay.end);
    if (!scene.Node->getBoundingBox().intersectsWithLine(nodeRay))
        return false;
    core::vector3df point;
    core::triangle3df triangle;
    if (!collision->getCollisionPoint(ray, nodeSelector, point, triangle, true))
        return false;
    core::vector3df wall;
    return !collision->getCollisionPoint(core::line3df(ray.start, point), scene.WorldSelector, wall, triangle, true);
}

void BM_PlainRayQueries(benchmark::State& state)
{
    CClickScene scene;
    scene::ISceneCollisionManager* collision = scene.Manager->getSceneCollisionManager();
    scene::ITriangleSelector* nodeSelector = scene.Node->getTriangleSelector();
    s64 hits = 0;
    for (auto _ : state)
        for (u32 n = 0; n < CClickScene::POINTERS; ++n)
            hits += plainHitTest(scene, collision, nodeSelector, CClickScene::pointer(n)) ? 1 : 0;
    reportHitTests(state, hits);
}
BENCHMARK(BM_PlainRayQueries)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
        {{"BM_ClickHitTest", "BM_PlainRayQueries", "click hit test / plain box test and ray queries"}},
        bench::ManyShortRepetitions);
}
