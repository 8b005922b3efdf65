#include "sound/CSoundEngineWinMM.h"
#include "sound/wavrel.h"
#include "sound/wavrelWaveOut.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <chrono>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <iterator>
#include <thread>

using namespace wavrel;
using namespace wavrel_test;

namespace {

waveout::SWaveOutDevice* deviceOf(ISoundEngine* engine)
{
    return static_cast<waveout::SWaveOutDevice*>(engine->getDriverObjects()->WaveOut);
}

ISoundEngine* createWaveOutEngine()
{
    return createSoundDriverEngine(EOD_WIN_MM, 0, nullptr, nullptr);
}

// The tests that listen to what was played capture it with SDL's disk driver, which
// Windows has not.
#ifndef _WIN32
// Plays through SDL's disk audio driver into a file of the scratch folder. SDL reads both
// settings when the device opens.
class DiskCapture
{
public:
    DiskCapture()
        : File((Folder.Path / "captured.raw").string()), Driver("SDL_AUDIODRIVER", "disk"),
          Output("SDL_DISKAUDIOFILE", File)
    {
    }

    // The captured stream as 16-bit stereo samples; complete once the device is closed.
    std::vector<s16> samples() const
    {
        std::ifstream in(File, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::vector<s16> result(bytes.size() / 2);
        std::memcpy(result.data(), bytes.data(), result.size() * 2);
        return result;
    }

private:
    ScratchFolder Folder;
    std::string File;
    ScopedEnvironment Driver;
    ScopedEnvironment Output;
};

// What the device has played; the engine lock keeps an update thread off the device
// meanwhile.
u64 playedBytes(ISoundEngine* engine)
{
    SMutexGuard guard(static_cast<CSoundEngine*>(engine)->getMutex());
    return waveout::getPlayedBytes(deviceOf(engine));
}

// Runs the engine (update does nothing when it has its own thread) until everything wanted
// is mixed, then until the device has played the whole ring of buffers written up to then.
// Real time passes; the waits are generous so that a loaded machine only takes longer.
bool playThrough(ISoundEngine* engine, const std::function<bool()>& allMixed)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto runUntil = [&](const std::function<bool()>& condition) {
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            engine->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    };
    if (!runUntil(allMixed))
        return false;
    const u64 ringBytes = CSoundEngineWinMM::BUFFER_COUNT * CSoundEngineWinMM::BUFFER_BYTES;
    const u64 target = playedBytes(engine) + ringBytes;
    return runUntil([&] { return playedBytes(engine) >= target; });
}

std::vector<s16> stereoWavSamples(s32 frames, s16 left, s16 right)
{
    std::vector<s16> samples;
    for (s32 i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    return samples;
}

ISoundSource* addWav(ISoundEngine* engine, const char* name, s32 frames, s16 left, s16 right)
{
    const std::string file = wavFile(2, 44100, 16, sampleBytes(stereoWavSamples(frames, left, right)));
    return engine->addMemorySource(file.data(), static_cast<s32>(file.size()), name, true);
}

// How many frames of the stream are (left, right), and how many others are not silent.
struct FrameCensus
{
    s32 Matching = 0;
    s32 Other = 0;
};

FrameCensus countFrames(const std::vector<s16>& stream, s16 left, s16 right)
{
    FrameCensus census;
    for (size_t i = 0; i + 1 < stream.size(); i += 2) {
        if (stream[i] == left && stream[i + 1] == right)
            ++census.Matching;
        else if (stream[i] != 0 || stream[i + 1] != 0)
            ++census.Other;
    }
    return census;
}

// The stream holds that many (left, right) frames and silence besides.
void expectHeardAlone(const std::vector<s16>& stream, s16 left, s16 right, s32 frames)
{
    const FrameCensus census = countFrames(stream, left, right);
    EXPECT_EQ(census.Matching, frames);
    EXPECT_EQ(census.Other, 0);
}
#endif

} // namespace

using WaveOutDriver = SoundTest;

#ifndef _WIN32
TEST_F(WaveOutDriver, PannedWavIsHeardWithOneSideHalved)
{
    DiskCapture capture;
    ISoundEngine* engine = createWaveOutEngine();
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->isDriverInitialised());
    ISound* sound = engine->playSource(addWav(engine, "flat.wav", 2000, 12000, 12000), false,
                                       false, true, false);
    ASSERT_NE(sound, nullptr);
    sound->setPan(0.05f);
    ASSERT_TRUE(playThrough(engine, [&] { return sound->isFinished(); }));
    sound->drop();
    engine->drop();

    expectHeardAlone(capture.samples(), 12000, 6000, 2000);
}

TEST_F(WaveOutDriver, TwoFullScaleSoundsAreClamped)
{
    DiskCapture capture;
    ISoundEngine* engine = createWaveOutEngine();
    ASSERT_NE(engine, nullptr);
    ISoundSource* loud = addWav(engine, "loud.wav", 1500, 32767, -32768);
    engine->playSource(loud, false, false, false, false);
    engine->playSource(loud, false, false, false, false);
    ASSERT_TRUE(playThrough(engine, [&] { return !engine->isSourcePlaying(loud); }));
    engine->drop();

    expectHeardAlone(capture.samples(), 32767, -32768, 1500);
}

TEST_F(WaveOutDriver, LoopedSourcePlaysOnSeamlessly)
{
    DiskCapture capture;
    ISoundEngine* engine = createWaveOutEngine();
    ASSERT_NE(engine, nullptr);
    // A ramp of 700 frames, none of them silent, so that the device's own silence (before
    // the first update, or when an update came late) can be told apart.
    std::vector<s16> ramp;
    for (s32 i = 0; i < 700; ++i) {
        ramp.push_back(static_cast<s16>(i + 1));
        ramp.push_back(static_cast<s16>(-(i + 1)));
    }
    const std::string file = wavFile(2, 44100, 16, sampleBytes(ramp));
    ISoundSource* source =
        engine->addMemorySource(file.data(), static_cast<s32>(file.size()), "ramp.wav", true);
    engine->playSource(source, true, false, false, false);
    ASSERT_TRUE(playThrough(
        engine, [&] { return playedBytes(engine) >= 20000 * 4; }));
    engine->drop();

    std::vector<s16> heard;
    const std::vector<s16> stream = capture.samples();
    for (size_t i = 0; i + 1 < stream.size(); i += 2) {
        if (stream[i] != 0 || stream[i + 1] != 0) {
            heard.push_back(stream[i]);
            heard.push_back(stream[i + 1]);
        }
    }
    // Late updates only cut silence in; at the very least the loop came round twice.
    ASSERT_GE(heard.size() / 2, 1400u);
    for (size_t frame = 0; frame < heard.size() / 2; ++frame) {
        ASSERT_EQ(heard[frame * 2], ramp[(frame % 700) * 2]) << "frame " << frame;
        ASSERT_EQ(heard[frame * 2 + 1], ramp[(frame % 700) * 2 + 1]) << "frame " << frame;
    }
}

TEST_F(WaveOutDriver, AutomaticChoiceReachesWaveOutAndPlays)
{
    DiskCapture capture;
    ISoundEngine* engine = createSoundEngine(EOD_AUTO_DETECT, 0, nullptr, WAVREL_SDK_VERSION);
    ASSERT_NE(engine, nullptr);
    EXPECT_STREQ(engine->getDriverName(), "winMM");
    EXPECT_EQ(Log->texts(),
              (std::vector<std::string>{"Could not create DirectSound8 object",
                                        "Could not create DirectSound object",
                                        "Wavrel 3D Sound Engine version 1.1.3",
                                        "Using winMM driver"}));
    ISound* sound = engine->playSource(addWav(engine, "auto.wav", 1000, 321, -123), false,
                                       false, true, false);
    ASSERT_TRUE(playThrough(engine, [&] { return sound->isFinished(); }));
    sound->drop();
    engine->drop();
    expectHeardAlone(capture.samples(), 321, -123, 1000);
}

TEST_F(WaveOutDriver, UpdateThreadKeepsTheDeviceFed)
{
    DiskCapture capture;
    ISoundEngine* engine = createSoundDriverEngine(EOD_WIN_MM, MULTI_THREADED, nullptr, nullptr);
    ASSERT_NE(engine, nullptr);
    ISound* sound = engine->playSource(addWav(engine, "thread.wav", 3000, 77, 88), false, false,
                                       true, false);
    ASSERT_TRUE(playThrough(engine, [&] { return sound->isFinished(); }));
    sound->drop();
    engine->drop();
    expectHeardAlone(capture.samples(), 77, 88, 3000);
}

TEST_F(WaveOutDriver, MissingDeviceLeavesNoEngine)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(createSoundEngine(EOD_WIN_MM, 0, nullptr, WAVREL_SDK_VERSION), nullptr);
    EXPECT_EQ(Log->texts(),
              (std::vector<std::string>{
                  "Wavrel 3D Sound Engine version 1.1.3",
                  "Could not start up winMM device: No device driver is present."}));
}

// ALSA looking for a sound card that is not there would write a line for every step that
// fails; the standard error stays empty. (With a card or a sound server the device opens.)
TEST(WaveOutDevice, OpeningThroughAlsaWritesNothingToTheStandardError)
{
    ScopedEnvironment driver("SDL_AUDIODRIVER", "alsa");
    waveout::SWaveOutDevice* device = nullptr;
    testing::internal::CaptureStderr();
    if (waveout::openDevice(&device, {1, 2, 44100, 176400, 4, 16, 18}) == waveout::EWR_OK)
        waveout::closeDevice(device);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

int HostAlsaErrors = 0;

void countHostAlsaError(const char*, int, const char*, int, const char*, ...)
{
    ++HostAlsaErrors;
}

// A host program's own handler of ALSA's errors stays in place once the device has opened
// and closed, and hears the errors of the host's own ALSA calls. (Under ctest, which runs
// each test in a process of its own, the device opens here for the first time.)
TEST(WaveOutDevice, AHostProgramsAlsaErrorHandlerStaysInPlace)
{
    typedef void (*ErrorHandler)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, alsa);
    const auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    const auto openPcm = reinterpret_cast<int (*)(void**, const char*, int, int)>(dlsym(alsa, "snd_pcm_open"));
    ASSERT_TRUE(setHandler && openPcm);
    setHandler(countHostAlsaError);
    {
        ScopedEnvironment driver("SDL_AUDIODRIVER", "alsa");
        waveout::SWaveOutDevice* device = nullptr;
        if (waveout::openDevice(&device, {1, 2, 44100, 176400, 4, 16, 18}) == waveout::EWR_OK)
            waveout::closeDevice(device);
    }
    HostAlsaErrors = 0;
    void* pcm = nullptr;
    EXPECT_NE(0, openPcm(&pcm, "no_such_pcm_of_this_test", 0, 0));
    EXPECT_GT(HostAlsaErrors, 0);
    setHandler(nullptr);
    dlclose(alsa);
}
#endif

TEST_F(WaveOutDriver, FirstUpdateFillsTheWholeRing)
{
    ISoundEngine* engine = createWaveOutEngine();
    ASSERT_NE(engine, nullptr);
    auto* driver = static_cast<CSoundEngineWinMM*>(engine);
    waveout::SWaveOutDevice* device = deviceOf(engine);
    const u64 ringBytes = CSoundEngineWinMM::BUFFER_COUNT * CSoundEngineWinMM::BUFFER_BYTES;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The device reports a buffer played before it marks it done, so wait for both.
    const auto waitForTheRing = [&] {
        while (driver->countFinishedBuffers() < CSoundEngineWinMM::BUFFER_COUNT
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    engine->update();
    waitForTheRing();
    EXPECT_EQ(waveout::getPlayedBytes(device), ringBytes)
        << "all 32 buffers, and nothing more until the next update";

    // The next update finds them done and writes them again.
    engine->update();
    waitForTheRing();
    EXPECT_EQ(waveout::getPlayedBytes(device), 2 * ringBytes);
    engine->drop();
}

TEST_F(WaveOutDriver, ToneIsMixedUntilItEnds)
{
    ISoundEngine* engine = createWaveOutEngine();
    ASSERT_NE(engine, nullptr);
    const std::vector<s16> tone(4410 * 2, 1000);
    const std::string file = wavFile(2, 44100, 16, sampleBytes(tone));
    ISound* sound = engine->playSource(
        engine->addMemorySource(file.data(), static_cast<s32>(file.size()), "tone.wav", true),
        false, false, true, false);
    ASSERT_NE(sound, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!sound->isFinished() && std::chrono::steady_clock::now() < deadline) {
        engine->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(sound->isFinished());
    sound->drop();
    engine->drop();
}

TEST(WaveOutDevice, BuffersArePreparedWrittenPlayedAndReset)
{
    waveout::SWaveFormat format{1, 2, 44100, 176400, 4, 16, 18};
    waveout::SWaveOutDevice* device = nullptr;
    waveout::SWaveFormat odd = format;
    odd.FormatTag = 0x1234;
    EXPECT_EQ(waveout::openDevice(&device, odd), waveout::EWR_BAD_FORMAT);
    ASSERT_EQ(waveout::openDevice(&device, format), waveout::EWR_OK);

    // A second of sound in each buffer: however late this thread runs, the device cannot
    // have played both before the close below is refused.
    constexpr u32 BUFFER_BYTES = 44100 * 4;
    std::vector<s16> data(BUFFER_BYTES, 0);
    waveout::SWaveHeader first{};
    first.Data = reinterpret_cast<c8*>(data.data());
    first.BufferLength = BUFFER_BYTES;
    waveout::SWaveHeader second = first;
    second.Data = reinterpret_cast<c8*>(data.data() + BUFFER_BYTES / 2);
    EXPECT_EQ(waveout::write(device, &first), waveout::EWR_UNPREPARED);
    for (waveout::SWaveHeader* header : {&first, &second}) {
        ASSERT_EQ(waveout::prepareHeader(device, header), waveout::EWR_OK);
        ASSERT_EQ(waveout::write(device, header), waveout::EWR_OK);
    }
    EXPECT_EQ(waveout::unprepareHeader(device, &first), waveout::EWR_STILL_PLAYING);
#ifndef _WIN32
    // Windows refuses as well; wine closes the device.
    EXPECT_EQ(waveout::closeDevice(device), waveout::EWR_STILL_PLAYING);
#endif

    // The device plays in real time; the first buffer is done before the second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!waveout::isHeaderDone(device, &first) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(first.Flags & waveout::EWH_DONE);
    EXPECT_GE(waveout::getPlayedBytes(device), BUFFER_BYTES);

    EXPECT_EQ(waveout::reset(device), waveout::EWR_OK);
    EXPECT_TRUE(waveout::isHeaderDone(device, &second));
    for (waveout::SWaveHeader* header : {&first, &second})
        EXPECT_EQ(waveout::unprepareHeader(device, header), waveout::EWR_OK);
    EXPECT_EQ(waveout::closeDevice(device), waveout::EWR_OK);
}
