#include "sound/CSoundSoftware.h"
#include "tests/sound/SoundTestSupport.h"

using namespace wavrel;
using namespace wavrel_test;

namespace {

class Software3D : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        Engine = new TestSoftwareEngine();
        const std::vector<s16> frames(2000, 10000);
        SPcmFormat format;
        format.ChannelCount = 2;
        format.FrameCount = 1000;
        format.SampleRate = 44100;
        format.SampleType = EST_SIGNED_16_BIT;
        Source = Engine->addPcmSource(const_cast<s16*>(frames.data()), 4000, "flat", format,
                                      true);
        lookFrom(vector3df(), vector3df(1.0f, 0.0f, 0.0f), vector3df(0.0f, 1.0f, 0.0f));
    }
    void TearDown() override
    {
        Engine->drop();
        SoundTest::TearDown();
    }

    void lookFrom(const vector3df& position, const vector3df& look, const vector3df& up)
    {
        Engine->setListener(position, look, vector3df(), up);
    }

    // A looped 3D sound at the position, paused so that it stays put.
    CSoundSoftware* playAt(const vector3df& position)
    {
        return static_cast<CSoundSoftware*>(
            Engine->playSourceAt(Source, position, true, true, true, false));
    }

    TestSoftwareEngine* Engine = nullptr;
    ISoundSource* Source = nullptr;
};

TEST_F(Software3D, VolumeFallsWithDistance)
{
    const struct
    {
        f32 Min, Max;
        bool Linear;
        f32 Distance, Master, Volume, Expected;
    } cases[] = {
        // Inverse law, minimum 1 and maximum 100.
        {1, 100, false, 0.5f, 1, 0.5f, 0.5f},
        {1, 100, false, 0.5f, 1, 2.0f, 2.0f}, // within the minimum nothing is capped
        {1, 100, false, 1.5f, 1, 1.0f, 1.0f}, // f = 2, capped
        {1, 100, false, 1.5f, 1, 0.25f, 0.5f},
        {1, 100, false, 3.0f, 1, 1.0f, 0.5f},
        {1, 100, false, 3.0f, 0.5f, 1.0f, 0.25f},
        {1, 100, false, 200.0f, 1, 1.0f, 1.0f / 99.0f},
        {2, 10, false, 2.0f, 1, 0.7f, 0.7f}, // at the minimum itself f = 1
        // Linear, minimum 0 and maximum 10.
        {0, 10, true, 5.0f, 1, 1.0f, 0.5f},
        {0, 10, true, 10.0f, 1, 1.0f, 0.0f},
        {0, 10, true, 20.0f, 1, 1.0f, 0.0f},
        // No range between minimum and maximum: factor 1 with master and own volume.
        {5, 5, false, 7.0f, 0, 1.0f, 0.0f},
        {5, 5, true, 50.0f, 1, 0.5f, 0.5f},
        {5, 3, false, 7.0f, 0.8f, 0.5f, 0.4f},
    };
    for (const auto& c : cases) {
        Engine->setMasterVolume(c.Master);
        CSoundSoftware* sound = playAt(vector3df(0.0f, c.Distance, 0.0f));
        sound->setMinDistance(c.Min);
        sound->setMaxDistance(c.Max);
        sound->setVolume(c.Volume);
        sound->updateTick(c.Master, vector3df(), vector3df(1.0f, 0.0f, 0.0f),
                          vector3df(0.0f, 1.0f, 0.0f), c.Linear, 1.0f);
        EXPECT_NEAR(sound->getAppliedVolume(), c.Expected, 1e-6f)
            << "min " << c.Min << " max " << c.Max << (c.Linear ? " linear" : " inverse")
            << " at " << c.Distance;
        sound->drop();
    }
}

TEST_F(Software3D, PanFollowsTheListenerAzimuth)
{
    const vector3df yUp(0.0f, 1.0f, 0.0f), ahead(1.0f, 0.0f, 0.0f);
    const struct
    {
        vector3df Listener, Look, Up, Sound;
        f32 Expected;
    } cases[] = {
        {{}, ahead, yUp, {0, 0, 5}, 0.5f},
        {{}, ahead, yUp, {0, 0, -5}, -0.5f},
        {{}, ahead, yUp, {-5, 0, 0}, -1.0f},
        {{}, ahead, yUp, {5, 0, 0}, 0.0f},
        {{}, ahead, yUp, {5, 3, 5}, 0.25f}, // height plays no part
        {{10, 0, 0}, ahead, yUp, {10, 0, 5}, 0.5f},
        {{}, {0, 0, 1}, yUp, {-5, 0, 0}, 0.5f},
        {{}, ahead, {0, 2, 0}, {0, 0, 5}, 0.5f}, // the up vector's length does not matter
        {{}, ahead, {}, {0, 0, 5}, 0.5f},        // a zero up vector counts as Y
        // Up along Z: the azimuth is taken in the x-y plane.
        {{}, ahead, {0, 0, 1}, {0, 5, 0}, 0.5f},
        // Up along X: the look direction's y and z.
        {{}, {0, 1, 0}, {1, 0, 0}, {0, 0, 5}, 0.5f},
        // Just behind the listener the pan jumps from one side to the other.
        {{}, ahead, yUp, {-5, 0, 0.01f}, 0.99936f},
        {{}, ahead, yUp, {-5, 0, -0.01f}, -0.99936f},
    };
    for (const auto& c : cases) {
        CSoundSoftware* sound = playAt(c.Sound);
        sound->updateTick(1.0f, c.Listener, c.Look, c.Up, false, 1.0f);
        EXPECT_NEAR(sound->getAppliedPan(), c.Expected, 1e-4f)
            << "sound at " << c.Sound.X << "," << c.Sound.Y << "," << c.Sound.Z;
        sound->drop();
    }
}

TEST_F(Software3D, TwoDimensionalSoundsKeepTheirOwnPan)
{
    Engine->setMasterVolume(0.8f);
    CSoundSoftware* sound =
        static_cast<CSoundSoftware*>(Engine->playSource(Source, true, false, true, false));
    sound->setPan(-0.3f);
    sound->setVolume(0.5f);
    Engine->update();
    EXPECT_EQ(sound->getAppliedPan(), -0.3f);
    EXPECT_FLOAT_EQ(sound->getAppliedVolume(), 0.4f);
    sound->drop();
}

TEST_F(Software3D, UnpausingAppliesTheListenerBeforeTheFirstSample)
{
    // The source's default distances: minimum 1, maximum far away.
    CSoundSoftware* sound = playAt(vector3df(0.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(sound->getAppliedVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound->getAppliedPan(), 0.5f);
    lookFrom(vector3df(0.0f, 0.0f, 2.0f), vector3df(0.0f, 0.0f, 1.0f), vector3df(0.0f, 1.0f, 0.0f));
    sound->setPaused(false);
    EXPECT_FLOAT_EQ(sound->getAppliedVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->getAppliedPan(), 0.0f);

    std::vector<s16> out(8);
    Engine->mixFrames(out.data(), 4);
    EXPECT_EQ(out, std::vector<s16>(8, 5000));
    sound->drop();
}

} // namespace
