// Glyphs drawn per millisecond by the built-in font on the null driver, against a plain
// loop that hands the driver the same glyph images directly, and the same font with
// characters still to make (another run than the text's), against it alone. The closing
// ratio lines say what the font's character lookup and layout add per glyph, and what the
// check for characters still to make adds.
#include <benchmark/benchmark.h>

#include "bench/nullDriverFixture.h"
#include "bench/ratioReporter.h"
#include "engine/gui/CGUIFont.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"

using namespace tarn;

namespace {

const u32 GLYPHS = 200;

class CFontBench : public bench::CNullDriverFixture
{
public:
    CFontBench()
        : CNullDriverFixture(core::dimension2d<s32>(640, 480)),
          Environment(gui::createGUIEnvironment(FileSystem, Driver, nullptr)),
          Font(static_cast<gui::IGUIFontBitmap*>(Environment->getBuiltInFont()))
    {
        for (u32 i = 0; i < GLYPHS; ++i)
            Text[i] = static_cast<wchar_t>(L'!' + i % 90);
        Text[GLYPHS] = 0;
    }

    ~CFontBench() { Environment->drop(); }

    gui::IGUIEnvironment* Environment;
    gui::IGUIFontBitmap* Font;
    wchar_t Text[GLYPHS + 1];
};

void reportGlyphs(benchmark::State& state)
{
    state.counters["glyphs_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * GLYPHS / 1000.0, benchmark::Counter::kIsRate);
}

void BM_FontDraw(benchmark::State& state)
{
    CFontBench bench;
    for (auto _ : state)
        bench.Font->draw(bench.Text, core::rect<s32>(0, 0, 640, 20), video::SColor(0xFFFFFFFF));
    reportGlyphs(state);
}
BENCHMARK(BM_FontDraw)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Holds characters the text never asks for.
class CUnaskedGlyphSource : public gui::IGUIFontGlyphSource
{
public:
    gui::SCharacterRun makeGlyphs(gui::CGUIFont&, wchar_t) override { return gui::SCharacterRun{0, 0}; }
};

// As a system font's pages after its first: 1,000 characters not made yet.
void BM_FontDrawWithCharactersToMake(benchmark::State& state)
{
    CFontBench bench;
    auto* font = dynamic_cast<gui::CGUIFont*>(bench.Font);
    if (!font) {
        state.SkipWithError("the built-in font is no image font");
        return;
    }
    CUnaskedGlyphSource* source = new CUnaskedGlyphSource();
    font->setGlyphSource(source, gui::SCharacterRun{0x200, 0x200 + 1000});
    source->drop();
    for (auto _ : state)
        font->draw(bench.Text, core::rect<s32>(0, 0, 640, 20), video::SColor(0xFFFFFFFF));
    reportGlyphs(state);
}
BENCHMARK(BM_FontDrawWithCharactersToMake)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The same images at the same pens, precomputed: the driver's share alone. It leaves out what
// the font must do per glyph (find the character's glyph, skip a sprite that draws nothing,
// move the pen by underhang, width, overhang and kerning), hence the ratio's "upper bound".
void BM_PlainGlyphLoop(benchmark::State& state)
{
    CFontBench bench;
    gui::IGUISpriteBank* bank = bench.Font->getSpriteBank();
    video::ITexture* texture = bank->getTexture(0);
    core::rect<s32> sources[GLYPHS];
    for (u32 i = 0; i < GLYPHS; ++i)
        sources[i] = bank->getPositions()[bench.Font->getSpriteNoFromChar(&bench.Text[i])];
    for (auto _ : state) {
        s32 x = 0;
        for (u32 i = 0; i < GLYPHS; ++i) {
            bench.Driver->draw2DImage(texture, core::position2d<s32>(x, 0), sources[i], nullptr,
                                      video::SColor(0xFFFFFFFF), true);
            x += sources[i].getWidth();
        }
    }
    reportGlyphs(state);
}
BENCHMARK(BM_PlainGlyphLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
        {{"BM_FontDraw", "BM_PlainGlyphLoop", "font draw / null-driver glyph loop, upper bound"},
         {"BM_FontDrawWithCharactersToMake", "BM_FontDraw", "font draw with characters to make / without"}});
}
