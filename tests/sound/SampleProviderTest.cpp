#include "sound/CDirectSampleProvider.h"
#include "sound/CMemoryAudioStream.h"
#include "sound/CResamplingSampleProvider.h"
#include "sound/CSampleData.h"
#include "sound/ISampleProvider.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wavrel;

namespace {

SPcmFormat formatOf(s32 channels, s32 frames, s32 rate, s32 sampleType)
{
    SPcmFormat format;
    format.ChannelCount = channels;
    format.FrameCount = frames;
    format.SampleRate = rate;
    format.SampleType = sampleType;
    return format;
}

// A memory stream over its own copy of the samples.
IPcmStream* streamOf(const SPcmFormat& format, const void* samples)
{
    CSampleData* data = new CSampleData(format, samples, format.getByteSize(format.FrameCount));
    IPcmStream* stream = new CMemoryAudioStream(data);
    data->drop();
    return stream;
}

// Reads the provider to its end in pieces of 1000 frames.
std::vector<s16> readAll(ISampleProvider* provider, f32 speed)
{
    std::vector<s16> all;
    s16 piece[2000];
    while (s32 frames = provider->readFrames(piece, 1000, speed))
        all.insert(all.end(), piece, piece + frames * 2);
    return all;
}

} // namespace

TEST(SampleProvider, ResamplingDoublesTheFramesOfAHalfRateMonoStream)
{
    // A ramp of 5000 frames: more than two of the provider's blocks.
    std::vector<s16> samples(5000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<s16>(i);
    IPcmStream* stream = streamOf(formatOf(1, 5000, 22050, EST_SIGNED_16_BIT), samples.data());
    ISampleProvider* provider = createSampleProvider(44100, stream);
    const std::vector<s16> out = readAll(provider, 1.0f);
    ASSERT_EQ(out.size() / 2, 10000u);
    for (size_t frame = 0; frame < out.size() / 2; ++frame) {
        ASSERT_EQ(out[frame * 2], out[frame * 2 + 1]) << "both channels, frame " << frame;
        // Every stream frame is met, across block boundaries too.
        if (frame % 2 == 0) {
            ASSERT_EQ(out[frame * 2], static_cast<s16>(frame / 2)) << "frame " << frame;
        }
    }

    // Twice the speed plays the stream at its own rate.
    ASSERT_TRUE(provider->setPosition(0));
    EXPECT_EQ(readAll(provider, 2.0f).size() / 2, 5000u);
    EXPECT_FALSE(provider->setPosition(6000));
    EXPECT_EQ(provider->readFrames(nullptr, 10, 0.0f), 0) << "no speed, no frames";
    provider->drop();
    stream->drop();
}

TEST(SampleProvider, ResamplingKeepsStereoChannelsAndWidensEightBitSamples)
{
    const s16 stereo[] = {100, -100, 200, -200, 300, -300};
    IPcmStream* wide = streamOf(formatOf(2, 3, 44100, EST_SIGNED_16_BIT), stereo);
    const u8 narrow[] = {128, 129, 0, 255};
    IPcmStream* eight = streamOf(formatOf(1, 4, 44100, EST_UNSIGNED_8_BIT), narrow);

    ISampleProvider* provider = createSampleProvider(44100, wide);
    EXPECT_EQ(readAll(provider, 1.0f), std::vector<s16>(stereo, stereo + 6));
    provider->drop();
    provider = createSampleProvider(44100, eight);
    EXPECT_EQ(readAll(provider, 1.0f),
              (std::vector<s16>{0, 0, 256, 256, -32768, -32768, 32512, 32512}));
    provider->drop();
    wide->drop();
    eight->drop();
}

// Reads at the stream's own rate copy the frames instead of resampling them: the same
// frames come out, also when reads at other speeds, rewinds and block ends come between.
TEST(SampleProvider, CopyingAtTheStreamRateGivesTheResamplersFrames)
{
    std::vector<s16> samples(2 * 7000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<s16>((i * 7919) % 60000 - 30000);
    const f32 speeds[] = {1.0f, 1.0f, 0.5f, 1.0f, 1.7f, 1.0f, 1.0f, 0.99f, 1.0f};
    const s32 pieces[] = {1, 300, 2046, 2047, 2048, 5000, 17, 2};
    std::vector<s16> outputs[2];
    for (int copying = 0; copying < 2; ++copying) {
        CResamplingSampleProvider::setDirectCopying(copying != 0);
        IPcmStream* stream = streamOf(formatOf(2, 7000, 44100, EST_SIGNED_16_BIT), samples.data());
        ISampleProvider* provider = createSampleProvider(44100, stream);
        std::vector<s16>& out = outputs[copying];
        s16 piece[2 * 5000];
        for (int pass = 0; pass < 40; ++pass) {
            if (pass == 25)
                provider->setPosition(1234);
            const s32 frames = provider->readFrames(piece, pieces[pass % 8], speeds[pass % 9]);
            out.insert(out.end(), piece, piece + frames * 2);
        }
        out.push_back(-1);
        const std::vector<s16> rest = readAll(provider, 1.0f);
        out.insert(out.end(), rest.begin(), rest.end());
        provider->drop();
        stream->drop();
    }
    CResamplingSampleProvider::setDirectCopying(true);
    EXPECT_GT(outputs[1].size(), 14000u);
    EXPECT_EQ(outputs[1], outputs[0]);
}

TEST(SampleProvider, DirectProviderPassesTheStreamOn)
{
    const s16 frames[] = {1, 2, 3, 4};
    IPcmStream* stream = streamOf(formatOf(2, 2, 8000, EST_SIGNED_16_BIT), frames);
    ISampleProvider* direct = new CDirectSampleProvider(stream);
    s16 out[8] = {};
    EXPECT_EQ(direct->readFrames(out, 4, 3.0f), 2) << "the speed is ignored";
    EXPECT_EQ(out[3], 4);
    EXPECT_TRUE(direct->setPosition(1));
    EXPECT_EQ(direct->readFrames(out, 4, 1.0f), 1);
    EXPECT_EQ(out[0], 3);
    direct->drop();
    stream->drop();

    ISampleProvider* empty = createSampleProvider(44100, nullptr);
    EXPECT_EQ(empty->readFrames(out, 4, 1.0f), 0);
    EXPECT_FALSE(empty->setPosition(0));
    empty->drop();
}

TEST(SampleProvider, MemoryStreamPositionsStayWithinTheSamples)
{
    const u8 frames[] = {1, 2, 3, 4, 5, 6};
    IPcmStream* stream = streamOf(formatOf(2, 3, 8000, EST_UNSIGNED_8_BIT), frames);
    EXPECT_TRUE(stream->isSeekable());
    EXPECT_EQ(stream->getFormat().FrameCount, 3);
    EXPECT_FALSE(stream->setPosition(4));
    EXPECT_FALSE(stream->setPosition(-1));
    u8 out[6] = {};
    EXPECT_TRUE(stream->setPosition(3));
    EXPECT_EQ(stream->readFrames(out, 1), 0);
    EXPECT_TRUE(stream->setPosition(1));
    EXPECT_EQ(stream->readFrames(out, 10), 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[3], 6);
    stream->drop();
}
