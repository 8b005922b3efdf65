// The scene manager's own per-frame cost: animating, culling, sorting and drawing a scene
// of 10,000 nodes (100 spinning groups of 99 cubes and spheres, about half of them behind
// the camera). On the null driver the drawing itself costs nothing, so the time is the
// engine's; on OpenGL it includes the driver. The counters report the nodes drawn (solid
// pass) and culled per frame.
//
// The null-driver frame also runs at 1,000, 10,000 and 100,000 nodes (10, 100 and 1,000
// groups): the program prints the frame's cost per node at each size, which grows once the
// nodes no longer fit the caches.
//
// Beside them, the flat-array limit: the same frame's transforms, culling, sorting and calls
// of the null driver over plain arrays of the same nodes, with nothing else; the program
// prints the null-driver frame's ratio to it.
//
// The OpenGL frames and the frame of 100,000 nodes, whose set-up takes seconds at every
// repetition, run twelve repetitions; the others thirty-six.
//
// The OpenGL benchmarks need a display; set SDL_VIDEODRIVER=offscreen to run them headless.
// Without a GPU both OpenGL runs go through Mesa's software rasterizer, kept to one thread
// (LP_NUM_THREADS=1 unless set otherwise).
#include <benchmark/benchmark.h>

#include "bench/flatScene.h"
#include "bench/openGLBenchDevice.h"
#include "bench/ratioReporter.h"
#include "bench/sceneGraphBenchScene.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/materialTransparency.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::bench;

namespace {

void BM_SceneFrameNullDriver(benchmark::State& state)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    runSceneFrames(state, video::createNullDriver(fileSystem, core::dimension2d<s32>(800, 600)), fileSystem);
    fileSystem->drop();
}
BENCHMARK(BM_SceneFrameNullDriver)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_SceneFrameOpenGL(benchmark::State& state)
{
    TarnwickDevice* device = createOpenGLBenchDevice(state);
    if (!device)
        return;
    // As the bare OpenGL frame, each frame waits until it is drawn.
    runSceneFrames(state, device->getVideoDriver(), device->getSceneManager(), GroupCount, [] { glFinish(); });
    device->drop();
}
BENCHMARK(BM_SceneFrameOpenGL)->Apply(withShortRepetitions)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

const u32 ScalingNodeCounts[] = {1000, 10000, 100000};

void BM_SceneFrameNodes(benchmark::State& state)
{
    const u32 nodes = static_cast<u32>(state.range(0));
    io::IFileSystem* fileSystem = io::createFileSystem();
    runSceneFrames(state, video::createNullDriver(fileSystem, core::dimension2d<s32>(800, 600)), fileSystem,
                   nodes / (NodesPerGroup + 1));
    fileSystem->drop();
}
BENCHMARK(BM_SceneFrameNodes)
    ->Arg(ScalingNodeCounts[0])
    ->Arg(ScalingNodeCounts[1])
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameNodes)
    ->Arg(ScalingNodeCounts[2])
    ->Apply(withShortRepetitions)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// "scaling scene frame per node: 1000 nodes 72 ns, ...; 100000 / 1000 nodes: 3.39".
void printNodeScaling(const CRatioReporter& reporter)
{
    std::string line = "scaling scene frame per node, null driver:";
    double first = 0, last = 0;
    for (u32 nodes : ScalingNodeCounts) {
        const auto frame = reporter.Times.find("BM_SceneFrameNodes/" + std::to_string(nodes));
        if (frame == reporter.Times.end())
            return;
        last = frame->second * 1000.0 / nodes; // microseconds a frame to nanoseconds a node
        first = first > 0 ? first : last;
        line += " " + std::to_string(nodes) + " nodes " + std::to_string(static_cast<int>(last + 0.5)) + " ns,";
    }
    std::printf("%s %u / %u nodes: %.2f\n", line.c_str(), ScalingNodeCounts[2], ScalingNodeCounts[0], last / first);
}

void BM_SceneFrameFlatLimit(benchmark::State& state)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(800, 600));
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    buildScene(manager);
    manager->drawAll();
    SFlatScene flat(manager);
    u32 time = 1000;
    for (auto _ : state) {
        flat.frame(time += SceneFrameMs);
        flat.draw();
    }
    state.counters["drawn"] = static_cast<double>(flat.Solid.size());
    state.counters["culled"] = static_cast<double>(flat.Children.size() - flat.Solid.size() - flat.Transparent.size());
    manager->drop();
    driver->drop();
    fileSystem->drop();
}
BENCHMARK(BM_SceneFrameFlatLimit)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_SceneFrameBareOpenGL(benchmark::State& state)
{
    runBareOpenGLSceneFrames(state);
}
BENCHMARK(BM_SceneFrameBareOpenGL)->Apply(withShortRepetitions)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "1", 0);
    CRatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter, ManyShortRepetitions))
        return 1;
    printRatioReading();
    reporter.printRatio("BM_SceneFrameNullDriver", "BM_SceneFrameFlatLimit", "scene frame/flat-array limit");
    reporter.printRatio("BM_SceneFrameOpenGL", "BM_SceneFrameBareOpenGL", "OpenGL scene frame/bare OpenGL, one thread");
    printNodeScaling(reporter);
    benchmark::Shutdown();
    return reporter.Failed ? 1 : 0;
}
