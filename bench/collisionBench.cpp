// Picking and collision against a 100,352-triangle landscape (224 x 224 rolling quads,
// 400 x 400 units): a ray cast down from a screen-like fan above the ground, and an
// ellipsoid walking across it with gravity, once through the plain selector (every
// triangle is tested) and once through the octree selector (only the cells the query
// touches). The counters report the share of rays that hit and of frames spent falling.
// Beside the picks, a brute-force loop tests every triangle of the same landscape against
// each ray; the program prints each selector's ratio to it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/landscapeMesh.h"
#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/scene/IMeshSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/SMesh.h"

using namespace tarn;

namespace {

const u32 QuadsPerSide = 224;
const f32 QuadSize = 400.0f / QuadsPerSide;

f32 groundHeight(f32 x, f32 z)
{
    return 6.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

scene::SMesh* landscapeMesh()
{
    return benchsupport::landscapeMesh(QuadsPerSide, QuadSize, groundHeight);
}

enum E_SELECTOR_KIND
{
    PLAIN_SELECTOR,
    OCTREE_SELECTOR
};

// A scene manager on the null driver with the landscape and a selector of the asked kind.
class CLandscape : public bench::CNullDriverScene
{
public:
    explicit CLandscape(E_SELECTOR_KIND kind)
    {
        scene::SMesh* mesh = landscapeMesh();
        scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh);
        Selector = kind == PLAIN_SELECTOR ? Manager->createTriangleSelector(mesh, node)
                                          : Manager->createOctTreeTriangleSelector(mesh, node, 64);
        mesh->drop();
    }

    ~CLandscape() { Selector->drop(); }

    scene::ISceneCollisionManager* collision() { return Manager->getSceneCollisionManager(); }

    scene::ITriangleSelector* Selector;
};

// Rays from a viewpoint above the ground down to points spread over it.
void rayPicks(benchmark::State& state, E_SELECTOR_KIND kind)
{
    CLandscape landscape(kind);
    scene::ISceneCollisionManager* collision = landscape.collision();
    u32 ray = 0;
    s64 hits = 0;
    for (auto _ : state) {
        const f32 x = static_cast<f32>(ray % 37) * 10.0f - 180.0f;
        const f32 z = static_cast<f32>((ray / 37) % 37) * 10.0f - 180.0f;
        ++ray;
        const core::line3df line(core::vector3df(x * 0.5f, 60.0f, z * 0.5f), core::vector3df(x, -20.0f, z));
        core::vector3df point;
        core::triangle3df triangle;
        hits += collision->getCollisionPoint(line, landscape.Selector, point, triangle, true) ? 1 : 0;
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = landscape.Selector->getTriangleCount();
}
void BM_RayPickPlain(benchmark::State& state)
{
    rayPicks(state, PLAIN_SELECTOR);
}
BENCHMARK(BM_RayPickPlain)->Unit(benchmark::kMicrosecond);

void BM_RayPickOctree(benchmark::State& state)
{
    rayPicks(state, OCTREE_SELECTOR);
}
BENCHMARK(BM_RayPickOctree)->Unit(benchmark::kMicrosecond);

// The distance along the ray to the triangle, or -1 when it misses (Moller and Trumbore).
f32 rayDistance(const core::vector3df& start, const core::vector3df& direction, const core::triangle3df& t)
{
    const core::vector3df edge1 = t.pointB - t.pointA;
    const core::vector3df edge2 = t.pointC - t.pointA;
    const core::vector3df p = direction.crossProduct(edge2);
    const f32 determinant = edge1.dotProduct(p);
    if (std::fabs(determinant) < 1e-12f)
        return -1.0f;
    const f32 inverse = 1.0f / determinant;
    const core::vector3df s = start - t.pointA;
    const f32 u = s.dotProduct(p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const core::vector3df q = s.crossProduct(edge1);
    const f32 v = direction.dotProduct(q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    return edge2.dotProduct(q) * inverse;
}

// The same rays against every triangle of the landscape in a plain array.
void BM_RayPickBruteForce(benchmark::State& state)
{
    CLandscape landscape(PLAIN_SELECTOR);
    std::vector<core::triangle3df> triangles(static_cast<size_t>(landscape.Selector->getTriangleCount()));
    s32 count = 0;
    landscape.Selector->getTriangles(triangles.data(), static_cast<s32>(triangles.size()), count);
    u32 ray = 0;
    s64 hits = 0;
    for (auto _ : state) {
        const f32 x = static_cast<f32>(ray % 37) * 10.0f - 180.0f;
        const f32 z = static_cast<f32>((ray / 37) % 37) * 10.0f - 180.0f;
        ++ray;
        const core::vector3df start(x * 0.5f, 60.0f, z * 0.5f);
        const core::vector3df segment = core::vector3df(x, -20.0f, z) - start;
        f32 nearest = 1.0f; // along the segment
        for (s32 i = 0; i < count; ++i) {
            const f32 distance = rayDistance(start, segment, triangles[static_cast<size_t>(i)]);
            if (distance >= 0.0f && distance < nearest)
                nearest = distance;
        }
        hits += nearest < 1.0f ? 1 : 0;
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RayPickBruteForce)->Unit(benchmark::kMicrosecond);

// One frame of a walker: a step of 1.5 units plus a frame of gravity, as the
// collision-response animator asks it.
void BM_EllipsoidWalk(benchmark::State& state)
{
    CLandscape landscape(static_cast<E_SELECTOR_KIND>(state.range(0)));
    scene::ISceneCollisionManager* collision = landscape.collision();
    const core::vector3df radius(3, 6, 3);
    const core::vector3df start(-150.0f, groundHeight(-150.0f, -150.0f) + 7.0f, -150.0f);
    const core::vector3df step(1.5f, 0, 1.0f);
    core::vector3df position = start;
    s64 falling = 0;
    for (auto _ : state) {
        core::triangle3df triangle;
        bool isFalling = false;
        position = collision->getCollisionResultPosition(landscape.Selector, position, radius, step, triangle,
                                                         isFalling, 0.0005f, core::vector3df(0, -1.0f, 0));
        if (position.X > 150.0f)
            position = start;
        falling += isFalling ? 1 : 0;
    }
    state.counters["falling"] = benchmark::Counter(static_cast<double>(falling), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EllipsoidWalk)->Arg(PLAIN_SELECTOR)->Arg(OCTREE_SELECTOR)->Unit(benchmark::kMicrosecond);

// Sorting the landscape into the octree.
void BM_OctreeBuild(benchmark::State& state)
{
    CLandscape landscape(PLAIN_SELECTOR);
    scene::SMesh* mesh = landscapeMesh();
    scene::ISceneNode* node = landscape.Manager->addEmptySceneNode();
    for (auto _ : state) {
        scene::ITriangleSelector* octree = landscape.Manager->createOctTreeTriangleSelector(mesh, node, 64);
        octree->drop();
    }
    mesh->drop();
}
BENCHMARK(BM_OctreeBuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_RayPickBruteForce", "BM_RayPickOctree", "brute-force loop/octree pick"},
                                 {"BM_RayPickPlain", "BM_RayPickBruteForce", "plain selector pick/brute-force loop"}});
}
