// Picking and collision against rolling landscapes of 10,082, 100,352 and 1,002,528 triangles
// (square grids of quads, 400 x 400 units): rays cast down from a screen-like fan above the
// ground, and an ellipsoid walking across it with gravity, through the plain selector (every
// triangle is tested) and the octree selector (only the cells the query touches).
// Peers in the same run: Embree (one thread) casts the same rays at the same triangles,
// which the octree picks are measured against at each size; a brute-force loop tests every
// triangle against each ray, which the plain selector is measured against. The counters
// report the share of rays that hit, of rays where Embree and the octree hit the same
// triangle (or another in the same place), of frames spent falling, and the bytes a triangle
// takes in a selector with its pick layout. An octree pick walks the selector's pick
// hierarchy, which the build lays out with the octree. The octree builds give their time per
// triangle, and the build of 1M triangles is set against that of 100k, once as repeated
// builds (at both sizes each build reuses the pages the last one freed, already mapped: the
// program keeps freed memory and maps no block on its own), with the time per triangle-level
// at both (a triangle sorted through one level of cells), and once with every build in fresh
// memory, as a program's first build is, page faults included. The first pick on a selector
// just built is set against the build at 1M.
#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/landscapeMesh.h"
#include "bench/nullDriverScene.h"
#include "bench/ratioReporter.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/collision/COctTreeTriangleSelector.h"
#include "engine/scene/ISceneCollisionManager.h"

using namespace tarn;

namespace {

const f32 LandscapeSide = 400.0f;
// The 100,352-triangle landscape of the plain selector, the ellipsoid and the octree build.
const u32 QuadsPerSide = 224;

f32 groundHeight(f32 x, f32 z)
{
    return 6.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

scene::SMesh* landscapeMesh(u32 quadsPerSide)
{
    return benchsupport::landscapeMesh(quadsPerSide, LandscapeSide / static_cast<f32>(quadsPerSide), groundHeight);
}

enum E_SELECTOR_KIND
{
    PLAIN_SELECTOR,
    OCTREE_SELECTOR
};

// A scene manager on the null driver with the landscape and a selector of the asked kind.
// Bytes in use on the heap, with the large blocks mapped on their own.
size_t heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

class CLandscape : public bench::CNullDriverScene
{
public:
    CLandscape(E_SELECTOR_KIND kind, u32 quadsPerSide)
    {
        scene::SMesh* mesh = landscapeMesh(quadsPerSide);
        Node = Manager->addMeshSceneNode(mesh);
        const size_t before = heapInUse();
        Selector = kind == PLAIN_SELECTOR ? Manager->createTriangleSelector(mesh, Node)
                                          : Manager->createOctTreeTriangleSelector(mesh, Node, 64);
        SelectorBytes = heapInUse() - before;
        mesh->drop();
    }

    ~CLandscape() { Selector->drop(); }

    scene::ISceneCollisionManager* collision() { return Manager->getSceneCollisionManager(); }

    std::vector<core::triangle3df> allTriangles() const
    {
        std::vector<core::triangle3df> triangles(static_cast<size_t>(Selector->getTriangleCount()));
        s32 count = 0;
        Selector->getTriangles(triangles.data(), static_cast<s32>(triangles.size()), count);
        return triangles;
    }

    scene::IMeshSceneNode* Node;
    scene::ITriangleSelector* Selector;
    // What the selector holds on the heap once made.
    size_t SelectorBytes;
};

// The rays take turns over a 37 x 37 fan, from a viewpoint above the ground down to points
// spread over it.
const u32 RayCount = 37 * 37;

core::line3df rayAt(u32 ray)
{
    const f32 x = static_cast<f32>(ray % 37) * 10.0f - 180.0f;
    const f32 z = static_cast<f32>((ray / 37) % 37) * 10.0f - 180.0f;
    return core::line3df(core::vector3df(x * 0.5f, 60.0f, z * 0.5f), core::vector3df(x, -20.0f, z));
}

// A landscape of 1M triangles takes seconds to make at every repetition: six repetitions of
// 0.1 s.
const int OneMillionRepetitions = 6;

void atOneMillion(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Repetitions(OneMillionRepetitions)->MinTime(0.1);
}

// With turning set, the landscape turns a little about its centre before every pick.
void rayPicks(benchmark::State& state, E_SELECTOR_KIND kind, u32 quadsPerSide, bool turning = false)
{
    CLandscape landscape(kind, quadsPerSide);
    scene::ISceneCollisionManager* collision = landscape.collision();
    core::vector3df point;
    core::triangle3df triangle;
    u32 ray = 0;
    s64 hits = 0;
    for (auto _ : state) {
        if (turning) {
            landscape.Node->setRotation(core::vector3df(0, static_cast<f32>(ray % 100) * 0.01f, 0));
            landscape.Node->updateAbsolutePosition();
        }
        hits += collision->getCollisionPoint(rayAt(ray++), landscape.Selector, point, triangle, false) ? 1 : 0;
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = landscape.Selector->getTriangleCount();
    // The selector's lists and its pick layout, per triangle.
    state.counters["bytes_per_triangle"] =
        static_cast<double>(landscape.SelectorBytes) / landscape.Selector->getTriangleCount();
}

void BM_RayPickPlain(benchmark::State& state)
{
    rayPicks(state, PLAIN_SELECTOR, QuadsPerSide);
}
BENCHMARK(BM_RayPickPlain)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_RayPickOctree(benchmark::State& state, u32 quadsPerSide)
{
    rayPicks(state, OCTREE_SELECTOR, quadsPerSide);
}
BENCHMARK_CAPTURE(BM_RayPickOctree, 10k, 71)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RayPickOctree, 100k, 224)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RayPickOctree, 1M, 708)
    ->Apply(atOneMillion)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// The layout made at the first pick serves a node that keeps moving, seen through its
// transformation.
void BM_RayPickOctreeTurning(benchmark::State& state)
{
    rayPicks(state, OCTREE_SELECTOR, QuadsPerSide, true);
}
BENCHMARK(BM_RayPickOctreeTurning)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The triangles in an Embree scene of one geometry, on a device of one thread.
class CEmbreeScene
{
public:
    explicit CEmbreeScene(const std::vector<core::triangle3df>& triangles)
        : Device(rtcNewDevice("threads=1")), Scene(rtcNewScene(Device))
    {
        RTCGeometry geometry = rtcNewGeometry(Device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<f32*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(f32), 3 * triangles.size()));
        auto* indices = static_cast<u32*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0,
                                                                  RTC_FORMAT_UINT3, 3 * sizeof(u32), triangles.size()));
        for (const core::triangle3df& t : triangles) {
            for (const core::vector3df* corner : {&t.pointA, &t.pointB, &t.pointC}) {
                *vertices++ = corner->X;
                *vertices++ = corner->Y;
                *vertices++ = corner->Z;
            }
        }
        for (u32 i = 0; i < 3 * triangles.size(); ++i)
            indices[i] = i;
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(Scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(Scene);
    }

    ~CEmbreeScene()
    {
        rtcReleaseScene(Scene);
        rtcReleaseDevice(Device);
    }

    // The index of the nearest triangle the segment meets, or -1; outDistance receives the
    // hit's place along the segment (0 at its start, 1 at its end).
    s64 pick(const core::line3df& segment, f32* outDistance = nullptr) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit query;
        const core::vector3df direction = segment.getVector();
        query.ray.org_x = segment.start.X;
        query.ray.org_y = segment.start.Y;
        query.ray.org_z = segment.start.Z;
        query.ray.dir_x = direction.X;
        query.ray.dir_y = direction.Y;
        query.ray.dir_z = direction.Z;
        query.ray.tnear = 0.0f;
        query.ray.tfar = 1.0f;
        query.ray.time = 0.0f;
        query.ray.mask = ~0u;
        query.ray.id = 0;
        query.ray.flags = 0;
        query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        query.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(Scene, &context, &query);
        if (outDistance)
            *outDistance = query.ray.tfar;
        return query.hit.geomID == RTC_INVALID_GEOMETRY_ID ? -1 : static_cast<s64>(query.hit.primID);
    }

private:
    RTCDevice Device;
    RTCScene Scene;
};

// The share of the rays for which the octree pick and Embree both miss, or name the same
// triangle or one that the ray meets in the same place: a ray through an edge or a corner
// shared by several triangles may take any of them.
double sameHits(CLandscape& landscape, const std::vector<core::triangle3df>& triangles, const CEmbreeScene& peer)
{
    u32 same = 0;
    for (u32 ray = 0; ray < RayCount; ++ray) {
        const core::line3df line = rayAt(ray);
        core::vector3df point;
        core::triangle3df triangle;
        const bool hit = landscape.collision()->getCollisionPoint(line, landscape.Selector, point, triangle, false);
        f32 peerDistance = 0.0f;
        const s64 peerHit = peer.pick(line, &peerDistance);
        if (!hit || peerHit < 0) {
            same += hit == (peerHit >= 0) ? 1 : 0;
            continue;
        }
        const core::vector3df peerPoint = line.start + line.getVector() * peerDistance;
        if (triangles[static_cast<size_t>(peerHit)] == triangle
            || point.getDistanceTo(peerPoint) <= 1e-5f * line.getLength())
            ++same;
    }
    return static_cast<double>(same) / RayCount;
}

void BM_RayPickEmbree(benchmark::State& state, u32 quadsPerSide)
{
    CLandscape landscape(OCTREE_SELECTOR, quadsPerSide);
    const std::vector<core::triangle3df> triangles = landscape.allTriangles();
    const CEmbreeScene peer(triangles);
    u32 ray = 0;
    s64 hits = 0;
    for (auto _ : state)
        hits += peer.pick(rayAt(ray++)) >= 0 ? 1 : 0;
    state.counters["hits"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = static_cast<double>(triangles.size());
    state.counters["same_hits"] = sameHits(landscape, triangles, peer);
}
BENCHMARK_CAPTURE(BM_RayPickEmbree, 10k, 71)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RayPickEmbree, 100k, 224)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RayPickEmbree, 1M, 708)
    ->Apply(atOneMillion)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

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

// The plain selector's rays against every triangle of the landscape in a plain array.
void BM_RayPickBruteForce(benchmark::State& state)
{
    const std::vector<core::triangle3df> triangles = CLandscape(PLAIN_SELECTOR, QuadsPerSide).allTriangles();
    u32 ray = 0;
    s64 hits = 0;
    for (auto _ : state) {
        const core::line3df line = rayAt(ray++);
        const core::vector3df segment = line.getVector();
        f32 nearest = 1.0f; // along the segment
        for (const core::triangle3df& triangle : triangles) {
            const f32 distance = rayDistance(line.start, segment, triangle);
            if (distance >= 0.0f && distance < nearest)
                nearest = distance;
        }
        hits += nearest < 1.0f ? 1 : 0;
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RayPickBruteForce)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// One frame of a walker: a step of 1.5 units plus a frame of gravity, as the
// collision-response animator asks it.
void BM_EllipsoidWalk(benchmark::State& state)
{
    CLandscape landscape(static_cast<E_SELECTOR_KIND>(state.range(0)), QuadsPerSide);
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
BENCHMARK(BM_EllipsoidWalk)->Arg(PLAIN_SELECTOR)->Arg(OCTREE_SELECTOR)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// What the last build of a landscape sorted: its triangles and triangle-levels (a triangle
// sorted through one level of cells; the build's work is linear in them), by quads per side.
struct SBuiltLevels
{
    s32 Triangles = 0;
    u64 TriangleLevels = 0;
};

std::map<u32, SBuiltLevels>& builtLevels()
{
    static std::map<u32, SBuiltLevels> built;
    return built;
}

// Sorting the landscape into the octree; the counter gives the time per triangle. With
// freshMemory, the pages freed by the last build go back to the system before each build.
void octreeBuilds(benchmark::State& state, u32 quadsPerSide, bool freshMemory)
{
    bench::CNullDriverScene scene;
    scene::SMesh* mesh = landscapeMesh(quadsPerSide);
    scene::ISceneNode* node = scene.Manager->addEmptySceneNode();
    s32 triangles = 0;
    u64 triangleLevels = 0;
    for (auto _ : state) {
        if (freshMemory) {
            state.PauseTiming();
            malloc_trim(0);
            state.ResumeTiming();
        }
        scene::ITriangleSelector* octree = scene.Manager->createOctTreeTriangleSelector(mesh, node, 64);
        triangles = octree->getTriangleCount();
        triangleLevels = static_cast<scene::COctTreeTriangleSelector*>(octree)->getTriangleLevels();
        octree->drop();
    }
    mesh->drop();
    state.counters["per_triangle"] = benchmark::Counter(
        static_cast<double>(triangles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["levels_per_triangle"] = static_cast<double>(triangleLevels) / triangles;
    builtLevels()[quadsPerSide] = SBuiltLevels{triangles, triangleLevels};
}

void BM_OctreeBuild(benchmark::State& state, u32 quadsPerSide)
{
    octreeBuilds(state, quadsPerSide, false);
}
BENCHMARK_CAPTURE(BM_OctreeBuild, 10k, 71)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OctreeBuild, 100k, 224)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OctreeBuild, 1M, 708)
    ->Apply(atOneMillion)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_OctreeBuildFreshMemory(benchmark::State& state, u32 quadsPerSide)
{
    octreeBuilds(state, quadsPerSide, true);
}
BENCHMARK_CAPTURE(BM_OctreeBuildFreshMemory, 100k, 224)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OctreeBuildFreshMemory, 1M, 708)
    ->Apply(atOneMillion)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The first pick on a selector just built (the build itself is not timed): what a user's
// first click waits for beyond the build. One pick a repetition: each needs a build.
void BM_FirstOctreePick(benchmark::State& state, u32 quadsPerSide)
{
    bench::CNullDriverScene scene;
    scene::SMesh* mesh = landscapeMesh(quadsPerSide);
    scene::IMeshSceneNode* node = scene.Manager->addMeshSceneNode(mesh);
    scene::ISceneCollisionManager* collision = scene.Manager->getSceneCollisionManager();
    core::vector3df point;
    core::triangle3df triangle;
    u32 ray = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene::ITriangleSelector* octree = scene.Manager->createOctTreeTriangleSelector(mesh, node, 64);
        state.ResumeTiming();
        benchmark::DoNotOptimize(collision->getCollisionPoint(rayAt(ray++), octree, point, triangle, false));
        state.PauseTiming();
        octree->drop();
        state.ResumeTiming();
    }
    mesh->drop();
}
BENCHMARK_CAPTURE(BM_FirstOctreePick, 1M, 708)
    ->Iterations(1)
    ->Repetitions(OneMillionRepetitions)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The repeated builds' time per triangle-level at 100k and 1M.
void printTimePerTriangleLevel(bench::CRatioReporter& reporter)
{
    std::printf("octree build time per triangle-level, repeated builds:");
    for (const auto& size : {std::make_pair("100k", 224u), std::make_pair("1M", 708u)}) {
        const SBuiltLevels& built = builtLevels()[size.second];
        const double milliseconds = reporter.Times[std::string("BM_OctreeBuild/") + size.first];
        if (built.TriangleLevels > 0 && milliseconds > 0)
            std::printf(" %s %.1f ns (%.2f levels a triangle)", size.first,
                        milliseconds * 1e6 / static_cast<double>(built.TriangleLevels),
                        static_cast<double>(built.TriangleLevels) / built.Triangles);
    }
    std::printf("\n");
}

// Freed memory stays with the program and every block comes from its heap, so that a repeated
// build finds the pages of the last one at every size (blocks mapped on their own would be
// unmapped when freed and faulted in anew).
void keepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_MAX, 0);
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemory();
    bench::CRatioReporter reporter;
    if (!bench::runInterleaved(argc, argv, reporter, bench::ManyShortRepetitions))
        return 1;
    bench::printRatioReading();
    const bench::SRatioLine picks[] = {
        {"BM_RayPickOctree/10k", "BM_RayPickEmbree/10k",
         "octree pick, a walk of its pick hierarchy/Embree at 10k triangles"},
        {"BM_RayPickOctree/100k", "BM_RayPickEmbree/100k",
         "octree pick, a walk of its pick hierarchy/Embree at 100k triangles"},
        {"BM_RayPickOctree/1M", "BM_RayPickEmbree/1M",
         "octree pick, a walk of its pick hierarchy/Embree at 1M triangles"},
        {"BM_RayPickOctreeTurning", "BM_RayPickOctree/100k",
         "octree pick, a walk of its pick hierarchy, on a turning node/at rest at 100k"},
        {"BM_RayPickPlain", "BM_RayPickBruteForce", "plain selector pick/brute-force loop"},
        {"BM_FirstOctreePick/1M", "BM_OctreeBuild/1M",
         "first pick on an octree selector just built/its build at 1M triangles"},
        {"BM_OctreeBuild/1M", "BM_OctreeBuild/100k", "octree build at 1M/at 100k triangles, repeated builds"}};
    for (const bench::SRatioLine& line : picks)
        reporter.printRatio(line.Measured, line.Peer, line.Label);
    printTimePerTriangleLevel(reporter);
    reporter.printRatio("BM_OctreeBuildFreshMemory/1M", "BM_OctreeBuildFreshMemory/100k",
                        "octree build at 1M/at 100k triangles, each in fresh memory (page faults included)");
    benchmark::Shutdown();
    return reporter.Failed ? 1 : 0;
}
