// How fast a streamed DirectSound sound refills its ring: a looped 16-bit stereo stream at
// 44100 Hz in a ring of one second, refilled after every 50 ms the device played, as the
// update thread does. "frames_per_ms" counts the frames refilled per millisecond.
//
// Beside it, a plain loop copies the same frames from memory into a ring of the same size;
// the program prints the ratio of the two.
#include "bench/ratioReporter.h"
#include "sound/CDirectSoundStream.h"
#include "sound/CMemoryAudioStream.h"
#include "sound/CSampleData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace wavrel;

namespace {

constexpr s32 RATE = 44100;
constexpr s32 FRAME_BYTES = 4;
constexpr s32 UPDATE_FRAMES = RATE / 20;
constexpr s32 STREAM_FRAMES = RATE * 10;

// A ring in memory whose play cursor moves on by one update each time it is asked.
class CMovingRing : public IStreamRing
{
public:
    CMovingRing() : Bytes(RATE * FRAME_BYTES) {}

    bool getPlayCursor(u32& bytes) override
    {
        bytes = PlayCursor;
        return true;
    }
    bool lock(u32 offset, u32 bytes, void*& first, u32& firstBytes, void*& second,
              u32& secondBytes) override
    {
        const u32 size = static_cast<u32>(Bytes.size());
        first = &Bytes[offset];
        firstBytes = std::min(bytes, size - offset);
        secondBytes = bytes - firstBytes;
        second = secondBytes > 0 ? &Bytes[0] : nullptr;
        return true;
    }
    bool unlock(void*, u32, void*, u32) override { return true; }
    bool rewind() override
    {
        PlayCursor = 0;
        return true;
    }

    void advance()
    {
        PlayCursor = (PlayCursor + UPDATE_FRAMES * FRAME_BYTES) % static_cast<u32>(Bytes.size());
    }

    std::vector<u8> Bytes;
    u32 PlayCursor = 0;
};

std::vector<s16> toneSamples()
{
    std::vector<s16> samples;
    for (s32 i = 0; i < STREAM_FRAMES; ++i) {
        const s16 sample = static_cast<s16>(8000.0 * std::sin(i * 0.05));
        samples.push_back(sample);
        samples.push_back(static_cast<s16>(-sample));
    }
    return samples;
}

void countFrames(benchmark::State& state)
{
    state.counters["frames_per_ms"] = benchmark::Counter(
        0.001 * UPDATE_FRAMES * static_cast<f64>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StreamRefill(benchmark::State& state)
{
    SPcmFormat format;
    format.ChannelCount = 2;
    format.FrameCount = STREAM_FRAMES;
    format.SampleRate = RATE;
    format.SampleType = EST_SIGNED_16_BIT;
    const std::vector<s16> samples = toneSamples();
    CSampleData* data = new CSampleData(format, samples.data(), format.getByteSize(STREAM_FRAMES));
    IPcmStream* stream = new CMemoryAudioStream(data);
    data->drop();
    CDirectSoundStream ring(stream, false);
    stream->drop();
    CMovingRing device;
    ring.refill(device, false, true);
    for (auto _ : state) {
        device.advance();
        ring.refill(device, false, true);
    }
    benchmark::DoNotOptimize(device.Bytes.data());
    countFrames(state);
}
BENCHMARK(BM_StreamRefill)->MeasureProcessCPUTime();

// The limit: the same frames copied from memory into the ring, wrapping at both ends.
void BM_PlainRingCopy(benchmark::State& state)
{
    const std::vector<s16> samples = toneSamples();
    std::vector<u8> ring(RATE * FRAME_BYTES);
    s32 source = 0, target = 0;
    for (auto _ : state) {
        for (s32 left = UPDATE_FRAMES; left > 0;) {
            const s32 frames = std::min({left, STREAM_FRAMES - source, RATE - target});
            std::memcpy(&ring[target * FRAME_BYTES], &samples[source * 2], frames * FRAME_BYTES);
            source = (source + frames) % STREAM_FRAMES;
            target = (target + frames) % RATE;
            left -= frames;
        }
        benchmark::DoNotOptimize(ring.data());
    }
    countFrames(state);
}
BENCHMARK(BM_PlainRingCopy)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    return tarn::bench::runWithRatios(
        argc, argv, {{"BM_StreamRefill", "BM_PlainRingCopy", "stream refill / plain ring copy"}});
}
