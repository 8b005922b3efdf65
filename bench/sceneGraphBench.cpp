// The scene manager's own per-frame cost: animating, culling, sorting and drawing a scene
// of 10,000 nodes (100 spinning groups of 99 cubes and spheres, about half of them behind
// the camera). On the null driver the drawing itself costs nothing, so the time is the
// engine's; on OpenGL it includes the driver. The counters report the nodes drawn (solid
// pass) and culled per frame.
//
// Beside them, the flat-array limit: the same frame's transforms, culling, sorting and calls
// of the null driver over plain arrays of the same nodes, with nothing else; the program
// prints the null-driver frame's ratio to it.
//
// The OpenGL benchmarks need a display; set SDL_VIDEODRIVER=offscreen to run them headless.
// Without a GPU both OpenGL runs go through Mesa's software rasterizer, kept to one thread
// (LP_NUM_THREADS=1 unless set otherwise).
#include <benchmark/benchmark.h>

#include "bench/flatScene.h"
#include "bench/openGLBenchDevice.h"
#include "bench/ratioReporter.h"
#include "bench/sceneGraphBenchScene.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/materialTransparency.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
    runSceneFrames(state, device->getVideoDriver(), device->getSceneManager());
    device->drop();
}
BENCHMARK(BM_SceneFrameOpenGL)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_SceneFrameBareOpenGL)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "1", 0);
    return bench::runWithRatios(
        argc, argv,
        {{"BM_SceneFrameNullDriver", "BM_SceneFrameFlatLimit", "scene frame/flat-array limit"},
         {"BM_SceneFrameOpenGL", "BM_SceneFrameBareOpenGL", "OpenGL scene frame/bare OpenGL, one thread"}});
}
