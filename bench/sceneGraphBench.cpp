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
#include "engine/core/tarnTimer.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/CNullDriver.h"

using namespace tarn;
using namespace tarn::bench;

namespace {

void BM_SceneFrameNullDriver(benchmark::State& state)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(800, 600));
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    buildScene(manager);

    u32 time = 1000;
    for (auto _ : state) {
        setVirtualTime(time += SceneFrameMs);
        manager->drawAll();
    }
    reportCounters(state, manager);

    manager->drop();
    driver->drop();
    fileSystem->drop();
}
BENCHMARK(BM_SceneFrameNullDriver)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameOpenGL(benchmark::State& state)
{
    TarnwickDevice* device = createOpenGLBenchDevice(state);
    if (!device)
        return;
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* manager = device->getSceneManager();
    buildScene(manager);

    u32 time = 1000;
    for (auto _ : state) {
        setVirtualTime(time += SceneFrameMs);
        driver->beginScene(true, true, video::SColor(255, 40, 40, 60));
        manager->drawAll();
        driver->endScene();
    }
    reportCounters(state, manager);
    device->drop();
}
BENCHMARK(BM_SceneFrameOpenGL)->Unit(benchmark::kMicrosecond);

} // namespace
