#include "sound/CMemoryFileReader.h"
#include "sound/CWavStream.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"

using namespace wavrel;
using namespace wavrel_test;

namespace {

class WavStream : public SoundTest
{
protected:
    void TearDown() override
    {
        if (Stream)
            Stream->drop();
        SoundTest::TearDown();
    }

    // A stream over the bytes (kept alive by the test); null when refused.
    CWavStream* open(const std::string& bytes)
    {
        File = bytes;
        IByteReader* reader =
            new CMemoryFileReader(File.data(), static_cast<s32>(File.size()), "test.wav", false);
        CWavStream* stream = new CWavStream(reader);
        reader->drop();
        if (!stream->isOpen()) {
            stream->drop();
            return nullptr;
        }
        Stream = stream;
        return stream;
    }

    std::string File;
    CWavStream* Stream = nullptr;
};

TEST_F(WavStream, DecodesEightSixteenAndTwentyFourBitData)
{
    struct Case
    {
        u32 Channels, Bits;
        std::string Data;
        s32 Frames;
        s32 SampleType;
        std::string Expected; // the delivered bytes
    };
    const std::string sixteen = sampleBytes({100, -100, 32767, -32768, 5, 6});
    const Case cases[] = {
        {1, 8, std::string("\x00\x80\xFF", 3), 3, EST_UNSIGNED_8_BIT,
         std::string("\x00\x80\xFF", 3)},
        {2, 16, sixteen, 3, EST_SIGNED_16_BIT, sixteen},
        // 24-bit little-endian samples keep their upper two bytes.
        {1, 24, std::string("\x11\x22\x33\x44\x55\x66", 6), 2, EST_SIGNED_16_BIT,
         std::string("\x22\x33\x55\x66", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bits);
        CWavStream* stream = open(wavFile(c.Channels, 22050, c.Bits, c.Data));
        ASSERT_NE(stream, nullptr);
        const SPcmFormat format = stream->getFormat();
        EXPECT_EQ(format.ChannelCount, static_cast<s32>(c.Channels));
        EXPECT_EQ(format.FrameCount, c.Frames);
        EXPECT_EQ(format.SampleRate, 22050);
        EXPECT_EQ(format.SampleType, c.SampleType);

        std::string delivered(64, '?');
        EXPECT_EQ(stream->readFrames(&delivered[0], 100), c.Frames);
        EXPECT_EQ(delivered.substr(0, c.Expected.size()), c.Expected);
        EXPECT_EQ(stream->readFrames(&delivered[0], 1), 0) << "at the end";
        Stream->drop();
        Stream = nullptr;
    }
    EXPECT_TRUE(Log->texts().empty());
}

TEST_F(WavStream, TwentyFourBitPositionsCountThreeBytesPerSample)
{
    std::string data;
    for (int i = 0; i < 1000; ++i)
        data += std::string("\x00", 1) + littleEndian16(static_cast<u32>(i));
    CWavStream* stream = open(wavFile(1, 44100, 24, data));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->getFormat().FrameCount, 1000);
    EXPECT_TRUE(stream->isSeekable());

    ASSERT_TRUE(stream->setPosition(500));
    s16 samples[600];
    EXPECT_EQ(stream->readFrames(samples, 600), 500);
    EXPECT_EQ(samples[0], 500);
    EXPECT_EQ(samples[499], 999);

    ASSERT_TRUE(stream->setPosition(-5)) << "the start";
    EXPECT_EQ(stream->readFrames(samples, 2), 2);
    EXPECT_EQ(samples[1], 1);
}

TEST_F(WavStream, RefusesWhatItCannotPlayWithItsMessages)
{
    const std::string unsupported = "Wave file has unknown or not supported format.";
    const std::string pcm = wavChunk("data", "abcd");
    struct Case
    {
        const char* Name;
        std::string File;
        std::vector<std::string> Log;
    };
    const Case cases[] = {
        {"not RIFF", "RIFX" + riffWave(pcm).substr(4), {"Unknown wave header in file"}},
        {"zero size", "RIFF" + littleEndian32(0) + "WAVE" + pcm, {"Unknown wave header in file"}},
        {"short header", "RIFF\x10", {"Unknown wave header in file"}},
        {"no format chunk", riffWave(pcm), {unsupported}},
        {"short format chunk", riffWave(wavChunk("fmt ", "12345678") + pcm), {unsupported}},
        {"truncated format chunk", riffWave(wavFormatChunk(1, 1, 8000, 8)).substr(0, 30),
         {unsupported}},
        {"tag in the table", riffWave(wavFormatChunk(85, 1, 8000, 16) + pcm),
         {"Wave file has an unsupported format: MPEGLAYER3 (only PCM supported currently)",
          unsupported}},
        {"tag not in the table", riffWave(wavFormatChunk(3, 1, 8000, 16) + pcm),
         {"Wave file has an unsupported format: 3 (only PCM supported currently)", unsupported}},
        {"three channels", riffWave(wavFormatChunk(1, 3, 8000, 16) + pcm),
         {"Wave file has an unsupported amount of channels 2 channels: 3", unsupported}},
        {"twelve bits", riffWave(wavFormatChunk(1, 1, 8000, 12) + pcm),
         {"Wave file has an unsupported bits per sample size: 12", unsupported}},
        {"rate 0", riffWave(wavFormatChunk(1, 1, 0, 16) + pcm), {unsupported}},
        {"no data chunk", riffWave(wavFormatChunk(1, 1, 8000, 16)),
         {"Wave file has no data chunk."}},
        {"chunk size beyond the file",
         riffWave("junk" + littleEndian32(0xFFFFFFF0u) + wavFormatChunk(1, 1, 8000, 16) + pcm),
         {unsupported}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log->clear();
        EXPECT_EQ(open(c.File), nullptr);
        EXPECT_EQ(Log->texts(), c.Log);
    }
}

TEST_F(WavStream, WalksOddSizedChunksWithAndWithoutTheirPadByte)
{
    const std::string format = wavFormatChunk(1, 1, 8000, 8);
    const std::string data = wavChunk("data", "xyz");
    for (bool padded : {true, false}) {
        SCOPED_TRACE(padded);
        CWavStream* stream = open(riffWave(wavChunk("LIST", "odd", padded) + format
                                           + wavChunk("junk", "a", padded) + data));
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->getFormat().FrameCount, 3);
        char bytes[3];
        EXPECT_EQ(stream->readFrames(bytes, 3), 3);
        EXPECT_EQ(std::string(bytes, 3), "xyz");
        Stream->drop();
        Stream = nullptr;
    }
}

TEST_F(WavStream, FrameCountIsLimitedToTheBytesPresent)
{
    // The data chunk promises 4000000 bytes but the file ends after 7: one whole frame.
    const std::string lying = riffWave(wavFormatChunk(1, 2, 8000, 16) + "data"
                                       + littleEndian32(4000000) + "abcdefg");
    CWavStream* stream = open(lying);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->getFormat().FrameCount, 1);
    char frames[16];
    EXPECT_EQ(stream->readFrames(frames, 1000), 1);
    EXPECT_EQ(stream->readFrames(frames, 1000), 0);
    EXPECT_FALSE(stream->setPosition(1000)) << "beyond the file";
    EXPECT_FALSE(stream->setPosition(0x7FFFFFFF));
    EXPECT_TRUE(stream->setPosition(1));
    EXPECT_EQ(stream->readFrames(frames, 1000), 0) << "the partial frame is not delivered";
}

} // namespace
