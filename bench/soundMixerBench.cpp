// How fast the software mixer mixes many looped voices, as the wave-out driver asks for
// them: 256 frames at a time. "realtime" is seconds of audio mixed per second of CPU time;
// above 1 the mixer keeps up on one core.
//
// Arguments: voices, the source's sample rate (44100 plays frames as they are; 22050
// resamples), and whether the voices are panned (every sample is then scaled).
//
// Beside it, the same second of 256 voices at half volume mixed by OpenAL Soft's loopback
// device and by a plain loop that does less than any mixer (the source's samples scaled and
// summed in place, the sums clamped): an upper bound. The program prints both ratios.
#include "bench/ratioReporter.h"
#include "sound/CFileAccess.h"
#include "sound/CSoundEngineSoftware.h"
#include "sound/wavrelLog.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace wavrel;

namespace {

constexpr s32 OUTPUT_RATE = 44100;
constexpr s32 DRIVER_BUFFER_FRAMES = 256;
constexpr s32 BUFFERS_PER_SECOND = OUTPUT_RATE / DRIVER_BUFFER_FRAMES;
constexpr s32 PEER_VOICES = 256;
constexpr f32 PEER_GAIN = 0.5f;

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

void countAudioSeconds(benchmark::State& state)
{
    const f64 audioSeconds = static_cast<f64>(BUFFERS_PER_SECOND) * DRIVER_BUFFER_FRAMES / OUTPUT_RATE;
    state.counters["realtime"] = benchmark::Counter(
        audioSeconds * static_cast<f64>(state.iterations()), benchmark::Counter::kIsRate);
}

void mixEngine(benchmark::State& state, s32 voices, s32 sourceRate, bool panned)
{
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
    for (auto _ : state) {
        for (s32 i = 0; i < BUFFERS_PER_SECOND; ++i)
            engine->mixFrames(buffer.data(), DRIVER_BUFFER_FRAMES);
        benchmark::DoNotOptimize(buffer.data());
    }
    countAudioSeconds(state);
    engine->drop();
}

void mixVoices(benchmark::State& state)
{
    mixEngine(state, static_cast<s32>(state.range(0)), static_cast<s32>(state.range(1)), state.range(2) != 0);
}

void mixEngineAgainstPeers(benchmark::State& state)
{
    mixEngine(state, PEER_VOICES, OUTPUT_RATE, false);
}

// OpenAL Soft renders the same voices into memory through its loopback device.
void mixOpenAL(benchmark::State& state)
{
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, OUTPUT_RATE, ALC_STEREO_SOURCES, PEER_VOICES,
                                 ALC_MONO_SOURCES, 0, 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    const std::vector<s16> tone = toneFrames(OUTPUT_RATE);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_STEREO16, tone.data(), static_cast<ALsizei>(tone.size() * 2), OUTPUT_RATE);
    std::vector<ALuint> sources(PEER_VOICES);
    alGenSources(PEER_VOICES, sources.data());
    for (ALuint source : sources) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcef(source, AL_GAIN, PEER_GAIN);
    }
    alSourcePlayv(PEER_VOICES, sources.data());

    std::vector<s16> output(DRIVER_BUFFER_FRAMES * 2);
    for (auto _ : state) {
        for (s32 i = 0; i < BUFFERS_PER_SECOND; ++i)
            alcRenderSamplesSOFT(device, output.data(), DRIVER_BUFFER_FRAMES);
        benchmark::DoNotOptimize(output.data());
    }
    countAudioSeconds(state);
    alDeleteSources(PEER_VOICES, sources.data());
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// Adds count samples scaled by the gain to the sums, in steps of a fixed length that the
// compiler turns into vector operations, as the mixer's own loops are.
void addScaled(s32* sums, const s16* samples, size_t count, f32 gain)
{
    constexpr size_t Step = 16;
    size_t i = 0;
    for (; i + Step <= count; i += Step)
        for (size_t k = 0; k < Step; ++k)
            sums[i + k] += static_cast<s32>(samples[i + k] * gain);
    for (; i < count; ++i)
        sums[i] += static_cast<s32>(samples[i] * gain);
}

// The least a mixer does: every voice's samples, read in place from the looped source in runs
// up to its end (no copy, no resampling, no per-sample clamp), scaled and summed; the sums
// clamped.
void mixPlainLoop(benchmark::State& state)
{
    const std::vector<s16> tone = toneFrames(OUTPUT_RATE);
    std::vector<size_t> positions(PEER_VOICES, 0);
    std::vector<s32> sums(DRIVER_BUFFER_FRAMES * 2);
    std::vector<s16> output(DRIVER_BUFFER_FRAMES * 2);
    for (auto _ : state) {
        for (s32 b = 0; b < BUFFERS_PER_SECOND; ++b) {
            std::fill(sums.begin(), sums.end(), 0);
            for (size_t& position : positions) {
                for (size_t done = 0; done < sums.size();) {
                    const size_t run = std::min(sums.size() - done, tone.size() - position);
                    addScaled(sums.data() + done, tone.data() + position, run, PEER_GAIN);
                    done += run;
                    position = position + run == tone.size() ? 0 : position + run;
                }
            }
            for (size_t i = 0; i < sums.size(); ++i)
                output[i] = static_cast<s16>(std::min(std::max(sums[i], -32768), 32767));
        }
        benchmark::DoNotOptimize(output.data());
    }
    countAudioSeconds(state);
}

} // namespace

BENCHMARK(mixVoices)
    ->ArgNames({"voices", "rate", "panned"})
    ->ArgsProduct({{1, 64, 256, 512}, {44100, 22050}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(mixEngineAgainstPeers)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(mixOpenAL)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(mixPlainLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return tarn::bench::runWithRatios(argc, argv,
                                      {{"mixEngineAgainstPeers", "mixOpenAL", "mixer/openal"},
                                       {"mixEngineAgainstPeers", "mixPlainLoop",
                                        "mixer/plain loop summing the source in place, upper bound"}});
}
