// How fast the software mixer mixes many looped voices, as the wave-out driver asks for
// them: 256 frames at a time. "realtime" is seconds of audio mixed per second of CPU time;
// above 1 the mixer keeps up on one core.
//
// Arguments: voices, the source's sample rate (44100 plays frames as they are; 22050
// resamples), and whether the voices are panned (every sample is then scaled).
#include "sound/CFileAccess.h"
#include "sound/CSoundEngineSoftware.h"
#include "sound/wavrelLog.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace wavrel;

namespace {

constexpr s32 OUTPUT_RATE = 44100;
constexpr s32 DRIVER_BUFFER_FRAMES = 256;

// The software mixer without a device.
class CBenchEngine : public CSoundEngineSoftware
{
public:
    explicit CBenchEngine(IFileAccess* fileAccess) : CSoundEngineSoftware(fileAccess, 0) {}
    const c8* getDriverName() override { return "Benchmark"; }
    s32 getOutputSampleRate() override { return OUTPUT_RATE; }
};

// One second of a stereo tone.
std::vector<s16> toneFrames(s32 rate)
{
    std::vector<s16> frames;
    for (s32 i = 0; i < rate; ++i) {
        const s16 sample = static_cast<s16>(8000.0 * std::sin(i * 0.05));
        frames.push_back(sample);
        frames.push_back(static_cast<s16>(-sample));
    }
    return frames;
}

void mixVoices(benchmark::State& state)
{
    const s32 voices = static_cast<s32>(state.range(0));
    const s32 sourceRate = static_cast<s32>(state.range(1));
    const bool panned = state.range(2) != 0;

    setStandardOutput(false);
    IFileAccess* fileAccess = new CFileAccess();
    CBenchEngine* engine = new CBenchEngine(fileAccess);
    fileAccess->drop();

    std::vector<s16> tone = toneFrames(sourceRate);
    SPcmFormat format;
    format.ChannelCount = 2;
    format.FrameCount = sourceRate;
    format.SampleRate = sourceRate;
    format.SampleType = EST_SIGNED_16_BIT;
    ISoundSource* source = engine->addPcmSource(tone.data(), static_cast<s32>(tone.size() * 2),
                                                "tone", format, true);
    for (s32 i = 0; i < voices; ++i) {
        ISound* sound = engine->playSource(source, true, false, true, false);
        sound->setVolume(0.5f);
        if (panned)
            sound->setPan(i % 2 ? 0.03f : -0.03f);
        sound->drop();
    }
    engine->update();

    std::vector<s16> buffer(DRIVER_BUFFER_FRAMES * 2);
    const s32 buffersPerSecond = OUTPUT_RATE / DRIVER_BUFFER_FRAMES;
    for (auto _ : state) {
        for (s32 i = 0; i < buffersPerSecond; ++i)
            engine->mixFrames(buffer.data(), DRIVER_BUFFER_FRAMES);
        benchmark::DoNotOptimize(buffer.data());
    }
    const f64 audioSeconds = static_cast<f64>(buffersPerSecond) * DRIVER_BUFFER_FRAMES / OUTPUT_RATE;
    state.counters["realtime"] = benchmark::Counter(
        audioSeconds * static_cast<f64>(state.iterations()), benchmark::Counter::kIsRate);
    engine->drop();
}

} // namespace

BENCHMARK(mixVoices)
    ->ArgNames({"voices", "rate", "panned"})
    ->ArgsProduct({{1, 64, 256, 512}, {44100, 22050}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
