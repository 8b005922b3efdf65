// Multiline 2D overlays drawn per millisecond on the null driver, against a plain loop that
// draws the same lines with the same font into precomputed rectangles. The first ratio line
// says what an overlay adds per frame once its lines are laid out: the rectangle, the
// background and the check that text, width and font are unchanged. The second compares an
// overlay whose one long word changes every frame, at 100,000 and at 10,000 characters: about
// 10 while breaking and drawing stay linear in the length of the text. The third compares a
// centred overlay whose unchanging text of words is 1,000,000 characters long with one of
// 1,000: about 1 while a frame draws only what the rectangle shows.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string>
#include <vector>

#include "bench/ratioReporter.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/io/CAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/nodes/CQuelt2DOverlayNode.h"

using namespace tarn;

namespace {

const u32 OVERLAYS = 50;
const c8 TEXT[] = "The quick brown fox jumps over the lazy dog and runs on through the long grass\n"
                  "to the river bank, where it stops to drink before the night comes";

class COverlayBench
{
public:
    explicit COverlayBench(u32 count = OVERLAYS, const c8* text = TEXT, const c8* alignment = "multiline")
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        params.WindowSize = core::dimension2d<s32>(640, 480);
        Device = createDevice(params);
        scene::ISceneManager* manager = Device->getSceneManager();
        for (u32 i = 0; i < count; ++i)
            Overlays.push_back(addOverlay(manager, i, text, alignment));
        Device->getVideoDriver()->beginScene(true, true, video::SColor(0));
        drawOverlays();
    }

    ~COverlayBench()
    {
        Device->getVideoDriver()->endScene();
        Device->drop();
    }

    void drawOverlays()
    {
        for (CQuelt2DOverlayNode* overlay : Overlays)
            overlay->render();
    }

    TarnwickDevice* Device;
    std::vector<CQuelt2DOverlayNode*> Overlays;

private:
    // Text in the built-in font: the descriptor does not parse, so no system font.
    CQuelt2DOverlayNode* addOverlay(scene::ISceneManager* manager, u32 index, const c8* text, const c8* alignment)
    {
        CQuelt2DOverlayNode* overlay = new CQuelt2DOverlayNode(manager->getRootSceneNode(), manager, -1,
                                                               Device->getGUIEnvironment(), nullptr,
                                                               core::vector3df(0, 0, 0));
        overlay->drop();
        io::CAttributes attributes;
        overlay->serializeAttributes(&attributes);
        attributes.setAttribute("Draw Text", true);
        overlay->deserializeAttributes(&attributes);
        attributes.clear();
        overlay->serializeAttributes(&attributes);
        attributes.setAttribute("Text", text);
        const c8* const alignments[] = {"top left", "center", "multiline", nullptr};
        attributes.setAttribute("Alignment", alignment, alignments);
        attributes.setAttribute("Font", "built-in");
        attributes.setAttribute("Pos Y (percent)", static_cast<f32>(index % 10) * 8.f);
        overlay->deserializeAttributes(&attributes);
        return overlay;
    }
};

void reportOverlays(benchmark::State& state)
{
    state.counters["overlays_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * OVERLAYS / 1000.0, benchmark::Counter::kIsRate);
}

void BM_MultilineOverlays(benchmark::State& state)
{
    COverlayBench bench;
    for (auto _ : state)
        bench.drawOverlays();
    reportOverlays(state);
}
BENCHMARK(BM_MultilineOverlays)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The overlays' laid-out lines drawn straight with their font, rectangles precomputed.
void BM_PlainLineLoop(benchmark::State& state)
{
    COverlayBench bench;
    struct SLine
    {
        const wchar_t* Text;
        core::rect<s32> Destination;
        core::rect<s32> Clip;
    };
    std::vector<SLine> lines;
    std::vector<core::rect<s32>> backgrounds;
    gui::IGUIFont* font = bench.Device->getGUIEnvironment()->getBuiltInFont();
    for (CQuelt2DOverlayNode* overlay : bench.Overlays) {
        const core::rect<s32> clip = overlay->getScreenRectangle(false);
        backgrounds.push_back(clip);
        core::rect<s32> destination = clip;
        for (u32 i = 0; i < overlay->getLines().size(); ++i) {
            lines.push_back(SLine{overlay->getLines()[i].c_str(), destination, clip});
            destination.UpperLeftCorner.Y += font->getDimension(overlay->getLines()[i].c_str()).Height;
        }
    }
    video::IVideoDriver* driver = bench.Device->getVideoDriver();
    for (auto _ : state) {
        for (const core::rect<s32>& background : backgrounds)
            driver->draw2DRectangle(video::SColor(0x80808080), background);
        for (const SLine& line : lines)
            font->draw(line.Text, line.Destination, video::SColor(0xFFFFFFFF), false, false, &line.Clip);
    }
    reportOverlays(state);
}
BENCHMARK(BM_PlainLineLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// One multiline overlay whose text, a single word of the argument's length, changes every
// frame, so that each frame converts, breaks and draws it anew.
void BM_ChangingLongWord(benchmark::State& state)
{
    const std::string word(static_cast<size_t>(state.range(0)), 'W');
    const std::string words[2] = {word, word.substr(1) + "M"};
    COverlayBench bench(1, word.c_str());
    u32 frame = 0;
    for (auto _ : state) {
        bench.Overlays[0]->setText(words[++frame % 2].c_str());
        bench.drawOverlays();
    }
}
BENCHMARK(BM_ChangingLongWord)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// One centred overlay whose text of words, of the argument's length, stays.
void BM_CentredLongText(benchmark::State& state)
{
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0)))
        text += "word ";
    text.resize(static_cast<size_t>(state.range(0)));
    COverlayBench bench(1, text.c_str(), "center");
    for (auto _ : state)
        bench.drawOverlays();
}
BENCHMARK(BM_CentredLongText)->Arg(1000)->Arg(1000000)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Large blocks come from the heap and stay there. Otherwise the C library maps a block of
    // the long word's size afresh from the kernel for every copy of every frame, and the page
    // faults of 100,000 characters, though they too grow only with the length, outweigh the
    // work that the ratio is to compare.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return bench::runWithRatios(argc, argv,
        {{"BM_MultilineOverlays", "BM_PlainLineLoop", "multiline overlays / plain line loop"},
         {"BM_ChangingLongWord/100000", "BM_ChangingLongWord/10000",
          "changing long word, 100,000 / 10,000 characters"},
         {"BM_CentredLongText/1000000", "BM_CentredLongText/1000",
          "centred text, 1,000,000 / 1,000 characters"}},
        bench::ManyShortRepetitions);
}
