// A frame of a table (200 rows of three cells, 20 of them in view) drawn on the null driver,
// against a plain loop that fills the same row bands and draws the same texts with the font
// directly. The ratio line says what the table's layout, clipping and skin add per frame; the
// loop draws no frame, header or scroll bar, so it is an upper bound.
#include <benchmark/benchmark.h>

#include "bench/nullDriverFixture.h"
#include "bench/ratioReporter.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUITable.h"

#include <string>

using namespace tarn;

namespace {

const u32 ROWS = 200;
const u32 COLUMNS = 3;
const s32 WIDTH = 100;

class CTableBench : public bench::CNullDriverFixture
{
public:
    CTableBench()
        : CNullDriverFixture(core::dimension2d<s32>(640, 480)),
          Environment(gui::createGUIEnvironment(FileSystem, Driver, nullptr)),
          Font(Environment->getSkin()->getFont())
    {
        Table = Environment->addTable(core::rect<s32>(10, 10, 10 + COLUMNS * WIDTH + 20, 10 + 21 * rowHeight()));
        for (u32 column = 0; column < COLUMNS; ++column) {
            Table->addColumn(L"column");
            Table->setColumnWidth(column, WIDTH);
        }
        for (u32 row = 0; row < ROWS; ++row) {
            Table->addRow(row);
            for (u32 column = 0; column < COLUMNS; ++column)
                Table->setCellText(row, column, cellText(row, column).c_str());
        }
    }

    ~CTableBench() { Environment->drop(); }

    s32 rowHeight() const { return Font->getDimension(L"A").Height + 4; }

    static std::wstring cellText(u32 row, u32 column)
    {
        return L"cell " + std::to_wstring(row) + L" " + std::to_wstring(column);
    }

    gui::IGUIEnvironment* Environment;
    gui::IGUIFont* Font;
    gui::IGUITable* Table;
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
            texts[row][column] = CTableBench::cellText(row, column);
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

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_TableDraw", "BM_PlainRowLoop",
          "table draw / plain row loop without frame, header and scroll bar, upper bound"}});
}
