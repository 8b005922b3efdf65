// Multiline 2D overlays drawn per millisecond on the null driver, against a plain loop that
// draws the same lines with the same font into precomputed rectangles. The closing ratio
// line says what an overlay adds per frame once its lines are laid out: the rectangle, the
// background and the check that text, width and font are unchanged.
#include <benchmark/benchmark.h>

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
    COverlayBench()
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        params.WindowSize = core::dimension2d<s32>(640, 480);
        Device = createDevice(params);
        scene::ISceneManager* manager = Device->getSceneManager();
        for (u32 i = 0; i < OVERLAYS; ++i)
            Overlays.push_back(addOverlay(manager, i));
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
    // Multiline text in the built-in font: the descriptor does not parse, so no system font.
    CQuelt2DOverlayNode* addOverlay(scene::ISceneManager* manager, u32 index)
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
        attributes.setAttribute("Text", TEXT);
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

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
        {{"BM_MultilineOverlays", "BM_PlainLineLoop", "multiline overlays / plain line loop"}},
        bench::ManyShortRepetitions);
}
