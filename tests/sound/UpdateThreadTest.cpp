#include "sound/wavrel.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"

#include <chrono>
#include <thread>

using namespace wavrel;
using namespace wavrel_test;

namespace {

// Generous: a loaded machine (or a sanitizer) only makes the wait longer.
bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Counts stop notices, which arrive on the update thread.
class CountingReceiver : public ISoundStopReceiver
{
public:
    void onSoundStopped(ISound*, s32, void*) override { ++Calls; }
    std::atomic<int> Calls{0};
};

// The software mixer on its own update thread, without a device: every update mixes one
// block, so short sounds end, and let go of their samples, on the update thread.
class ThreadedSoftwareEngine : public CSoundEngineSoftware
{
public:
    ThreadedSoftwareEngine() : CSoundEngineSoftware(FileAccessHolder(), MULTI_THREADED) {}

    const c8* getDriverName() override { return "Threaded"; }
    s32 getOutputSampleRate() override { return 44100; }
    void updateDriver() override
    {
        SMutexGuard guard(getMutex());
        updateSounds();
        s16 block[256 * 2];
        mixFrames(block, 256);
        tellFinishedSounds();
        ++Updates;
    }

    std::atomic<s32> Updates{0};
};

} // namespace

using UpdateThread = SoundTest;

TEST_F(UpdateThread, RunsOnlyWithTheOptionAndOnlyOnceStarted)
{
    TestSoundEngine* single = new TestSoundEngine(0);
    single->startUpdateThread();
    TestSoundEngine* multi = new TestSoundEngine(MULTI_THREADED);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(multi->Updates, 0) << "constructing does not start the thread";

    multi->startUpdateThread();
    EXPECT_TRUE(waitFor([&] { return multi->Updates >= 3; }));
    EXPECT_EQ(single->Updates, 0);
    multi->update();
    single->update();
    EXPECT_EQ(single->Updates, 1) << "update works only without the thread";
    multi->drop();
    single->drop();
}

TEST_F(UpdateThread, TicksAndEndsSoundsWhileTheProgramPlays)
{
    TestSoundEngine* engine = new TestSoundEngine(MULTI_THREADED);
    engine->startUpdateThread();
    const std::string tone = toneBytes(100);
    ISoundSource* source =
        engine->addMemorySource(tone.data(), static_cast<s32>(tone.size()), "t.tone", true);
    CountingReceiver receiver;

    for (int i = 0; i < 40; ++i) {
        TestSound* sound =
            static_cast<TestSound*>(engine->playSource(source, i % 2 == 0, false, true, false));
        ASSERT_NE(sound, nullptr);
        sound->setStopReceiver(&receiver, nullptr);
        engine->setListener(vector3df(static_cast<f32>(i), 0.0f, 0.0f), vector3df(0, 0, 1),
                            vector3df(), vector3df(0, 1, 0));
        sound->setVolume(0.5f);
        sound->finish();
        sound->drop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(waitFor([&] { return receiver.Calls == 40; }));
    EXPECT_FALSE(engine->isSourcePlaying(source));
    engine->drop();
}

TEST_F(UpdateThread, EnginesComeAndGoCleanlyWhileTheThreadRuns)
{
    for (int i = 0; i < 20; ++i) {
        ISoundEngine* engine =
            createSoundEngine(EOD_NULL, MULTI_THREADED, nullptr, WAVREL_SDK_VERSION);
        ASSERT_NE(engine, nullptr);
        engine->findSource("a.tone", true);
        if (i % 2 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        engine->drop();

        TestSoundEngine* driver = new TestSoundEngine(MULTI_THREADED);
        driver->startUpdateThread();
        const std::string tone = toneBytes(4);
        ISoundSource* source = driver->addMemorySource(tone.data(), 8, "x.tone", true);
        driver->playSource(source, true, false, false, false);
        driver->drop(); // while its thread may be inside an update
    }
}

// The program discards decoded samples and removes sources while the update thread ends
// sounds that share those samples; run under the thread sanitizer to see the races.
TEST_F(UpdateThread, SourcesChangeWhileTheThreadEndsTheirSounds)
{
    ThreadedSoftwareEngine* engine = new ThreadedSoftwareEngine();
    engine->startUpdateThread();
    const std::string file = wavFile(1, 44100, 16, std::string(200, '\x10'));
    for (int i = 0; i < 30; ++i) {
        const std::string name = "short" + std::to_string(i) + ".wav";
        ISoundSource* source = engine->addMemorySource(
            file.data(), static_cast<s32>(file.size()), name.c_str(), true);
        ASSERT_NE(source, nullptr);
        engine->playSource(source, false, false, false, false);
        engine->playSource(source, false, false, false, false);
        // Sometimes the update thread ends both sounds before the samples are discarded,
        // sometimes while, sometimes after; the outcome is the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 * 30));
        source->discardSampleData();
        engine->playSource(source, false, false, false, false);
        if (i % 10 == 9)
            engine->removeAllSources();
    }
    EXPECT_TRUE(waitFor([&] { return !engine->isFilePlaying("short29.wav"); }));
    engine->drop();
}
