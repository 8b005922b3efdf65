// Shared helpers of the sound library tests: a logger that records, a driver whose sounds
// the tests control, and a scratch folder.
#ifndef TARN_TESTS_SOUND_SOUND_TEST_SUPPORT_H
#define TARN_TESTS_SOUND_SOUND_TEST_SUPPORT_H

#include "sound/CFileAccess.h"
#include "sound/CSound.h"
#include "sound/CSoundEngine.h"
#include "sound/CSoundEngineSoftware.h"
#include "sound/wavrelLog.h"
#include "tests/sound/ToneStream.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/exitSweptFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace wavrel_test {

using namespace wavrel;

struct LogLine
{
    std::string Text;
    s32 Level;
};

// Records every line; the update thread may log while the test reads.
class RecordingLogger : public wavrel::ILogger
{
public:
    s32 getLogLevel() const override { return 0; }
    void setLogLevel(s32) override {}
    void log(const c8* text, const c8* detail, s32 level, bool newline) override
    {
        log((std::string(text) + (detail ? std::string(": ") + detail : "")).c_str(), level,
            newline);
    }
    void log(const c8* text, s32 level, bool) override
    {
        std::lock_guard<std::mutex> guard(Mutex);
        Lines.push_back({text, level});
    }

    std::vector<LogLine> lines()
    {
        std::lock_guard<std::mutex> guard(Mutex);
        return Lines;
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> result;
        for (const LogLine& line : lines())
            result.push_back(line.Text);
        return result;
    }
    bool contains(const std::string& text)
    {
        for (const LogLine& line : lines())
            if (line.Text == text)
                return true;
        return false;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(Mutex);
        Lines.clear();
    }

private:
    std::mutex Mutex;
    std::vector<LogLine> Lines;
};

// Publishes a recording logger for the test's engines.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log = new RecordingLogger();
        setProcessLogger(Log);
    }
    void TearDown() override
    {
        setProcessLogger(nullptr);
        Log->drop();
    }

    RecordingLogger* Log = nullptr;
};

// What a sound's last tick received.
struct TickRecord
{
    f32 MasterVolume = -1.0f;
    vector3df Position, LookDirection, UpVector;
    bool LinearRolloff = false;
    f32 RolloffFactor = -1.0f;
};

// A sound that plays until the test ends it (or it is stopped).
class TestSound : public CSound
{
public:
    TestSound(ISoundSource* source, bool loop, f32 minDistance, f32 maxDistance)
        : CSound(source, loop, minDistance, maxDistance)
    {
    }

    void updateTick(f32 masterVolume, const vector3df& position, const vector3df& look,
                    const vector3df& up, bool linear, f32 rolloff) override
    {
        ++Ticks;
        LastTick = {masterVolume, position, look, up, linear, rolloff};
    }
    void driverPlay() override { ++Plays; }
    void driverStop() override { Ended = true; }
    bool hasDriverStopped() override { return Ended; }

    // Lets the sound end by itself, as at the end of its data.
    void finish() { Ended = true; }

    std::atomic<s32> Ticks{0};
    s32 Plays = 0;
    TickRecord LastTick;
    std::atomic<bool> Ended{false};
};

// A fresh file access object for an engine, which takes over its only reference.
struct FileAccessHolder
{
    FileAccessHolder() : Access(new CFileAccess()) {}
    ~FileAccessHolder() { Access->drop(); }
    operator IFileAccess*() const { return Access; }
    IFileAccess* Access;
};

// A driver that creates TestSounds and counts its updates.
class TestSoundEngine : public CSoundEngine
{
public:
    explicit TestSoundEngine(u32 options) : CSoundEngine(FileAccessHolder(), options)
    {
        ToneLoader* loader = new ToneLoader();
        addStreamLoader(loader);
        loader->drop();
    }

    const c8* getDriverName() override { return "Test"; }
    ISound* createBufferedSound(CSampleData*, ISoundSource* source, bool loop, bool, f32 minD,
                                f32 maxD, bool) override
    {
        return new TestSound(source, loop, minD, maxD);
    }
    ISound* createStreamedSound(IPcmStream*, ISoundSource* source, bool loop, bool, f32 minD,
                                f32 maxD, bool) override
    {
        return new TestSound(source, loop, minD, maxD);
    }
    void updateDriver() override
    {
        ++Updates;
        CSoundEngine::updateDriver();
    }

    std::atomic<s32> Updates{0};
};

// The software mixer without a device: the tests call mixFrames themselves.
class TestSoftwareEngine : public CSoundEngineSoftware
{
public:
    TestSoftwareEngine() : CSoundEngineSoftware(FileAccessHolder(), 0) {}

    const c8* getDriverName() override { return "Software"; }
    s32 getOutputSampleRate() override { return 44100; }
};

// Receives stop notices.
class StopRecorder : public ISoundStopReceiver
{
public:
    void onSoundStopped(ISound* sound, s32 reason, void* userValue) override
    {
        Calls.push_back({sound, reason, userValue});
    }
    struct Call
    {
        ISound* Sound;
        s32 Reason;
        void* UserValue;
    };
    std::vector<Call> Calls;
};

// A scratch folder, removed again with its contents (also when the process exits while it
// stands); the working folder is restored.
class ScratchFolder
{
public:
    ScratchFolder()
        : Previous(std::filesystem::current_path()),
          Path(std::filesystem::temp_directory_path()
               / ("wavrel_test_" + std::to_string(std::random_device()())))
    {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
        exitSweptFolders::keep(Path);
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(Previous);
        exitSweptFolders::remove(Path);
    }

    void writeFile(const std::string& relativeName, const std::string& bytes) const
    {
        const std::filesystem::path file = Path / relativeName;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::filesystem::path Previous;
    std::filesystem::path Path;
};

// A tone of frames 16-bit samples.
inline std::string toneBytes(s32 frames)
{
    return std::string(static_cast<size_t>(frames) * 2, '\x01');
}

} // namespace wavrel_test

#endif // TARN_TESTS_SOUND_SOUND_TEST_SUPPORT_H
