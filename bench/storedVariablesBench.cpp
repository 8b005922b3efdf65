// The player's variables and stored variables, each at 1,000 and 10,000 names: setting that
// many variables, storing them, and the registry write that takes their stores; each line
// compares 10,000 with 1,000 (linear: 10). Then frames that store a variable each, 63 frames
// of 16 ms an iteration (so one write of the registry starts in each), with a registry of
// 64 KiB and one of 60 MiB, each iteration waiting at its end for its write. The player writes
// on a thread of its own: one line compares the two registries in the processor time of the
// frames' thread, which is what a store costs a frame, the other in that of the whole process,
// the writes included. The registry is a file in the program's folder ($XDG_CONFIG_HOME).
#include <benchmark/benchmark.h>

#include "bench/programFolder.h"
#include "bench/ratioReporter.h"
#include "engine/core/tarnTimer.h"
#include "player/document/IVQVariable.h"
#include "player/document/registry.h"
#include "player/shell/CPlayer.h"
#include "player/shell/playerPlatform.h"
#include "tests/player/shell/CTestPlayerDevice.h"
#include "tests/player/shell/playerInternals.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::playertest;

namespace {

const c8 VARIABLE_KEY[] = "Software\\Kestrane\\VelquardApp";
const u32 FRAME_MS = 16;
// 1,008 ms: the interval between two writes' starts has passed once an iteration.
const u32 FRAMES_PER_ITERATION = 63;
// The registry's other values, each this long.
const std::size_t FILLER_VALUE_SIZE = 4000;

// Iterations of a repetition for benchmarks whose iterations wait far longer than they are
// timed (a fresh player's start and its end, which writes its stores to disk; the wait for a
// write): left to the minimum time, hundreds of them would each wait for the disk.
const int FRESH_PLAYER_ITERATIONS = 30;
const int STORING_FRAMES_ITERATIONS = 10;

// The clock behind the player: moved 16 ms each frame by the benchmark.
u32& benchClock()
{
    static u32 now = 1000;
    return now;
}

u32 readBenchClock()
{
    return benchClock();
}

// A stand-in program without a document or settings record.
bool answerStandInProgram(std::string& path)
{
    path = (bench::CProgramFolder::ofProgram() / "program").string();
    return true;
}

// Names the registry of the size (its other values, about fillerBytes) with $XDG_CONFIG_HOME
// while it lives; each size's registry is written once in the program's run.
struct SBenchRegistry
{
    explicit SBenchRegistry(std::size_t fillerBytes)
    {
        static std::map<std::size_t, bool> written;
        const std::filesystem::path& programFolder = bench::CProgramFolder::ofProgram();
        const std::filesystem::path folder = programFolder / ("registry" + std::to_string(fillerBytes));
        setenv("XDG_CONFIG_HOME", folder.string().c_str(), 1);
        if (written.count(fillerBytes) == 0) {
            std::error_code ignored;
            std::filesystem::create_directory(folder, ignored);
            std::ofstream(programFolder / "program", std::ios::binary) << std::string(1000, 'x');
            std::vector<morvik::SRegistryString> fillers;
            for (std::size_t i = 0; i * FILLER_VALUE_SIZE < fillerBytes; ++i)
                fillers.push_back({"filler" + std::to_string(i), std::string(FILLER_VALUE_SIZE, 'f')});
            written[fillerBytes] = morvik::writeRegistryStrings(VARIABLE_KEY, fillers);
        }
        Ready = written[fillerBytes];
    }

    ~SBenchRegistry() { unsetenv("XDG_CONFIG_HOME"); }

    bool Ready = false;
};

// A player on the test device, without a document or sound, on the bench clock.
struct SBenchPlayer
{
    SBenchPlayer()
    {
        setRealTimeClock(readBenchClock);
        player::setOwnExecutablePathSource(answerStandInProgram);
        SPlayerFactories factories;
        factories.CreateDevice = [this](const SDeviceCreationParameters& params) {
            Device = new CTestPlayerDevice(params);
            return Device;
        };
        factories.CreateSoundEngine = [] { return nullptr; };
        Player.reset(new CPlayer(false, false, nullptr, factories));
    }

    ~SBenchPlayer()
    {
        Player.reset();
        player::setOwnExecutablePathSource(nullptr);
        setRealTimeClock(nullptr);
    }

    CTestPlayerDevice* Device = nullptr;
    std::unique_ptr<CPlayer> Player;
};

std::vector<std::string> variableNames(s64 count)
{
    std::vector<std::string> names;
    for (s64 i = 0; i < count; ++i)
        names.push_back("Variable" + std::to_string(i));
    return names;
}

// Creates the variables, as a script setting them does, and gives each a value.
void setVariables(CPlayer& player, const std::vector<std::string>& names)
{
    s32 value = 0;
    for (const std::string& name : names) {
        IVQVariable* variable = player.getVariable(name.c_str(), true);
        variable->setInt(++value);
        variable->drop();
    }
}

// Variables of the names made on the player; not grabbed, as the player's list holds them.
std::vector<IVQVariable*> listVariables(CPlayer& player, const std::vector<std::string>& names)
{
    setVariables(player, names);
    std::vector<IVQVariable*> variables;
    for (const std::string& name : names) {
        variables.push_back(player.getVariable(name.c_str(), false));
        variables.back()->drop();
    }
    return variables;
}

// Times work on a fresh player each iteration, after prepare; the player's start and end (which
// writes its stores) are not timed.
template <class Prepared>
void timeOnFreshPlayers(benchmark::State& state, const std::function<Prepared(CPlayer&)>& prepare,
                        const std::function<void(CPlayer&, const Prepared&)>& work)
{
    const SBenchRegistry registry(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<SBenchPlayer>();
        const Prepared prepared = prepare(*bench->Player);
        state.ResumeTiming();
        work(*bench->Player, prepared);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}

void BM_SetVariables(benchmark::State& state)
{
    const std::vector<std::string> names = variableNames(state.range(0));
    timeOnFreshPlayers<bool>(
        state, [](CPlayer&) { return true; }, [&names](CPlayer& player, const bool&) { setVariables(player, names); });
}
BENCHMARK(BM_SetVariables)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(FRESH_PLAYER_ITERATIONS)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_StoreVariables(benchmark::State& state)
{
    const std::vector<std::string> names = variableNames(state.range(0));
    timeOnFreshPlayers<std::vector<IVQVariable*>>(
        state, [&names](CPlayer& player) { return listVariables(player, names); },
        [](CPlayer& player, const std::vector<IVQVariable*>& variables) {
            for (IVQVariable* variable : variables)
                player.storeOrLoadVariable(variable, false);
        });
}
BENCHMARK(BM_StoreVariables)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(FRESH_PLAYER_ITERATIONS)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The write that takes that many stores into a registry that holds them already.
void BM_WriteStores(benchmark::State& state)
{
    const SBenchRegistry registry(0);
    std::vector<morvik::SRegistryString> stores;
    for (const std::string& name : variableNames(state.range(0)))
        stores.push_back({name, "12345"});
    if (!morvik::writeRegistryStrings(VARIABLE_KEY, stores)) {
        state.SkipWithError("the registry cannot be written");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(morvik::writeRegistryStrings(VARIABLE_KEY, stores));
}
BENCHMARK(BM_WriteStores)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// One iteration: 63 frames of the player's loop on an empty scene, each storing the variable
// "frame" anew, then the wait for the write they started.
void storingFrames(benchmark::State& state)
{
    const SBenchRegistry registry(static_cast<std::size_t>(state.range(0)) << 10);
    if (!registry.Ready) {
        state.SkipWithError("the registry cannot be written");
        return;
    }
    SBenchPlayer bench;
    CPlayer& player = *bench.Player;
    scene::ISceneManager* scene = bench.Device->getSceneManager();
    scene->addCameraSceneNode();
    CPlayerInspector::setCurrentSceneManager(player, scene);
    IVQVariable* frame = player.getVariable("frame", true);
    s32 frames = 0;
    bench.Device->OnTurn = [&] {
        benchClock() += FRAME_MS;
        frame->setInt(++frames);
        player.storeOrLoadVariable(frame, false);
    };
    for (auto _ : state) {
        bench.Device->Driver->Frames.clear();
        bench.Device->TurnsLeft = FRAMES_PER_ITERATION;
        player.run();
        CPlayerInspector::waitForStoredVariables(player);
    }
    frame->drop();
    state.counters["frames_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * FRAMES_PER_ITERATION / 1000.0, benchmark::Counter::kIsRate);
}

// Timed in the processor time of the frames' thread.
void BM_StoringFramesThread(benchmark::State& state)
{
    storingFrames(state);
}
BENCHMARK(BM_StoringFramesThread)
    ->Arg(64)
    ->Arg(60 << 10)
    ->Iterations(STORING_FRAMES_ITERATIONS)
    ->Unit(benchmark::kMicrosecond);

void BM_StoringFramesProcess(benchmark::State& state)
{
    storingFrames(state);
}
BENCHMARK(BM_StoringFramesProcess)->Arg(64)->Arg(60 << 10)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const bench::CProgramFolder folder("tarn_stored_variables_bench");
    if (!folder.made())
        return 1;
    return bench::runWithRatios(
        argc, argv,
        {{"BM_SetVariables/10000", "BM_SetVariables/1000", "set 10,000 / 1,000 variables (linear: 10)"},
         {"BM_StoreVariables/10000", "BM_StoreVariables/1000", "store 10,000 / 1,000 variables (linear: 10)"},
         {"BM_WriteStores/10000", "BM_WriteStores/1000", "write 10,000 / 1,000 stores (linear: 10)"},
         {"BM_StoringFramesThread/61440", "BM_StoringFramesThread/64",
          "frames storing each, 60 MiB / 64 KiB registry, the frames' thread"},
         {"BM_StoringFramesProcess/61440", "BM_StoringFramesProcess/64",
          "frames storing each, 60 MiB / 64 KiB registry, the whole process with the writes"}});
}
