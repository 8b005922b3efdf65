#include "game/BassMixer.h"

#include <gtest/gtest.h>

namespace
{

WaveSound constantSound(int16_t value, std::size_t frames)
{
    WaveSound sound;
    sound.rate = 44100;
    sound.samples.assign(frames * 2, value);
    return sound;
}

} // end anonymous namespace

TEST(BassMixer, playsStreamsUntilTheirEndAndAddsThem)
{
    BassMixer mixer;
    const uint32_t a = mixer.addStream(constantSound(100, 3));
    const uint32_t b = mixer.addStream(constantSound(-30, 1));
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    ASSERT_TRUE(mixer.play(a, false));
    ASSERT_TRUE(mixer.play(b, false));

    int16_t output[8];
    mixer.mix(output, 4);
    EXPECT_EQ(output[0], 70);
    EXPECT_EQ(output[2], 100);
    EXPECT_EQ(output[5], 100);
    EXPECT_EQ(output[6], 0); // past the end of both
    EXPECT_FALSE(mixer.isPlaying(a));
}

TEST(BassMixer, playWithoutRestartGoesOnButStartsAFinishedStreamAgain)
{
    BassMixer mixer;
    WaveSound ramp;
    ramp.samples = {1, 1, 2, 2, 3, 3};
    const uint32_t stream = mixer.addStream(ramp);
    int16_t output[2];

    mixer.play(stream, false);
    mixer.mix(output, 1);
    mixer.play(stream, false);
    mixer.mix(output, 1);
    EXPECT_EQ(output[0], 2); // went on

    mixer.play(stream, true);
    mixer.mix(output, 1);
    EXPECT_EQ(output[0], 1); // restart asked

    mixer.mix(output, 1);
    mixer.mix(output, 1); // the last frame: finished
    mixer.play(stream, false);
    mixer.mix(output, 1);
    EXPECT_EQ(output[0], 1);
}

TEST(BassMixer, clipsTheSumAndRejectsUnknownHandles)
{
    BassMixer mixer;
    mixer.play(mixer.addStream(constantSound(30000, 1)), false);
    mixer.play(mixer.addStream(constantSound(30000, 1)), false);
    int16_t output[2];
    mixer.mix(output, 1);
    EXPECT_EQ(output[0], 32767);
    EXPECT_FALSE(mixer.play(0, false));
    EXPECT_FALSE(mixer.play(99, false));
}
