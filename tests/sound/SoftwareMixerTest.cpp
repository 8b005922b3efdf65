#include "sound/CSoundSoftware.h"
#include "tests/sound/EndlessStream.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/allocationCounting.h"

#include <algorithm>
#include <new>

using namespace wavrel;
using namespace wavrel_test;

namespace {

// Stereo frames from a function of the frame number.
template <class Sample>
std::vector<s16> stereoFrames(s32 count, Sample sample)
{
    std::vector<s16> frames;
    for (s32 i = 0; i < count; ++i) {
        frames.push_back(sample(i, 0));
        frames.push_back(sample(i, 1));
    }
    return frames;
}

std::vector<s16> constantFrames(s32 count, s16 left, s16 right)
{
    return stereoFrames(count, [=](s32, s32 channel) { return channel ? right : left; });
}

// Left i + 1, right -(i + 1): no frame is silent, and each one tells where it came from.
std::vector<s16> rampFrames(s32 count)
{
    return stereoFrames(count, [](s32 i, s32 channel) {
        return static_cast<s16>(channel ? -(i + 1) : i + 1);
    });
}

class SoftwareMixer : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        Engine = new TestSoftwareEngine();
    }
    void TearDown() override
    {
        Engine->drop();
        SoundTest::TearDown();
    }

    // A 16-bit stereo source at the mixer's rate.
    ISoundSource* addSource(const std::string& name, std::vector<s16> frames)
    {
        SPcmFormat format;
        format.ChannelCount = 2;
        format.FrameCount = static_cast<s32>(frames.size() / 2);
        format.SampleRate = 44100;
        format.SampleType = EST_SIGNED_16_BIT;
        return Engine->addPcmSource(frames.data(), static_cast<s32>(frames.size() * 2),
                                    name.c_str(), format, true);
    }

    CSoundSoftware* play(ISoundSource* source, bool loop = false)
    {
        return static_cast<CSoundSoftware*>(Engine->playSource(source, loop, false, true, false));
    }

    std::vector<s16> mix(s32 frames)
    {
        std::vector<s16> out(static_cast<size_t>(frames) * 2, 12345);
        Engine->mixFrames(out.data(), frames);
        return out;
    }

    TestSoftwareEngine* Engine = nullptr;
};

TEST_F(SoftwareMixer, PanLawTurnsOneSideDown)
{
    ISoundSource* source = addSource("flat", constantFrames(100, 10000, 10000));
    const struct
    {
        f32 Pan, Volume;
        s16 Left, Right;
    } cases[] = {
        {0.0f, 1.0f, 10000, 10000},  {0.05f, 1.0f, 10000, 5000}, {-0.05f, 1.0f, 5000, 10000},
        {0.1f, 1.0f, 10000, 0},      {0.5f, 1.0f, 10000, 0},     {-1.0f, 1.0f, 0, 10000},
        {0.05f, 0.5f, 5000, 2500},   {0.0f, 0.25f, 2500, 2500},  {0.02f, 1.0f, 10000, 8000},
    };
    for (const auto& c : cases) {
        CSoundSoftware* sound = play(source);
        sound->setPan(c.Pan);
        sound->setVolume(c.Volume);
        Engine->update();
        EXPECT_EQ(mix(100), constantFrames(100, c.Left, c.Right))
            << "pan " << c.Pan << ", volume " << c.Volume;
        sound->stop();
        sound->drop();
        Engine->update();
    }
}

TEST_F(SoftwareMixer, SumsClampInsteadOfWrapping)
{
    ISoundSource* loud = addSource("loud", constantFrames(50, 30000, -30000));
    play(loud)->drop();
    play(loud)->drop();
    EXPECT_EQ(mix(50), constantFrames(50, 32767, -32768));

    CSoundSoftware* boosted = play(loud);
    boosted->setVolume(2.0f);
    Engine->update();
    EXPECT_EQ(mix(50), constantFrames(50, 32767, -32768)) << "one sound above full scale";
    boosted->drop();
}

TEST_F(SoftwareMixer, LoopedSourceContinuesSeamlessly)
{
    // 300 frames: the loop ends several times inside one block of 2048 frames.
    CSoundSoftware* sound = play(addSource("ramp", rampFrames(300)), true);
    std::vector<s16> stream = mix(3000);
    for (s32 call = 0; call < 12; ++call) {
        const std::vector<s16> more = mix(256);
        stream.insert(stream.end(), more.begin(), more.end());
    }
    const std::vector<s16> ramp = rampFrames(300);
    for (size_t frame = 0; frame < stream.size() / 2; ++frame) {
        ASSERT_EQ(stream[frame * 2], ramp[(frame % 300) * 2]) << "frame " << frame;
        ASSERT_EQ(stream[frame * 2 + 1], ramp[(frame % 300) * 2 + 1]) << "frame " << frame;
    }
    EXPECT_FALSE(sound->isFinished());
    sound->drop();
}

TEST_F(SoftwareMixer, SoundEndsWithSilenceAndIsReportedFinished)
{
    CSoundSoftware* sound = play(addSource("short", constantFrames(100, 7, 8)));
    StopRecorder receiver;
    sound->setStopReceiver(&receiver, nullptr);
    std::vector<s16> expected = constantFrames(100, 7, 8);
    expected.resize(512, 0);
    EXPECT_EQ(mix(256), expected);
    EXPECT_TRUE(sound->isFinished());
    EXPECT_EQ(sound->getPlayPosition(), -1);
    EXPECT_EQ(mix(4), std::vector<s16>(8, 0)) << "nothing audible: silence";

    Engine->update();
    ASSERT_EQ(receiver.Calls.size(), 1u);
    EXPECT_EQ(receiver.Calls[0].Reason, ESEC_SOUND_FINISHED_PLAYING);
    EXPECT_FALSE(Engine->isSourcePlaying(sound->getSource()));
    sound->drop();
}

TEST_F(SoftwareMixer, SilentSoundsMoveOnAndPausedSoundsWait)
{
    const std::vector<s16> ramp = rampFrames(1000);
    CSoundSoftware* muted = play(addSource("muted", ramp));
    muted->setVolume(0.0f);
    Engine->update();
    EXPECT_EQ(mix(100), std::vector<s16>(200, 0));
    muted->setVolume(1.0f);
    Engine->update();
    EXPECT_EQ(mix(1), std::vector<s16>(ramp.begin() + 200, ramp.begin() + 202))
        << "rendered while muted, so the position moved on";

    muted->setPaused(true);
    EXPECT_EQ(mix(50), std::vector<s16>(100, 0));
    muted->setPaused(false);
    EXPECT_EQ(mix(1), std::vector<s16>(ramp.begin() + 202, ramp.begin() + 204))
        << "a paused sound is not rendered";
    muted->drop();
}

TEST_F(SoftwareMixer, PlayPositionAndSpeed)
{
    const std::vector<s16> ramp = rampFrames(44100);
    CSoundSoftware* sound = play(addSource("second", ramp));
    EXPECT_EQ(sound->getPlaybackSpeed(), 1.0f);
    mix(441);
    EXPECT_EQ(sound->getPlayPosition(), 10);

    EXPECT_TRUE(sound->setPlayPosition(500));
    EXPECT_EQ(sound->getPlayPosition(), 500);
    EXPECT_EQ(mix(1), std::vector<s16>(ramp.begin() + 44100, ramp.begin() + 44102));
    EXPECT_TRUE(sound->setPlayPosition(5000)) << "limited to the end of the source";
    EXPECT_EQ(sound->getPlayPosition(), 1000);

    const struct
    {
        f32 Asked, Stored;
    } speeds[] = {{10.0f, 5.0f}, {0.0f, 0.01f}, {-1.0f, 0.01f}, {2.0f, 2.0f}};
    for (const auto& s : speeds) {
        EXPECT_TRUE(sound->setPlaybackSpeed(s.Asked));
        EXPECT_EQ(sound->getPlaybackSpeed(), s.Stored) << s.Asked;
    }
    EXPECT_TRUE(sound->setPlayPosition(0));
    mix(441);
    EXPECT_EQ(sound->getPlayPosition(), 20) << "twice the speed, twice the source time";

    sound->stop();
    EXPECT_EQ(sound->getPlayPosition(), -1);
    EXPECT_FALSE(sound->setPlaybackSpeed(1.0f));
    EXPECT_FALSE(sound->setPlayPosition(0));
    sound->drop();
}

TEST_F(SoftwareMixer, LoopedPlayPositionCountsFromTheRestart)
{
    CSoundSoftware* sound = play(addSource("loop", rampFrames(441)), true);
    mix(441 + 220);
    EXPECT_EQ(sound->getPlayPosition(), 4);
    sound->drop();
}

TEST_F(SoftwareMixer, PlayPositionStopsAtItsLargestValueInsteadOfOverflowing)
{
    EndlessLoader* loader = new EndlessLoader();
    Engine->addStreamLoader(loader);
    loader->drop();
    const c8 anyBytes[] = "x";
    ISoundSource* source = Engine->addMemorySource(anyBytes, 1, "long.endless", true);
    CSoundSoftware* sound = play(source);
    ASSERT_NE(sound, nullptr);
    // 13.5 hours in, a few seconds at the highest speed before the counter's largest value.
    ASSERT_TRUE(sound->setPlayPosition(48690000));
    ASSERT_TRUE(sound->setPlaybackSpeed(5.0f));
    mix(44100 * 2);
    EXPECT_EQ(sound->getPlayPosition(), static_cast<s32>(0x7FFFFFFFLL * 1000 / 44100));
    sound->drop();
}

TEST_F(SoftwareMixer, MixingAllocatesNothing)
{
    ISoundSource* source = addSource("voice", rampFrames(5000));
    for (s32 i = 0; i < 16; ++i) {
        CSoundSoftware* sound = play(source, true);
        sound->setPan(i % 2 ? 0.03f : -0.03f);
        sound->drop();
    }
    Engine->update();
    std::vector<s16> out(CSoundEngineSoftware::MIX_BLOCK_FRAMES * 2 * 3);
    // Called through volatile pointers, so no optimiser can drop the probe's allocation.
    void* (*volatile allocate)(std::size_t) = static_cast<void* (*)(std::size_t)>(&::operator new);
    void (*volatile release)(void*) noexcept = static_cast<void (*)(void*) noexcept>(&::operator delete);
    tarn::test::Allocations = 0;
    tarn::test::CountAllocations = true;
    release(allocate(1));
    const int probe = tarn::test::Allocations.exchange(0);
    for (s32 i = 0; i < 10; ++i)
        Engine->mixFrames(out.data(), static_cast<s32>(out.size() / 2));
    tarn::test::CountAllocations = false;
    EXPECT_EQ(probe, 1) << "the counter sees allocations";
    EXPECT_EQ(tarn::test::Allocations, 0);
}

} // namespace
