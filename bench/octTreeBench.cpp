// A 100,000-triangle floor in ten 16-bit buffers, drawn from a camera that stands on it and
// turns a little every frame: once through the octree node and once through the plain
// mesh node, on the null driver (the engine's own cost) and on OpenGL. The counters give
// the fraction of triangles the octree culled; the last lines compare each octree run with
// the plain mesh node's run in the same program. The OpenGL runs, whose device takes long to
// make at every repetition, run twelve repetitions; the null driver's thirty-six.
//
// The OpenGL benchmarks need a display; set SDL_VIDEODRIVER=offscreen to run them headless.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/nullDriverScene.h"
#include "bench/openGLBenchDevice.h"
#include "bench/ratioReporter.h"
#include "engine/core/tarnTimer.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/COctTreeSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"

using namespace tarn;

namespace {

const u32 PatchColumns = 50;
const u32 PatchRows = 100;
const u32 PatchCount = 10;
const u32 TriangleCount = PatchColumns * PatchRows * 2 * PatchCount;
const f32 CellSize = 4.0f;
const u32 FrameMs = 16;

// One patch of the floor: a grid of cells, two triangles each, with a little relief.
scene::SMeshBuffer* floorPatch(f32 originX, f32 originZ)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    for (u32 row = 0; row <= PatchRows; ++row) {
        for (u32 column = 0; column <= PatchColumns; ++column) {
            const f32 x = originX + column * CellSize, z = originZ + row * CellSize;
            const f32 y = 3.0f * std::sin(x * 0.05f) * std::cos(z * 0.05f);
            buffer->Vertices.push_back(
                video::S3DVertex(x, y, z, 0, 1, 0, video::SColor(255, 120, 160, 90), column * 0.1f, row * 0.1f));
        }
    }
    const u32 stride = PatchColumns + 1;
    for (u32 row = 0; row < PatchRows; ++row) {
        for (u32 column = 0; column < PatchColumns; ++column) {
            const u16 a = static_cast<u16>(row * stride + column);
            const u16 corners[6] = {a, static_cast<u16>(a + stride), static_cast<u16>(a + 1),
                                    static_cast<u16>(a + 1), static_cast<u16>(a + stride),
                                    static_cast<u16>(a + stride + 1)};
            for (u16 index : corners)
                buffer->Indices.push_back(index);
        }
    }
    buffer->getMaterial().Lighting = false;
    buffer->recalculateBoundingBox();
    return buffer;
}

// Ten patches side by side, 2,000 by 400 units.
scene::SMesh* buildFloor()
{
    scene::SMesh* mesh = new scene::SMesh;
    for (u32 p = 0; p < PatchCount; ++p) {
        scene::SMeshBuffer* patch = floorPatch(static_cast<f32>(p % 5) * PatchColumns * CellSize - 500.0f,
                                               static_cast<f32>(p / 5) * PatchRows * CellSize - 400.0f);
        mesh->addMeshBuffer(patch);
        patch->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

enum EFloorNode
{
    OCTREE,
    PLAIN_MESH
};

struct SFloorScene
{
    scene::ICameraSceneNode* Camera;
    scene::COctTreeSceneNode* OctTree;
};

SFloorScene buildScene(scene::ISceneManager* manager, EFloorNode kind)
{
    scene::SMesh* floor = buildFloor();
    SFloorScene scene{manager->addCameraSceneNode(nullptr, core::vector3df(0, 20, 0)), nullptr};
    scene.Camera->setFarValue(600.0f);
    if (kind == OCTREE)
        scene.OctTree = static_cast<scene::COctTreeSceneNode*>(manager->addOctTreeSceneNode(floor, nullptr, -1, 512));
    else
        manager->addMeshSceneNode(floor);
    floor->drop();
    return scene;
}

// The camera turns a full circle in six seconds.
void turnCamera(scene::ICameraSceneNode* camera, u32 timeMs)
{
    const f32 angle = static_cast<f32>(timeMs % 6000) / 6000.0f * 6.2831853f;
    camera->setTarget(camera->getPosition() + core::vector3df(std::sin(angle), -0.1f, std::cos(angle)));
}

void reportCulling(benchmark::State& state, const SFloorScene& scene)
{
    state.counters["triangles"] = TriangleCount;
    if (scene.OctTree)
        state.counters["culled"] = 1.0 - static_cast<f64>(scene.OctTree->getLastDrawnTriangleCount()) / TriangleCount;
}

void BM_FloorNullDriver(benchmark::State& state)
{
    bench::CNullDriverScene world;
    scene::ISceneManager* manager = world.Manager;
    const SFloorScene scene = buildScene(manager, static_cast<EFloorNode>(state.range(0)));

    u32 time = 1000;
    for (auto _ : state) {
        setVirtualTime(time += FrameMs);
        turnCamera(scene.Camera, time);
        manager->drawAll();
    }
    reportCulling(state, scene);
}
BENCHMARK(BM_FloorNullDriver)->Arg(OCTREE)->Arg(PLAIN_MESH)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_FloorOpenGL(benchmark::State& state)
{
    TarnwickDevice* device = createOpenGLBenchDevice(state);
    if (!device)
        return;
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* manager = device->getSceneManager();
    const SFloorScene scene = buildScene(manager, static_cast<EFloorNode>(state.range(0)));

    u32 time = 1000;
    runOpenGLFrames(state, [&]() {
        setVirtualTime(time += FrameMs);
        turnCamera(scene.Camera, time);
        driver->beginScene(true, true, video::SColor(255, 40, 40, 60));
        manager->drawAll();
        driver->endScene();
    });
    reportCulling(state, scene);
    device->drop();
}
BENCHMARK(BM_FloorOpenGL)
    ->Arg(OCTREE)
    ->Arg(PLAIN_MESH)
    ->Apply(bench::withShortRepetitions)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// "ratio <label>: octree ... / plain mesh ... per frame": the fastest repetition of each.
void printRatio(const bench::CRatioReporter& reporter, const char* label, const std::string& benchmark)
{
    const auto octree = reporter.Times.find(benchmark + "/0");
    const auto plain = reporter.Times.find(benchmark + "/1");
    if (octree == reporter.Times.end() || plain == reporter.Times.end() || plain->second <= 0)
        return;
    std::printf("ratio %s: octree %.3f ms / plain mesh %.3f ms per frame = %.3f\n", label, octree->second,
                plain->second, octree->second / plain->second);
}

} // namespace

int main(int argc, char** argv)
{
    bench::CRatioReporter reporter;
    if (!bench::runInterleaved(argc, argv, reporter, bench::ManyShortRepetitions))
        return 1;
    bench::printRatioReading();
    // The null driver draws nothing: the plain mesh node's frame is only its calls, the octree's
    // is its culling and the visible triangles' indices gathered, work OpenGL's frame weighs.
    printRatio(reporter,
               "null driver, not the same work (the octree culls and gathers the visible triangles, the plain "
               "mesh hands whole buffers to a driver that draws nothing)",
               "BM_FloorNullDriver");
    printRatio(reporter, "OpenGL", "BM_FloorOpenGL");
    benchmark::Shutdown();
    return reporter.Failed ? 1 : 0;
}
