// Building and clearing a GUI of many elements: 1,000 and 10,000 buttons added to the root of
// an environment on the null driver (each takes the next tab order of the root's group), and
// the environment's clear removing them again. Then a list box of 1,000, 10,000 and 100,000
// items: adding them one by one, and removing the first item until the list is empty, beside a
// plain loop freeing the items' texts in the same order. The ratio lines set each count against
// a tenth of it: work linear in the elements reads 10, more as the larger counts outgrow the
// processor's caches (the plain loop shows how much for the heap's blocks alone).
#include <benchmark/benchmark.h>

#include "bench/nullDriverFixture.h"
#include "bench/ratioReporter.h"
#include "engine/core/tarnString.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIListBox.h"

#include <deque>
#include <string>
#include <vector>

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

// A list box in the environment and the texts of its items, as the debug console's lines.
class CListBench : public CButtonsBench
{
public:
    explicit CListBench(s64 count) : List(Environment->addListBox(core::rect<s32>(0, 0, 300, 400)))
    {
        for (s64 i = 0; i < count; ++i)
            Texts.push_back(L"line " + std::to_wstring(i) + L" of the log");
    }

    void addItems()
    {
        for (const std::wstring& text : Texts)
            List->addItem(text.c_str());
    }

    gui::IGUIListBox* List;
    std::vector<std::wstring> Texts;
};

void BM_AddListItems(benchmark::State& state)
{
    CListBench bench(state.range(0));
    for (auto _ : state) {
        bench.addItems();
        state.PauseTiming();
        bench.List->clearList();
        state.ResumeTiming();
    }
}

void BM_RemoveFirstListItems(benchmark::State& state)
{
    CListBench bench(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        bench.addItems();
        state.ResumeTiming();
        while (bench.List->getItemCount() > 0)
            bench.List->removeItem(0);
    }
}

// What every removal frees: a plain loop dropping the same texts first to last.
void BM_FreeFirstTexts(benchmark::State& state)
{
    CListBench bench(state.range(0));
    std::deque<core::stringw> texts;
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::wstring& text : bench.Texts)
            texts.push_back(text.c_str());
        state.ResumeTiming();
        while (!texts.empty())
            texts.pop_front();
    }
}

void listSizes(benchmark::internal::Benchmark* bench)
{
    bench->RangeMultiplier(10)->Range(1000, 100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AddListItems)->Apply(listSizes);
BENCHMARK(BM_RemoveFirstListItems)->Apply(listSizes);
BENCHMARK(BM_FreeFirstTexts)->Apply(listSizes);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_AddButtons/10000", "BM_AddButtons/1000", "adding 10,000 buttons / 1,000 (linear in the buttons: 10)"},
         {"BM_ClearButtons/10000", "BM_ClearButtons/1000",
          "clearing 10,000 buttons / 1,000 (linear in the buttons: 10)"},
         {"BM_AddListItems/10000", "BM_AddListItems/1000",
          "adding 10,000 list items / 1,000 (linear in the items: 10)"},
         {"BM_AddListItems/100000", "BM_AddListItems/10000",
          "adding 100,000 list items / 10,000 (linear in the items: 10)"},
         {"BM_RemoveFirstListItems/10000", "BM_RemoveFirstListItems/1000",
          "removing the first of 10,000 list items until none is left / 1,000 (linear in the items: 10)"},
         {"BM_RemoveFirstListItems/100000", "BM_RemoveFirstListItems/10000",
          "removing the first of 100,000 list items until none is left / 10,000 (linear in the items: 10)"},
         {"BM_FreeFirstTexts/10000", "BM_FreeFirstTexts/1000",
          "plain loop freeing 10,000 texts first to last / 1,000 (linear: 10, and what the heap adds)"},
         {"BM_FreeFirstTexts/100000", "BM_FreeFirstTexts/10000",
          "plain loop freeing 100,000 texts first to last / 10,000 (linear: 10, and what the heap adds)"}},
        bench::ManyShortRepetitions);
}
