// A frame of a table (200 rows of three cells, 20 of them in view) drawn on the null driver,
// against a plain loop that fills the same row bands and draws the same texts with the font
// directly. The ratio line says what the table's layout, clipping and skin add per frame; the
// loop draws no frame, header or scroll bar, so it is an upper bound.
//
// Then tables of 1,000, 10,000 and 100,000 rows: adding the rows with their texts, removing the
// first row until none is left, and ordering the rows by a column, from a random order and
// already in order. The ratio lines set each count against a tenth of it: linear work reads
// 10, ordering n log n reads 13.3 from 1,000 to 10,000 rows and 12.5 from 10,000 to 100,000.
// Each reads more as the larger table outgrows the processor's caches (a row with its texts
// takes about 450 bytes): ordering reads every row's text once, wherever it lies, and the
// reading lines show what that alone costs at each count, with the rows as they were added
// and, as the random ordering starts, in a random arrangement; the last two lines show what a
// plain stable sort of as many keys grows by. Rows already in order are only read and
// checked, so their ordering is also set against that reading.
#include <benchmark/benchmark.h>

#include "bench/nullDriverFixture.h"
#include "bench/ratioReporter.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUITable.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace tarn;

namespace {

const u32 ROWS = 200;
const u32 COLUMNS = 3;
const s32 WIDTH = 100;

typedef std::wstring (*CellText)(u32 row, u32 column);

u32 nextRandom(u32& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

std::wstring cellText(u32 row, u32 column)
{
    return L"cell " + std::to_wstring(row) + L" " + std::to_wstring(column);
}

// The first column numbers the rows in six digits, so that the rows stand in its order; the
// others hold numbers of up to six digits that look random.
std::wstring numberedText(u32 row, u32 column)
{
    if (column == 0) {
        const std::wstring number = std::to_wstring(row);
        return std::wstring(6 - number.size(), L'0') + number;
    }
    u32 hash = (row + 1) * 2654435761u ^ column * 0x9E3779B9u;
    hash ^= hash >> 15;
    hash *= 0x2C1B3C6Du;
    hash ^= hash >> 12;
    return std::to_wstring(hash % 1000000);
}

class CTableBench : public bench::CNullDriverFixture
{
public:
    explicit CTableBench(u32 rows = ROWS, CellText text = cellText)
        : CNullDriverFixture(core::dimension2d<s32>(640, 480)),
          Environment(gui::createGUIEnvironment(FileSystem, Driver, nullptr)),
          Font(Environment->getSkin()->getFont()), Rows(rows), Text(text)
    {
        Table = Environment->addTable(core::rect<s32>(10, 10, 10 + COLUMNS * WIDTH + 20, 10 + 21 * rowHeight()));
        for (u32 column = 0; column < COLUMNS; ++column) {
            Table->addColumn(L"column");
            Table->setColumnWidth(column, WIDTH);
        }
        addRows();
    }

    ~CTableBench() { Environment->drop(); }

    s32 rowHeight() const { return Font->getDimension(L"A").Height + 4; }

    // A random arrangement of the rows, another one for each seed it advances.
    void shuffleRows(u32& seed)
    {
        for (u32 row = Rows - 1; row > 0; --row)
            Table->swapRows(row, nextRandom(seed) % (row + 1));
    }

    void addRows()
    {
        for (u32 row = 0; row < Rows; ++row) {
            Table->addRow(row);
            for (u32 column = 0; column < COLUMNS; ++column)
                Table->setCellText(row, column, Text(row, column).c_str());
        }
    }

    gui::IGUIEnvironment* Environment;
    gui::IGUIFont* Font;
    gui::IGUITable* Table;
    u32 Rows;
    CellText Text;
};

void BM_TableDraw(benchmark::State& state)
{
    CTableBench bench;
    for (auto _ : state)
        bench.Table->draw();
}
BENCHMARK(BM_TableDraw)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The rows in view only: a band, a line and three texts each.
void BM_PlainRowLoop(benchmark::State& state)
{
    CTableBench bench;
    const s32 height = bench.rowHeight();
    std::wstring texts[20][COLUMNS];
    for (u32 row = 0; row < 20; ++row)
        for (u32 column = 0; column < COLUMNS; ++column)
            texts[row][column] = cellText(row, column);
    const core::rect<s32> clip(11, 11, 10 + COLUMNS * WIDTH + 20, 10 + 21 * height);
    for (auto _ : state) {
        for (u32 row = 0; row < 20; ++row) {
            const s32 top = 12 + height * static_cast<s32>(row + 1);
            bench.Driver->draw2DRectangle(video::SColor(0xFF808080),
                                          core::rect<s32>(11, top + height - 1, 11 + COLUMNS * WIDTH, top + height),
                                          &clip);
            for (u32 column = 0; column < COLUMNS; ++column) {
                const s32 left = 11 + static_cast<s32>(column) * WIDTH;
                bench.Font->draw(texts[row][column].c_str(), core::rect<s32>(left + 5, top, left + WIDTH - 5, top + height),
                                 video::SColor(0xFF000000), false, true, &clip);
            }
        }
    }
}
BENCHMARK(BM_PlainRowLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

u32 rowCount(const benchmark::State& state)
{
    return static_cast<u32>(state.range(0));
}

void BM_AddTableRows(benchmark::State& state)
{
    CTableBench bench(rowCount(state), numberedText);
    for (auto _ : state) {
        state.PauseTiming();
        bench.Table->clearRows();
        state.ResumeTiming();
        bench.addRows();
    }
}

void BM_RemoveFirstTableRows(benchmark::State& state)
{
    CTableBench bench(rowCount(state), numberedText);
    for (auto _ : state) {
        while (bench.Table->getRowCount() > 0)
            bench.Table->removeRow(0);
        state.PauseTiming();
        bench.addRows();
        state.ResumeTiming();
    }
}

// Ordering by a column of random numbers, from a new random arrangement of the rows at each
// iteration: ordering the same arrangement over and over lets the processor's branch predictor
// learn the comparisons' outcomes at 1,000 rows (it then takes 0.027 ms instead of 0.07), not
// at 10,000.
void BM_OrderTableRows(benchmark::State& state)
{
    CTableBench bench(rowCount(state), numberedText);
    u32 seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        bench.shuffleRows(seed);
        state.ResumeTiming();
        bench.Table->orderRows(1, gui::ETO_ASCENDING);
    }
}

void BM_OrderSortedTableRows(benchmark::State& state)
{
    CTableBench bench(rowCount(state), numberedText);
    for (auto _ : state)
        bench.Table->orderRows(0, gui::ETO_ASCENDING);
}

// What every ordering reads: each row's text once, where it lies, in the order of the rows,
// as they were added or in a random arrangement.
void readTableTexts(benchmark::State& state, bool shuffled)
{
    CTableBench bench(rowCount(state), numberedText);
    u32 seed = 1;
    if (shuffled)
        bench.shuffleRows(seed);
    for (auto _ : state) {
        u32 sum = 0;
        for (u32 row = 0; row < bench.Rows; ++row)
            sum += static_cast<u32>(bench.Table->getCellText(row, 1)[0]);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ReadTableTexts(benchmark::State& state)
{
    readTableTexts(state, false);
}

void BM_ReadShuffledTableTexts(benchmark::State& state)
{
    readTableTexts(state, true);
}

// A plain stable sort of as many keys of the ordering's size, new random ones at each
// iteration: what the sort alone grows by, caches included.
struct SPlainKey
{
    u64 Head;
    u64 Follow;
    u32 Length;
    u32 Row;
};

void BM_PlainStableSort(benchmark::State& state)
{
    std::vector<SPlainKey> keys(rowCount(state));
    u32 seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (u32 i = 0; i < keys.size(); ++i)
            keys[i] = {nextRandom(seed), 0, 6, i};
        state.ResumeTiming();
        std::stable_sort(keys.begin(), keys.end(), [](const SPlainKey& a, const SPlainKey& b) {
            if (a.Head != b.Head)
                return a.Head < b.Head;
            return a.Follow != b.Follow ? a.Follow < b.Follow : a.Length < b.Length;
        });
    }
}

void tableSizes(benchmark::internal::Benchmark* bench)
{
    bench->RangeMultiplier(10)->Range(1000, 100000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AddTableRows)->Apply(tableSizes);
BENCHMARK(BM_RemoveFirstTableRows)->Apply(tableSizes);
BENCHMARK(BM_OrderTableRows)->Apply(tableSizes);
BENCHMARK(BM_OrderSortedTableRows)->Apply(tableSizes);
BENCHMARK(BM_ReadTableTexts)->Apply(tableSizes);
BENCHMARK(BM_ReadShuffledTableTexts)->Apply(tableSizes);
BENCHMARK(BM_PlainStableSort)->Apply(tableSizes);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_TableDraw", "BM_PlainRowLoop",
          "table draw / plain row loop without frame, header and scroll bar, upper bound"},
         {"BM_AddTableRows/10000", "BM_AddTableRows/1000", "adding 10,000 table rows / 1,000 (linear: 10)"},
         {"BM_AddTableRows/100000", "BM_AddTableRows/10000", "adding 100,000 table rows / 10,000 (linear: 10)"},
         {"BM_RemoveFirstTableRows/10000", "BM_RemoveFirstTableRows/1000",
          "removing the first of 10,000 table rows until none is left / 1,000 (linear: 10)"},
         {"BM_RemoveFirstTableRows/100000", "BM_RemoveFirstTableRows/10000",
          "removing the first of 100,000 table rows until none is left / 10,000 (linear: 10)"},
         {"BM_OrderTableRows/10000", "BM_OrderTableRows/1000",
          "ordering 10,000 table rows / 1,000 (n log n: 13.3)"},
         {"BM_OrderTableRows/100000", "BM_OrderTableRows/10000",
          "ordering 100,000 table rows / 10,000 (n log n: 12.5)"},
         {"BM_OrderSortedTableRows/10000", "BM_OrderSortedTableRows/1000",
          "ordering 10,000 table rows already in order / 1,000 (linear: 10)"},
         {"BM_OrderSortedTableRows/100000", "BM_OrderSortedTableRows/10000",
          "ordering 100,000 table rows already in order / 10,000 (linear: 10)"},
         {"BM_OrderSortedTableRows/1000", "BM_ReadTableTexts/1000",
          "ordering 1,000 table rows already in order / reading a text of each"},
         {"BM_OrderSortedTableRows/100000", "BM_ReadTableTexts/100000",
          "ordering 100,000 table rows already in order / reading a text of each"},
         {"BM_ReadTableTexts/10000", "BM_ReadTableTexts/1000",
          "reading a text of each of 10,000 table rows / 1,000 (linear: 10, and what the caches add)"},
         {"BM_ReadTableTexts/100000", "BM_ReadTableTexts/10000",
          "reading a text of each of 100,000 table rows / 10,000 (linear: 10, and what the caches add)"},
         {"BM_ReadShuffledTableTexts/10000", "BM_ReadShuffledTableTexts/1000",
          "reading a text of each of 10,000 table rows in a random arrangement / 1,000 (linear: 10, and what the "
          "caches add)"},
         {"BM_ReadShuffledTableTexts/100000", "BM_ReadShuffledTableTexts/10000",
          "reading a text of each of 100,000 table rows in a random arrangement / 10,000 (linear: 10, and what the "
          "caches add)"},
         {"BM_PlainStableSort/10000", "BM_PlainStableSort/1000",
          "plain stable sort of 10,000 random keys / 1,000 (n log n: 13.3, and what the caches add)"},
         {"BM_PlainStableSort/100000", "BM_PlainStableSort/10000",
          "plain stable sort of 100,000 random keys / 10,000 (n log n: 12.5, and what the caches add)"}});
}
