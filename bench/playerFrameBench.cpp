// The player's frame loop on the null driver: loop turns per millisecond when every turn
// draws a frame (the clock moves 16 ms per turn), against the same device driven by a bare
// loop of run, beginScene and endScene. The closing ratio line says what the player adds
// to a frame.
#include <benchmark/benchmark.h>

#include "bench/ratioReporter.h"
#include "player/shell/CPlayer.h"
#include "player/shell/playerPlatform.h"
#include "tests/player/shell/CTestPlayerDevice.h"

#include <string>

using namespace tarn;
using namespace tarn::playertest;

namespace {

const u32 TURNS_PER_ITERATION = 1000;

// The loop reads the clock twice a turn (the device's tick and the frame check).
u32 advancingClock()
{
    return testClock() += 8;
}

bool noOwnProgram(std::string&)
{
    return false;
}

// A player on the test device, without sound.
struct SBenchPlayer
{
    SBenchPlayer()
    {
        setRealTimeClock(advancingClock);
        player::setOwnExecutablePathSource(noOwnProgram);
        SPlayerFactories factories;
        factories.CreateDevice = [this](const SDeviceCreationParameters& params) {
            Device = new CTestPlayerDevice(params);
            return Device;
        };
        factories.CreateSoundEngine = [] { return nullptr; };
        Player = new CPlayer(false, false, nullptr, factories);
        Device->Driver->Frames.reserve(TURNS_PER_ITERATION);
    }

    ~SBenchPlayer()
    {
        delete Player;
        player::setOwnExecutablePathSource(nullptr);
        setRealTimeClock(nullptr);
    }

    CTestPlayerDevice* Device = nullptr;
    CPlayer* Player = nullptr;
};

void reportTurns(benchmark::State& state)
{
    state.counters["turns_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * TURNS_PER_ITERATION / 1000.0, benchmark::Counter::kIsRate);
}

void BM_PlayerLoopTurns(benchmark::State& state)
{
    SBenchPlayer bench;
    for (auto _ : state) {
        bench.Device->Driver->Frames.clear();
        bench.Device->TurnsLeft = TURNS_PER_ITERATION;
        bench.Player->run();
    }
    reportTurns(state);
}
BENCHMARK(BM_PlayerLoopTurns)->Unit(benchmark::kMicrosecond);

void BM_BareDriverFrames(benchmark::State& state)
{
    SBenchPlayer bench;
    CTestPlayerDevice* device = bench.Device;
    video::IVideoDriver* driver = device->getVideoDriver();
    for (auto _ : state) {
        device->Driver->Frames.clear();
        device->TurnsLeft = TURNS_PER_ITERATION;
        while (device->run()) {
            driver->beginScene(true, true, video::SColor(0xFF000000));
            driver->endScene();
        }
    }
    reportTurns(state);
}
BENCHMARK(BM_BareDriverFrames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_PlayerLoopTurns", "BM_BareDriverFrames", "player loop turn / bare null-driver frame");
    benchmark::Shutdown();
    return 0;
}
