// Starting a ten-minute Ogg Vorbis file (stereo, 44100 Hz, encoded in the set-up from a tone
// under noise so that it is as large as music) as the sound library starts it: the file opened,
// its headers reckoned, and the Vorbis library's open. Beside it, the Vorbis library's own open
// of the same file; the program prints the ratio. Then the same for files of 1 and 4 MB of page
// markers ("OggS" repeated), which the sound library refuses and the Vorbis library's open
// gives up on after 64 KB; and for chained files of 400 links (mono at 44100 Hz and stereo at
// 22050 Hz in turn, 2 MB) and of 3000 links of one format (16 MB), of which the sound library
// opens the leading links of the first one's format, at most 32, where the Vorbis library's
// open reads every link.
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

// A file of the bytes in the temporary folder, removed at exit.
class CTemporaryFile
{
public:
    CTemporaryFile(const std::string& name, const std::string& bytes)
    {
        const char* folder = std::getenv("TMPDIR");
        Path = std::string(folder && *folder ? folder : "/tmp") + "/oggStartBench-" + std::to_string(getpid()) + "-"
            + name;
        std::ofstream(Path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~CTemporaryFile() { std::remove(Path.c_str()); }

    std::string Path;
};

std::string encodeTenMinutes()
{
    std::minstd_rand noise(7);
    std::uniform_real_distribution<float> spread(-0.2f, 0.2f);
    const std::string bytes = wavrel_test::encodeOgg(2, RATE, RATE * 60 * MINUTES, [&](s32 frame, s32 channel) {
        return 0.4f * std::sin(0.06f * static_cast<float>(frame) * static_cast<float>(channel + 1)) + spread(noise);
    });
    std::printf("a ten-minute file of %.1f MB\n", static_cast<double>(bytes.size()) / (1 << 20));
    return bytes;
}

const std::string& tenMinuteFile()
{
    static const CTemporaryFile file("ten-minutes.ogg", encodeTenMinutes());
    return file.Path;
}

std::string pageMarkers(s32 megabytes)
{
    std::string markers;
    for (s32 i = 0; i < megabytes << 18; ++i)
        markers += "OggS";
    return markers;
}

// The file of page markers of the benchmark's argument in MB (1 or 4).
const std::string& pageMarkerFile(benchmark::State& state)
{
    static const CTemporaryFile oneMB("markers-1.ogg", pageMarkers(1));
    static const CTemporaryFile fourMB("markers-4.ogg", pageMarkers(4));
    return state.range(0) == 1 ? oneMB.Path : fourMB.Path;
}

// A chain of links of 4000 frames each, alternating in format or not.
std::string chain(s32 links, bool alternating)
{
    const std::string bytes = wavrel_test::chainedOgg(links, 4000, 4000, [alternating](s32 link) {
        return alternating && link % 2 == 1;
    });
    std::printf("a chain of %d links of %.1f MB\n", links, static_cast<double>(bytes.size()) / (1 << 20));
    return bytes;
}

// The chain of the benchmark's argument in links (400 alternating, or 3000 of one format).
const std::string& chainFile(benchmark::State& state)
{
    static const CTemporaryFile alternating("chain-400.ogg", chain(400, true));
    static const CTemporaryFile oneFormat("chain-3000.ogg", chain(3000, false));
    return state.range(0) == 400 ? alternating.Path : oneFormat.Path;
}

// What the sound library's start takes for the file; false where the file does not open.
bool startOggStream(const std::string& path)
{
    CStdioFileReader* reader = new CStdioFileReader(path.c_str());
    COggStream* stream = new COggStream(reader);
    reader->drop();
    const bool open = stream->isOpen();
    stream->drop();
    return open;
}

// The Vorbis library's own open; false where the file does not open.
bool vorbisOpen(const std::string& path)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    benchmark::DoNotOptimize(ov_pcm_total(&file, -1));
    ov_clear(&file);
    return true;
}

// Times the open of the file, which is to open or not.
void timeOpens(benchmark::State& state, bool (*open)(const std::string&), const std::string& path, bool opens)
{
    for (auto _ : state)
        if (open(path) != opens)
            state.SkipWithError(opens ? "the file did not open" : "the file opened");
}

void BM_StartOggStream(benchmark::State& state)
{
    timeOpens(state, startOggStream, tenMinuteFile(), true);
}
BENCHMARK(BM_StartOggStream)->MeasureProcessCPUTime();

void BM_VorbisOpen(benchmark::State& state)
{
    timeOpens(state, vorbisOpen, tenMinuteFile(), true);
}
BENCHMARK(BM_VorbisOpen)->MeasureProcessCPUTime();

void BM_StartPageMarkers(benchmark::State& state)
{
    timeOpens(state, startOggStream, pageMarkerFile(state), false);
}
BENCHMARK(BM_StartPageMarkers)->Arg(1)->Arg(4)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_VorbisOpenPageMarkers(benchmark::State& state)
{
    timeOpens(state, vorbisOpen, pageMarkerFile(state), false);
}
BENCHMARK(BM_VorbisOpenPageMarkers)->Arg(1)->Arg(4)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_StartChain(benchmark::State& state)
{
    timeOpens(state, startOggStream, chainFile(state), true);
}
BENCHMARK(BM_StartChain)->Arg(400)->Arg(3000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_VorbisOpenChain(benchmark::State& state)
{
    timeOpens(state, vorbisOpen, chainFile(state), true);
}
BENCHMARK(BM_VorbisOpenChain)->Arg(400)->Arg(3000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    tenMinuteFile();
    return tarn::bench::runWithRatios(argc, argv,
                                      {{"BM_StartOggStream", "BM_VorbisOpen", "Ogg stream start / ov_open"},
                                       {"BM_StartPageMarkers/1", "BM_VorbisOpenPageMarkers/1",
                                        "1 MB of page markers: Ogg stream start / ov_open"},
                                       {"BM_StartPageMarkers/4", "BM_VorbisOpenPageMarkers/4",
                                        "4 MB of page markers: Ogg stream start / ov_open"},
                                       {"BM_StartChain/400", "BM_VorbisOpenChain/400",
                                        "400 chained links in two formats: Ogg stream start / ov_open"},
                                       {"BM_StartChain/3000", "BM_VorbisOpenChain/3000",
                                        "3000 chained links of one format: Ogg stream start / ov_open"}});
}
