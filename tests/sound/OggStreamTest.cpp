#include "sound/CMemoryFileReader.h"
#include "sound/COggStream.h"
#include "sound/oggClaims.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"

#include <cmath>

using namespace wavrel;
using namespace wavrel_test;

namespace {

constexpr s32 RATE = 22050;
constexpr s32 FRAMES = 10000;

// A 440 Hz tone at half scale; the right channel is the left one inverted.
float tone(s32 frame, s32 channel)
{
    const float value = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * frame / RATE);
    return channel == 0 ? value : -value;
}

// An Ogg stream over the bytes, which must outlive it.
COggStream* openOgg(const std::string& bytes)
{
    IByteReader* reader =
        new CMemoryFileReader(bytes.data(), static_cast<s32>(bytes.size()), "tone.ogg", false);
    COggStream* stream = new COggStream(reader);
    reader->drop();
    return stream;
}

// Root mean square distance of decoded frames from the tone, in full-scale units.
double distanceFromTone(const std::vector<s16>& samples, s32 channels, s32 firstFrame)
{
    double sum = 0.0;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t i = 0; i < frames; ++i)
        for (s32 c = 0; c < channels; ++c) {
            const double error = samples[i * channels + c] / 32768.0
                - tone(firstFrame + static_cast<s32>(i), c);
            sum += error * error;
        }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace

TEST(OggStream, DecodesAnEncodedToneToItsFramesAndSamples)
{
    for (s32 channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::string file = encodeOgg(channels, RATE, FRAMES, tone);
        COggStream* stream = openOgg(file);
        ASSERT_TRUE(stream->isOpen());
        const SPcmFormat format = stream->getFormat();
        EXPECT_EQ(format.ChannelCount, channels);
        EXPECT_EQ(format.FrameCount, FRAMES);
        EXPECT_EQ(format.SampleRate, RATE);
        EXPECT_EQ(format.SampleType, EST_SIGNED_16_BIT);

        std::vector<s16> samples(static_cast<size_t>(FRAMES + 100) * channels);
        EXPECT_EQ(stream->readFrames(samples.data(), FRAMES + 100), FRAMES);
        samples.resize(static_cast<size_t>(FRAMES) * channels);
        EXPECT_LT(distanceFromTone(samples, channels, 0), 0.02);

        ASSERT_TRUE(stream->setPosition(6000));
        std::vector<s16> tail(static_cast<size_t>(FRAMES) * channels);
        EXPECT_EQ(stream->readFrames(tail.data(), FRAMES), FRAMES - 6000);
        tail.resize(static_cast<size_t>(FRAMES - 6000) * channels);
        EXPECT_LT(distanceFromTone(tail, channels, 6000), 0.02);
        stream->drop();
    }
}

TEST(OggStream, RefusesOtherDataAndMoreThanTwoChannels)
{
    const std::string truncated = encodeOgg(1, RATE, FRAMES, tone).substr(0, 100);
    const std::string surround = encodeOgg(3, RATE, 2000, tone);
    for (const std::string& bytes : {std::string("OggS but nothing more"), truncated, surround}) {
        COggStream* stream = openOgg(bytes);
        EXPECT_FALSE(stream->isOpen());
        EXPECT_FALSE(stream->setPosition(0));
        stream->drop();
    }
}

TEST(OggStream, AReaderThatCannotSeekGivesAStreamOfUnknownLength)
{
    // Every seek fails, as on a pipe; vorbisfile must see the failures.
    class UnseekableReader : public CMemoryFileReader
    {
    public:
        using CMemoryFileReader::CMemoryFileReader;
        bool seek(s32, bool) override { return false; }
    };
    const std::string file = encodeOgg(1, RATE, FRAMES, tone);
    IByteReader* reader =
        new UnseekableReader(file.data(), static_cast<s32>(file.size()), "pipe.ogg", false);
    COggStream* stream = new COggStream(reader);
    reader->drop();
    ASSERT_TRUE(stream->isOpen());
    EXPECT_LT(stream->getFormat().FrameCount, 0);
    std::vector<s16> samples(FRAMES + 100);
    EXPECT_EQ(stream->readFrames(samples.data(), FRAMES + 100), FRAMES);
    EXPECT_FALSE(stream->setPosition(0));
    stream->drop();
}

// The headers tell what the library would keep before it reads them: a stream's setup is read
// as the library reads it, pages are taken only within the file and with their checksums, and
// every chained stream that is played counts (one of another rate is not played). A codebook
// the library could not sort is refused.
TEST(OggStream, WhatTheLibraryWouldKeepIsReckonedFromTheHeaders)
{
    const std::string encoded = encodeOgg(1, RATE, FRAMES, tone);
    // Of the residues' channels and rate.
    const std::string likeResidues = encodeOgg(1, 44100, FRAMES, tone);
    const std::string residues = claimingOgg(16, 16, 64);
    std::string badChecksum = residues;
    // A byte of the setup's page (the comment's page is the second one).
    badChecksum[badChecksum.size() - 20] ^= 0x55;
    const s64 mb = 1 << 20;
    const struct
    {
        const char* Claim;
        std::string Bytes;
        const char* Refusal;
        s64 Least;
        s64 Most;
    } cases[] = {
        {"an encoded tone", encoded, nullptr, 128 << 10, mb},
        {"its pages cut short", encoded.substr(0, 1000), nullptr, 0, 384 << 10},
        {"3 channels", encodeOgg(3, RATE, 2000, tone), "it has more than 2 channels", 0, 0},
        {"a codebook of 2^20 entries in 12 bytes", claimingOgg(20, 1, 1),
         "a codebook uses more entries than the library can decode", 0, 0},
        {"a codebook of 2^16 entries", claimingOgg(16, 16, 1), nullptr, 6 * mb, 10 * mb},
        {"64 residues mapping its 2^16 partitions", residues, nullptr, 256 * mb, 512 * mb},
        {"those residues behind a wrong checksum", badChecksum, nullptr, 0, mb},
        {"those residues chained after a tone", likeResidues + residues, nullptr, 256 * mb, 512 * mb},
        {"those residues chained after a tone of another rate", encoded + residues, nullptr, 128 << 10, mb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Claim);
        IByteReader* reader = new CMemoryFileReader(c.Bytes.data(), static_cast<s32>(c.Bytes.size()), "claims.ogg", false);
        const SLibraryClaims claims = checkOggClaims(reader);
        EXPECT_EQ(reader->getPosition(), 0);
        reader->drop();
        EXPECT_STREQ(claims.Refusal, c.Refusal);
        if (!c.Refusal) {
            EXPECT_GE(claims.LibraryBytes, c.Least);
            EXPECT_LE(claims.LibraryBytes, c.Most);
        }
    }
}

namespace {

// A reader of bytes in memory that counts what is read through it.
class CountingReader : public CMemoryFileReader
{
public:
    explicit CountingReader(const std::string& bytes)
        : CMemoryFileReader(bytes.data(), static_cast<s32>(bytes.size()), "counted.ogg", false)
    {
    }
    s32 read(void* buffer, s32 bytes) override
    {
        const s32 count = CMemoryFileReader::read(buffer, bytes);
        BytesRead += count;
        return count;
    }
    s64 BytesRead = 0;
};

// The claims of the bytes and how much of them their reckoning read.
SLibraryClaims reckon(const std::string& bytes, s64& bytesRead)
{
    CountingReader* reader = new CountingReader(bytes);
    const SLibraryClaims claims = checkOggClaims(reader);
    bytesRead = reader->BytesRead;
    reader->drop();
    return claims;
}

std::string repeated(const std::string& piece, size_t bytes)
{
    std::string result;
    while (result.size() < bytes)
        result += piece;
    return result;
}

} // namespace

// The reckoning reads what the Vorbis library reads to open the file: the headers, the pages
// near its end and, for a chain, the pages a bisection meets; not every page. Page markers that
// begin no pages are given up on after a few, wherever they lie.
TEST(OggStream, TheReckoningReadsWhatTheLibraryWouldReadOfAFile)
{
    // Of the claiming streams' channels and rate, so that those chained after it are played.
    const std::string tone = encodeOgg(1, 44100, 44100 * 30, [](s32 frame, s32 channel) {
        // A tone under noise, so that the file is as large as music.
        const u32 noise = (static_cast<u32>(frame) * 2654435761u) >> 22;
        return 0.5f * std::sin(0.07f * static_cast<float>(frame * (channel + 1))) + 0.3f * (noise / 512.0f - 1.0f);
    });
    ASSERT_GT(tone.size(), 384u << 10);
    const s64 mb = 1 << 20;
    const std::string markers = repeated("OggS", 4 << 20);
    const struct
    {
        const char* Claim;
        std::string Bytes;
        const char* Refusal;
        s64 MostRead;
    } cases[] = {
        {"a long tone", tone, nullptr, 128 << 10},
        {"three residues chained after a long tone", tone + claimingOgg(16, 16, 3), nullptr, 320 << 10},
        {"1 MB of page markers", markers.substr(0, mb), "its pages are damaged or missing", 256 << 10},
        {"4 MB of page markers", markers, "its pages are damaged or missing", 256 << 10},
        {"a tone's headers, then page markers", tone.substr(0, 8192) + markers, "its pages are damaged or missing", 256 << 10},
        {"a long tone, then 2 MB of nothing", tone + std::string(2 << 20, '\0'), "its pages are damaged or missing", 3 * mb / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Claim);
        s64 bytesRead = 0;
        const SLibraryClaims claims = reckon(c.Bytes, bytesRead);
        EXPECT_STREQ(claims.Refusal, c.Refusal);
        EXPECT_LE(bytesRead, c.MostRead);
    }
    // The chained residues are found at the chain's end and count.
    s64 bytesRead = 0;
    EXPECT_GE(reckon(tone + claimingOgg(16, 16, 64), bytesRead).LibraryBytes, 256 * mb);
}

namespace {

constexpr s32 FIRST_LINK_FRAMES = 20000;
constexpr s32 LINK_FRAMES = 100;

bool monoLinks(s32)
{
    return false;
}

bool stereoAfterMono(s32 link)
{
    return link % 2 == 1;
}

// A hundred links, as a stream of many songs may have: three times the most played.
const std::string& longChain(bool alternating)
{
    static const std::string sameFormat = chainedOgg(100, FIRST_LINK_FRAMES, LINK_FRAMES, monoLinks);
    static const std::string alternate = chainedOgg(100, FIRST_LINK_FRAMES, LINK_FRAMES, stereoAfterMono);
    return alternating ? alternate : sameFormat;
}

} // namespace

// A chain plays its leading links that have the first one's channels and rate, at most
// MOST_PLAYED_LINKS of them, as one stream: its length theirs, each frame of them read and
// sought. The rest is not opened.
TEST(OggStream, AChainPlaysItsLeadingLinksOfTheFirstOnesFormat)
{
    const struct
    {
        const char* Chain;
        std::string Bytes;
        s32 Channels;
        s32 Rate;
        s32 PlayedLinks;
    } cases[] = {
        {"3 links of one format", chainedOgg(3, FIRST_LINK_FRAMES, LINK_FRAMES, monoLinks), 1, 44100, 3},
        {"a mono link, then stereo ones at another rate",
         chainedOgg(3, FIRST_LINK_FRAMES, LINK_FRAMES, stereoAfterMono), 1, 44100, 1},
        {"a stereo link, then mono ones at another rate",
         chainedOgg(3, FIRST_LINK_FRAMES, LINK_FRAMES, [](s32 link) { return link % 2 == 0; }), 2, 22050, 1},
        {"two mono links, then a stereo one",
         chainedOgg(3, FIRST_LINK_FRAMES, LINK_FRAMES, [](s32 link) { return link == 2; }), 1, 44100, 2},
        {"100 links of one format", longChain(false), 1, 44100, MOST_PLAYED_LINKS},
        {"100 links of two formats in turn", longChain(true), 1, 44100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chain);
        COggStream* stream = openOgg(c.Bytes);
        ASSERT_TRUE(stream->isOpen());
        const s32 frames = FIRST_LINK_FRAMES + (c.PlayedLinks - 1) * LINK_FRAMES;
        EXPECT_EQ(stream->getFormat().ChannelCount, c.Channels);
        EXPECT_EQ(stream->getFormat().SampleRate, c.Rate);
        EXPECT_EQ(stream->getFormat().FrameCount, frames);
        std::vector<s16> samples(static_cast<size_t>(frames + LINK_FRAMES) * c.Channels);
        EXPECT_EQ(stream->readFrames(samples.data(), frames + LINK_FRAMES), frames);
        ASSERT_TRUE(stream->setPosition(frames - 10));
        EXPECT_EQ(stream->readFrames(samples.data(), LINK_FRAMES), 10);
        stream->drop();
    }
}

// However long the chain, its open reads the headers of the links it plays, what a bisection for
// each meets and a chunk of 64 KB before each one's end, as the reckoning and as the Vorbis
// library: not every link.
TEST(OggStream, AChainsOpenReadsOnlyWhatItPlays)
{
    const struct
    {
        const char* Chain;
        const std::string& Bytes;
        s64 MostRead;
    } cases[] = {
        {"100 links of one format", longChain(false), 5 << 20},
        {"100 links of two formats in turn", longChain(true), 192 << 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chain);
        CountingReader* reader = new CountingReader(c.Bytes);
        COggStream* stream = new COggStream(reader);
        EXPECT_TRUE(stream->isOpen());
        EXPECT_LE(reader->BytesRead, c.MostRead);
        stream->drop();
        reader->drop();
    }
}
