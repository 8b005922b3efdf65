// The scene manager's own per-frame cost: animating, culling, sorting and drawing a scene
// of 10,000 nodes (100 spinning groups of 99 cubes and spheres, about half of them behind
// the camera). On the null driver the drawing itself costs nothing, so the time is the
// engine's; on OpenGL it includes the driver. The counters report the nodes drawn (solid
// pass) and culled per frame.
//
// The OpenGL benchmark needs a display; set SDL_VIDEODRIVER=offscreen to run it headless.
#include <benchmark/benchmark.h>

#include "bench/openGLBenchDevice.h"
#include "bench/sceneGraphBenchScene.h"
#include "engine/video/CNullDriver.h"

using namespace tarn;
using namespace tarn::bench;

namespace {

void BM_SceneFrameNullDriver(benchmark::State& state)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    runSceneFrames(state, video::createNullDriver(fileSystem, core::dimension2d<s32>(800, 600)), fileSystem);
    fileSystem->drop();
}
BENCHMARK(BM_SceneFrameNullDriver)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameOpenGL(benchmark::State& state)
{
    TarnwickDevice* device = createOpenGLBenchDevice(state);
    if (!device)
        return;
    runSceneFrames(state, device->getVideoDriver(), device->getSceneManager());
    device->drop();
}
BENCHMARK(BM_SceneFrameOpenGL)->Unit(benchmark::kMicrosecond);

} // namespace
