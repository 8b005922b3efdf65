#include "sound/CDirectSoundStream.h"
#include "sound/CMemoryAudioStream.h"
#include "sound/CSampleData.h"
#include "tests/sound/SoundTestSupport.h"

#include <vector>

using namespace wavrel;
using namespace wavrel_test;

namespace {

// A ring in memory whose play cursor the test moves.
class ScriptedRing : public IStreamRing
{
public:
    explicit ScriptedRing(u32 bytes) : Bytes(bytes, 0) {}

    bool getPlayCursor(u32& bytes) override
    {
        bytes = PlayCursor;
        return !FailCursor;
    }
    bool lock(u32 offset, u32 bytes, void*& first, u32& firstBytes, void*& second,
              u32& secondBytes) override
    {
        const u32 size = static_cast<u32>(Bytes.size());
        if (FailLock || offset >= size || bytes > size)
            return false;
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

    void advance(s32 frames, s32 frameBytes)
    {
        PlayCursor = static_cast<u32>((PlayCursor + frames * frameBytes) % Bytes.size());
    }
    s16 sampleAt(s32 index) const
    {
        return static_cast<s16>(Bytes[index * 2] | (Bytes[index * 2 + 1] << 8));
    }

    std::vector<u8> Bytes;
    u32 PlayCursor = 0;
    bool FailCursor = false;
    bool FailLock = false;
};

constexpr s32 REFILL_RATE = 1000; // a ring of 1000 frames

// 16-bit frames whose first channel counts 1, 2, 3, ... and whose others count down.
IPcmStream* countingStream(s32 frames, s32 channels)
{
    SPcmFormat format;
    format.ChannelCount = channels;
    format.FrameCount = frames;
    format.SampleRate = REFILL_RATE;
    format.SampleType = EST_SIGNED_16_BIT;
    std::vector<s16> samples;
    for (s32 i = 1; i <= frames; ++i)
        for (s32 c = 0; c < channels; ++c)
            samples.push_back(static_cast<s16>(c == 0 ? i : -i));
    CSampleData* data = new CSampleData(format, samples.data(), format.getByteSize(frames));
    IPcmStream* stream = new CMemoryAudioStream(data);
    data->drop();
    return stream;
}

// The same stream, not telling its length.
class EndlessLooking : public CMemoryAudioStream
{
public:
    using CMemoryAudioStream::CMemoryAudioStream;
    SPcmFormat getFormat() override
    {
        SPcmFormat format = CMemoryAudioStream::getFormat();
        format.FrameCount = -1;
        return format;
    }
};

class StreamRefill : public SoundTest
{
protected:
    void open(s32 frames, s32 channels = 1, bool reducedToMono = false)
    {
        IPcmStream* stream = countingStream(frames, channels);
        Stream = new CDirectSoundStream(stream, reducedToMono);
        stream->drop();
    }
    void TearDown() override
    {
        delete Stream;
        SoundTest::TearDown();
    }

    CDirectSoundStream::E_REFILL_RESULT playOn(s32 frames, bool looped)
    {
        Ring.advance(frames, 2);
        return Stream->refill(Ring, false, looped);
    }

    ScriptedRing Ring{REFILL_RATE * 2};
    CDirectSoundStream* Stream = nullptr;
};

TEST_F(StreamRefill, WritesWhatWasPlayedAndKeepsClearOfTheCursor)
{
    open(3000);
    ASSERT_EQ(Stream->refill(Ring, true, false), CDirectSoundStream::ERR_GOES_ON);
    EXPECT_EQ(Ring.sampleAt(0), 1);
    EXPECT_EQ(Ring.sampleAt(999), 1000) << "the first fill fills the whole ring, even paused";

    EXPECT_EQ(Stream->refill(Ring, true, false), CDirectSoundStream::ERR_GOES_ON);
    EXPECT_EQ(Ring.sampleAt(0), 1) << "a paused ring is left alone";

    playOn(300, false);
    EXPECT_EQ(Ring.sampleAt(0), 1001);
    EXPECT_EQ(Ring.sampleAt(299), 1300);
    EXPECT_EQ(Ring.sampleAt(300), 301);
    EXPECT_EQ(Stream->getPlayPosition(), 300);

    // Closer than 256 frames behind the cursor: nothing now, the rest later.
    playOn(100, false);
    EXPECT_EQ(Ring.sampleAt(300), 301);
    playOn(200, false);
    EXPECT_EQ(Ring.sampleAt(300), 1301);
    EXPECT_EQ(Ring.sampleAt(499), 1500);
    EXPECT_EQ(Stream->getPlayPosition(), 600);
}

TEST_F(StreamRefill, AShortStreamIsFollowedBySilenceAndEndsAfterItsLength)
{
    open(500);
    Stream->refill(Ring, true, false);
    EXPECT_EQ(Ring.sampleAt(499), 500);
    EXPECT_EQ(Ring.sampleAt(500), 0);
    EXPECT_EQ(playOn(300, false), CDirectSoundStream::ERR_GOES_ON);
    EXPECT_EQ(Ring.sampleAt(0), 0) << "silence after the end";
    EXPECT_EQ(playOn(150, false), CDirectSoundStream::ERR_GOES_ON);
    EXPECT_EQ(playOn(100, false), CDirectSoundStream::ERR_ENDED);
}

TEST_F(StreamRefill, ALoopedStreamStartsOverWithinItsLength)
{
    open(3000);
    Stream->refill(Ring, true, true);
    s32 previous = 0;
    bool cameRound = false;
    for (s32 step = 0; step < 40; ++step) {
        ASSERT_EQ(playOn(400, true), CDirectSoundStream::ERR_GOES_ON);
        const s32 position = Stream->getPlayPosition();
        EXPECT_GE(position, 0);
        EXPECT_LE(position, 3000);
        cameRound = cameRound || position < previous;
        previous = position;
    }
    EXPECT_TRUE(cameRound);
}

TEST_F(StreamRefill, MonoRingsKeepTheFirstChannel)
{
    open(3000, 2, true);
    Stream->refill(Ring, true, false);
    EXPECT_EQ(Ring.sampleAt(0), 1);
    EXPECT_EQ(Ring.sampleAt(1), 2);
    EXPECT_EQ(Ring.sampleAt(999), 1000);
}

TEST_F(StreamRefill, FailuresAreLoggedAndTheUpdateIsSkipped)
{
    open(3000);
    Stream->refill(Ring, true, false);
    Ring.FailCursor = true;
    playOn(300, false);
    Ring.FailCursor = false;
    Ring.FailLock = true;
    playOn(300, false);
    EXPECT_EQ(Log->texts(), (std::vector<std::string>{"Failed getting position of stream",
                                                     "Could not lock buffer for stream update"}));
    EXPECT_EQ(Ring.sampleAt(0), 1);
}

TEST_F(StreamRefill, SeekingStartsTheRingOver)
{
    open(3000);
    Stream->refill(Ring, true, false);
    playOn(300, false);
    ASSERT_TRUE(Stream->seek(Ring, 1500, false));
    EXPECT_EQ(Stream->getPlayPosition(), 1500);
    EXPECT_EQ(Ring.PlayCursor, 0u);
    EXPECT_EQ(Ring.sampleAt(0), 1501);
    EXPECT_TRUE(Stream->seek(Ring, 9000, false));
    EXPECT_EQ(Stream->getPlayPosition(), 3000) << "limited to the length";

    SPcmFormat format;
    format.ChannelCount = 1;
    format.FrameCount = 100;
    format.SampleRate = REFILL_RATE;
    format.SampleType = EST_SIGNED_16_BIT;
    const std::vector<s16> silence(100, 0);
    CSampleData* data = new CSampleData(format, silence.data(), 200);
    IPcmStream* endless = new EndlessLooking(data);
    data->drop();
    CDirectSoundStream unknown(endless, false);
    endless->drop();
    EXPECT_FALSE(unknown.seek(Ring, 50, false)) << "a stream that cannot tell its length";
}

} // namespace
