// The scene of the scene graph benchmarks: 10,000 nodes in 100 spinning groups of cubes and
// spheres around a camera, about half of them behind it.
#ifndef TARN_BENCH_SCENE_GRAPH_BENCH_SCENE_H
#define TARN_BENCH_SCENE_GRAPH_BENCH_SCENE_H

#include <benchmark/benchmark.h>

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace bench {

const u32 GroupCount = 100;
const u32 NodesPerGroup = 99;
const u32 SceneFrameMs = 16;

class CSpinAnimator : public scene::ISceneNodeAnimator
{
public:
    void animateNode(scene::ISceneNode* node, u32 timeMs) override
    {
        node->setRotation(core::vector3df(0, static_cast<f32>(timeMs % 3600) * 0.1f, 0));
    }

    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override
    {
        return new CSpinAnimator();
    }
};

// Groups (100 unless told otherwise) on a square grid around the camera, each an empty node
// with a spinning animator and 99 children; 10,000 nodes in all with 100 groups.
inline void buildScene(scene::ISceneManager* manager, u32 groupCount = GroupCount)
{
    manager->addCameraSceneNode(nullptr, core::vector3df(0, 40, 0), core::vector3df(0, 0, 400));
    scene::IMesh* ball = manager->addSphereMesh("bench ball", 2.0f, 8, 8)->getMesh(0);

    u32 side = 1;
    while (side * side < groupCount)
        ++side;
    const f32 middle = static_cast<f32>(side - 1) * 40.0f;
    for (u32 g = 0; g < groupCount; ++g) {
        const core::vector3df centre(static_cast<f32>(g % side) * 80.0f - middle, 0,
                                     static_cast<f32>(g / side) * 80.0f - middle);
        scene::ISceneNode* group = manager->addEmptySceneNode(nullptr, static_cast<s32>(g));
        group->setPosition(centre);
        scene::ISceneNodeAnimator* spin = new CSpinAnimator();
        group->addAnimator(spin);
        spin->drop();

        for (u32 n = 0; n < NodesPerGroup; ++n) {
            const core::vector3df offset(static_cast<f32>(n % 10) * 6.0f - 27.0f, static_cast<f32>(n / 10) * 6.0f,
                                         0);
            scene::IMeshSceneNode* node = (n % 2) ? manager->addCubeSceneNode(4.0f, group, -1, offset)
                                                  : manager->addMeshSceneNode(ball, group, -1, offset);
            if (n % 7 == 0)
                node->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
        }
    }
}

inline void reportCounters(benchmark::State& state, scene::ISceneManager* manager, u32 groupCount)
{
    io::IAttributes* parameters = manager->getParameters();
    state.counters["drawn"] = parameters->getAttributeAsInt("drawn");
    state.counters["culled"] = parameters->getAttributeAsInt("culled");
    state.counters["nodes"] = groupCount * (NodesPerGroup + 1);
}

// Frames of the scene built into manager, drawn by driver; finishFrame, when given, ends each
// frame (a driver that draws on a thread of its own waits there until the frame is drawn).
const u32 WarmUpFrames = 10;

inline void runSceneFrames(benchmark::State& state, video::IVideoDriver* driver, scene::ISceneManager* manager,
                           u32 groupCount = GroupCount, void (*finishFrame)() = nullptr)
{
    buildScene(manager, groupCount);
    u32 time = 1000;
    const auto frame = [&]() {
        setVirtualTime(time += SceneFrameMs);
        driver->beginScene(true, true, video::SColor(255, 40, 40, 60));
        manager->drawAll();
        driver->endScene();
        if (finishFrame)
            finishFrame();
    };
    // Textures, buffers and programs are made on the first frames; only steady frames count.
    for (u32 i = 0; i < WarmUpFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    reportCounters(state, manager, groupCount);
}

// The same on a driver without device. Drops the driver.
inline void runSceneFrames(benchmark::State& state, video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                           u32 groupCount = GroupCount)
{
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    runSceneFrames(state, driver, manager, groupCount);
    manager->drop();
    driver->drop();
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_SCENE_GRAPH_BENCH_SCENE_H
