// Starting a ten-minute Ogg Vorbis file (stereo, 44100 Hz, encoded in the set-up from a tone
// under noise so that it is as large as music) as the sound library starts it: the file opened,
// its headers reckoned, and the Vorbis library's open. Beside it, the Vorbis library's own open
// of the same file; the program prints the ratio.
#include "bench/ratioReporter.h"
#include "sound/COggStream.h"
#include "sound/CStdioFileReader.h"
#include "tests/sound/SoundFixtures.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace wavrel;

namespace {

constexpr s32 RATE = 44100;
constexpr s32 MINUTES = 10;

// The file, written once into the temporary folder and removed at exit.
class CTenMinuteFile
{
public:
    CTenMinuteFile()
    {
        const char* folder = std::getenv("TMPDIR");
        Path = std::string(folder && *folder ? folder : "/tmp") + "/oggStartBench-" + std::to_string(getpid()) + ".ogg";
        std::minstd_rand noise(7);
        std::uniform_real_distribution<float> spread(-0.2f, 0.2f);
        const std::string bytes = wavrel_test::encodeOgg(2, RATE, RATE * 60 * MINUTES, [&](s32 frame, s32 channel) {
            return 0.4f * std::sin(0.06f * static_cast<float>(frame) * static_cast<float>(channel + 1)) + spread(noise);
        });
        std::ofstream(Path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::printf("a ten-minute file of %.1f MB\n", static_cast<double>(bytes.size()) / (1 << 20));
    }
    ~CTenMinuteFile() { std::remove(Path.c_str()); }

    std::string Path;
};

const std::string& tenMinuteFile()
{
    static const CTenMinuteFile file;
    return file.Path;
}

void BM_StartOggStream(benchmark::State& state)
{
    const std::string& path = tenMinuteFile();
    for (auto _ : state) {
        CStdioFileReader* reader = new CStdioFileReader(path.c_str());
        COggStream* stream = new COggStream(reader);
        reader->drop();
        if (!stream->isOpen())
            state.SkipWithError("the file did not open");
        stream->drop();
    }
}
BENCHMARK(BM_StartOggStream)->MeasureProcessCPUTime();

void BM_VorbisOpen(benchmark::State& state)
{
    const std::string& path = tenMinuteFile();
    for (auto _ : state) {
        OggVorbis_File file;
        if (ov_fopen(path.c_str(), &file) != 0) {
            state.SkipWithError("the file did not open");
            break;
        }
        benchmark::DoNotOptimize(ov_pcm_total(&file, -1));
        ov_clear(&file);
    }
}
BENCHMARK(BM_VorbisOpen)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    tenMinuteFile();
    return tarn::bench::runWithRatios(argc, argv, {{"BM_StartOggStream", "BM_VorbisOpen", "Ogg stream start / ov_open"}});
}
