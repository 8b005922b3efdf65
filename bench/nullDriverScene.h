// A scene manager on the null driver whose frames step the virtual clock, and the counter of
// particles handled per millisecond, for the particle benchmarks.
#ifndef TARN_BENCH_NULL_DRIVER_SCENE_H
#define TARN_BENCH_NULL_DRIVER_SCENE_H

#include <benchmark/benchmark.h>

#include "bench/nullDriverFixture.h"
#include "engine/core/tarnTimer.h"
#include "engine/scene/ISceneManager.h"

namespace tarn {
namespace bench {

const u32 FrameMs = 16;

class CNullDriverScene : public CNullDriverFixture
{
public:
    explicit CNullDriverScene(const core::dimension2d<s32>& screenSize = core::dimension2d<s32>(800, 600))
        : CNullDriverFixture(screenSize), Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr))
    {
    }

    ~CNullDriverScene() { Manager->drop(); }

    void frame(u32 stepMs = FrameMs)
    {
        setVirtualTime(Time += stepMs);
        Manager->drawAll();
    }

    scene::ISceneManager* Manager;
    u32 Time = 1000;
};

inline void reportParticles(benchmark::State& state, u32 particles)
{
    state.counters["particles"] = particles;
    state.counters["particles_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * particles / 1000.0, benchmark::Counter::kIsRate);
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_NULL_DRIVER_SCENE_H
