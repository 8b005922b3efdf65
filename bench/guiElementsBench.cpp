// Building and clearing a GUI of many elements: 1,000 and 10,000 buttons added to the root of
// an environment on the null driver (each takes the next tab order of the root's group), and
// the environment's clear removing them again. The ratio lines set 10,000 against 1,000: work
// linear in the elements reads 10, a little more as 10,000 buttons outgrow the processor's
// nearer caches.
#include <benchmark/benchmark.h>

#include "bench/nullDriverFixture.h"
#include "bench/ratioReporter.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"

using namespace tarn;

namespace {

class CButtonsBench : public bench::CNullDriverFixture
{
public:
    CButtonsBench()
        : CNullDriverFixture(core::dimension2d<s32>(640, 480)),
          Environment(gui::createGUIEnvironment(FileSystem, Driver, nullptr))
    {
    }

    ~CButtonsBench() { Environment->drop(); }

    void addButtons(s64 count)
    {
        for (s64 i = 0; i < count; ++i) {
            const s32 left = static_cast<s32>(i % 60) * 10;
            const s32 top = static_cast<s32>(i / 60 % 45) * 10;
            Environment->addButton(core::rect<s32>(left, top, left + 10, top + 10));
        }
    }

    gui::IGUIEnvironment* Environment;
};

void BM_AddButtons(benchmark::State& state)
{
    CButtonsBench bench;
    for (auto _ : state) {
        bench.addButtons(state.range(0));
        state.PauseTiming();
        bench.Environment->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddButtons)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_ClearButtons(benchmark::State& state)
{
    CButtonsBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.addButtons(state.range(0));
        state.ResumeTiming();
        bench.Environment->clear();
    }
}
BENCHMARK(BM_ClearButtons)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_AddButtons/10000", "BM_AddButtons/1000",
                                  "adding 10,000 buttons / 1,000 (linear in the buttons: 10)"},
                                 {"BM_ClearButtons/10000", "BM_ClearButtons/1000",
                                  "clearing 10,000 buttons / 1,000 (linear in the buttons: 10)"}},
                                bench::ManyShortRepetitions);
}
