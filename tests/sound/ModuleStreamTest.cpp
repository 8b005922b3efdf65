#include "sound/CMemoryFileReader.h"
#include "sound/CModuleStream.h"
#include "sound/moduleClaims.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/peakResident.h"

#include <functional>

using namespace wavrel;
using namespace wavrel_test;

namespace {

// A module stream over the bytes, which must outlive it.
CModuleStream* openModule(const std::string& bytes)
{
    IByteReader* reader =
        new CMemoryFileReader(bytes.data(), static_cast<s32>(bytes.size()), "song.mod", false);
    CModuleStream* stream = new CModuleStream(reader);
    reader->drop();
    return stream;
}

bool hasSound(const std::vector<s16>& samples)
{
    for (s16 sample : samples)
        if (sample != 0)
            return true;
    return false;
}

} // namespace

TEST(ModuleStream, RendersTheModuleOnceAtFortyFourKilohertz)
{
    const std::string module = modModule(4);
    CModuleStream* stream = openModule(module);
    ASSERT_TRUE(stream->isOpen());
    const SPcmFormat format = stream->getFormat();
    EXPECT_EQ(format.ChannelCount, 2);
    EXPECT_EQ(format.SampleRate, 44100);
    EXPECT_EQ(format.SampleType, EST_SIGNED_16_BIT);
    // Four rows of 6 ticks at 125 BPM: 0.48 s.
    EXPECT_NEAR(format.FrameCount, 21168, 2);

    std::vector<s16> samples(static_cast<size_t>(format.FrameCount + 10000) * 2);
    const s32 rendered = stream->readFrames(samples.data(), format.FrameCount + 10000);
    EXPECT_EQ(rendered, format.FrameCount) << "ends at its loop back to the start";
    samples.resize(static_cast<size_t>(rendered) * 2);
    EXPECT_TRUE(hasSound(samples));
    EXPECT_EQ(stream->readFrames(samples.data(), 100), 0);

    EXPECT_FALSE(stream->isSeekable());
    EXPECT_FALSE(stream->setPosition(10));
    ASSERT_TRUE(stream->setPosition(0));
    std::vector<s16> again(samples.size());
    EXPECT_EQ(stream->readFrames(again.data(), rendered), rendered);
    EXPECT_EQ(again, samples) << "the start renders the same again";
    stream->drop();
}

TEST(ModuleStream, AModuleThatNeverComesToItsLoopPointHasNoKnownLength)
{
    const std::string module = modModule(4, true);
    CModuleStream* stream = openModule(module);
    ASSERT_TRUE(stream->isOpen());
    EXPECT_EQ(stream->getFormat().FrameCount, -1);
    std::vector<s16> samples(44100 * 2 * 2);
    EXPECT_EQ(stream->readFrames(samples.data(), 44100 * 2), 44100 * 2) << "it plays on";
    stream->drop();
}

// Opening plays only the first seconds through, so that many modules opened at once cost
// little; the whole length is measured when asked.
TEST(ModuleStream, OpeningMeasuresOnlyShortModules)
{
    const struct
    {
        const char* Name;
        std::string Bytes;
        s32 AtOpening, Measured;
    } cases[] = {
        {"0.48 s", modModule(4), 21168, 21168},
        // 64 rows of 31 ticks at 125 BPM: 39.68 s.
        {"39.68 s", modModule(64, false, 31), -1, 1749888},
        {"endless", modModule(4, true), -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CModuleStream* stream = openModule(c.Bytes);
        ASSERT_TRUE(stream->isOpen());
        EXPECT_NEAR(stream->getFormat().FrameCount, c.AtOpening, 2);
        EXPECT_NEAR(stream->measureFrameCount(), c.Measured, 2);
        stream->drop();
    }
}

TEST(ModuleStream, RefusesDataNoModuleReaderUnderstands)
{
    const std::string truncated = modModule(4).substr(0, 1100);
    for (const std::string& bytes : {std::string("not a module at all"), truncated}) {
        CModuleStream* stream = openModule(bytes);
        EXPECT_FALSE(stream->isOpen());
        char frame[4];
        EXPECT_EQ(stream->readFrames(frame, 1), 0);
        EXPECT_FALSE(stream->setPosition(0));
        stream->drop();
    }
}

// A sample that claims more than the file could give is refused before the module library
// allocates it (the process's peak stays near where it was); one whose bytes the file holds
// opens.
TEST(ModuleStream, ASampleClaimingMoreThanTheFileCouldGiveIsRefused)
{
    const auto xm = [](u32 length, u32 held) { return xmModule(length, held); };
    const auto it = [](u32 length, u32 held) { return itModule(length, held); };
    const auto itCompressed = [](u32 length, u32 held) { return itModule(length, held, true); };
    // The module library ends the process at a compressed stereo sample.
    const auto itCompressedStereo = [](u32 length, u32 held) { return itModule(length, held, true, true); };
    const auto s3m = [](u32 length, u32 held) { return s3mModule(length, held); };
    const struct
    {
        const char* Claim;
        std::function<std::string(u32, u32)> Module;
        u32 Length;
        u32 Held;
        bool Opens;
    } cases[] = {
        {"XM: 64 MB, none held", xm, 64u << 20, 0, false},
        {"XM: 64 MB, 1 MB held", xm, 64u << 20, 1u << 20, false},
        {"XM: 4 KB, none held", xm, 4u << 10, 0, false},
        {"XM: 1 MB, all held", xm, 1u << 20, 1u << 20, true},
        {"XM: no bytes", xm, 0, 0, true},
        {"IT: 64 MB, none held", it, 64u << 20, 0, false},
        {"IT: 64 KB, all held", it, 64u << 10, 64u << 10, true},
        {"IT compressed: 64 MB, 1 MB held", itCompressed, 64u << 20, 1u << 20, false},
        {"IT compressed stereo: 64 bytes, all held", itCompressedStereo, 64, 64, false},
        {"S3M: almost 2 GB, none held", s3m, 0x7FFFFFF0u, 0, false},
        {"S3M: 64 MB, 1 MB held", s3m, 64u << 20, 1u << 20, false},
        {"S3M: 4 KB, one byte short", s3m, 4u << 10, (4u << 10) - 1, false},
        {"S3M: 4 KB, all held", s3m, 4u << 10, 4u << 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Claim);
        const std::string module = c.Module(c.Length, c.Held);
        tarn::test::resetPeakResident();
        const long peakBefore = tarn::test::peakResidentKilobytes();
        CModuleStream* stream = openModule(module);
        EXPECT_EQ(stream->isOpen(), c.Opens);
        EXPECT_LT(tarn::test::peakResidentKilobytes() - peakBefore, 32 * 1024);
        stream->drop();
    }
}


namespace {

// The S3M module with the bytes at the offset replaced.
std::string patched(std::string module, size_t offset, const std::string& bytes)
{
    module.replace(offset, bytes.size(), bytes);
    return module;
}

} // namespace

// An S3M module whose header claims what its file does not hold, or what the module library
// cannot play, is refused before the library reads it, with the reason; one within the format
// opens and plays.
TEST(ModuleStream, AnS3mModuleWhoseHeaderLiesIsRefusedWithTheReason)
{
    const std::string module = s3mModule(4000, 4000);
    const char* const sampleTooLong = "a sample claims more than its file holds";
    const char* const pastTheEnd = "a part lies past its file's end";
    const char* const tooMany = "it counts more than its format allows";
    // The sample's header at 0x70: its data's place, length, loop and flags.
    const size_t sample = 0x70;
    const auto looped = [&module](u32 length, u32 loopEnd) {
        const std::string loop = littleEndian32(length) + littleEndian32(0) + littleEndian32(loopEnd);
        return patched(patched(module, sample + 0x10, loop), sample + 0x1F, "\x01");
    };
    const struct
    {
        const char* Lie;
        std::string Bytes;
        const char* Refusal;
    } cases[] = {
        {"none", module, nullptr},
        {"speed 0, which the library plays at its default", patched(module, 0x31, std::string(1, '\0')), nullptr},
        {"tempo 0", patched(module, 0x32, std::string(1, '\0')), "its tempo cannot be played"},
        {"257 orders", patched(module, 0x20, littleEndian16(257)), tooMany},
        {"257 samples", patched(module, 0x22, littleEndian16(257)), tooMany},
        {"257 patterns", patched(module, 0x24, littleEndian16(257)), tooMany},
        {"a sample's header past the end", patched(module, 0x62, littleEndian16(0xFFFF)), pastTheEnd},
        {"a pattern past the end", patched(module, 0x64, littleEndian16(0xFFFF)), pastTheEnd},
        {"a pattern whose rows run past the end", patched(module, 0x64, littleEndian16(0x11)), pastTheEnd},
        {"a sample's data past the end", patched(module, sample + 0x0D, std::string("\x10", 1)), sampleTooLong},
        {"a 16-bit stereo sample", patched(module, sample + 0x1F, "\x06"), sampleTooLong},
        {"almost 2 GB, a loop ending within the file", looped(0x7FFFFFF0, 4000), nullptr},
        {"almost 2 GB, a loop ending past its length", looped(0x7FFFFFF0, 0x7FFFFFF1), sampleTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lie);
        IByteReader* reader =
            new CMemoryFileReader(c.Bytes.data(), static_cast<s32>(c.Bytes.size()), "song.s3m", false);
        const char* const refusal = checkModuleClaims(reader).Refusal;
        EXPECT_STREQ(refusal, c.Refusal);
        reader->drop();
        CModuleStream* stream = openModule(c.Bytes);
        ASSERT_EQ(stream->isOpen(), !c.Refusal);
        if (stream->isOpen()) {
            std::vector<s16> samples(44100 * 2);
            EXPECT_EQ(stream->readFrames(samples.data(), 44100), 44100);
            EXPECT_TRUE(hasSound(samples));
        }
        stream->drop();
    }
}

// Reading an FLT8 module, the module library writes through a pointer it has not set: such a
// module is refused before the library reads it, with the reason; tagged FLT4 it plays.
TEST(ModuleStream, AnFlt8ModuleIsRefusedBeforeTheLibraryReadsIt)
{
    const struct
    {
        const char* Tag;
        const char* Refusal;
    } cases[] = {
        {"FLT8", "it is an FLT8 module, which the library cannot read"},
        {"FLT4", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tag);
        std::string module = modModule(4);
        module.replace(1080, 4, c.Tag);
        IByteReader* reader = new CMemoryFileReader(module.data(), static_cast<s32>(module.size()), "song.mod", false);
        EXPECT_STREQ(checkModuleClaims(reader).Refusal, c.Refusal);
        reader->drop();
        CModuleStream* stream = openModule(module);
        EXPECT_EQ(stream->isOpen(), !c.Refusal);
        stream->drop();
    }
}
