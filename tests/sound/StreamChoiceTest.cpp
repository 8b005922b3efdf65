#include "fuzz/fuzzSoundStreams.h"
#include "sound/CMemoryFileReader.h"
#include "sound/CSoundEngineNull.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/seedCorpus.h"

#include <iterator>

using namespace wavrel;
using namespace wavrel_test;

namespace {

class StreamChoice : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        IFileAccess* fileAccess = new CFileAccess();
        Engine = new CSoundEngineNull(fileAccess, 0);
        fileAccess->drop();
        Log->clear();
    }
    void TearDown() override
    {
        Engine->drop();
        SoundTest::TearDown();
    }

    // The format of the stream the built-in loaders choose, or channel count 0 for none.
    SPcmFormat choose(const std::string& bytes, const char* name)
    {
        IByteReader* reader =
            new CMemoryFileReader(bytes.data(), static_cast<s32>(bytes.size()), name, false);
        IPcmStream* stream = Engine->openAudioStream(reader);
        reader->drop();
        if (!stream)
            return SPcmFormat();
        const SPcmFormat format = stream->getFormat();
        stream->drop();
        return format;
    }

    CSoundEngine* Engine = nullptr;
};

TEST_F(StreamChoice, BuiltInLoadersFindEveryKindByNameOrContent)
{
    const std::string wav = wavFile(1, 8000, 8, "abc");
    const std::string ogg = encodeOgg(2, 32000, 500, [](s32, s32) { return 0.0f; });
    const std::string module = modModule(2);
    struct Case
    {
        const char* Name;
        const std::string& Bytes;
        s32 Channels, Rate;
    };
    const Case cases[] = {
        {"a.wav", wav, 1, 8000},
        // The module loader is asked first and refuses; the WAV loader then reads from 0.
        {"Song.XM.wav", wav, 1, 8000},
        {"b.ogg", ogg, 2, 32000},
        {"c.mod", module, 2, 44100},
        {"no extension", module, 2, 44100},
        {"ogg named.wav", ogg, 2, 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SPcmFormat format = choose(c.Bytes, c.Name);
        EXPECT_EQ(format.ChannelCount, c.Channels);
        EXPECT_EQ(format.SampleRate, c.Rate);
    }
    EXPECT_EQ(Log->texts(), std::vector<std::string>{"Unknown wave header in file"})
        << "only the Ogg data named .wav reached the WAV reader";
}

TEST_F(StreamChoice, DataNoLoaderTakesIsReportedWithItsName)
{
    const std::string surround = encodeOgg(3, 8000, 100, [](s32, s32) { return 0.0f; });
    EXPECT_EQ(choose(surround, "Surround.ogg").ChannelCount, 0);
    EXPECT_EQ(choose(wavFile(1, 8000, 4, "ab"), "tune.MP3").ChannelCount, 0);
    EXPECT_EQ(Log->texts(),
              (std::vector<std::string>{
                  "Ogg Vorbis file refused, it has more than 2 channels: surround.ogg",
                  "Wave file has an unsupported bits per sample size: 4",
                  "Wave file has unknown or not supported format.",
                  "Could not open audio stream for sound file (maybe the Wavrel mp3 plugin is "
                  "missing?): tune.mp3"}));
}

// A file that bears a format's signature and that its stream refuses is given to no other
// loader, whatever its name; one line says why, with the file's name. Page markers are no
// module: a file that the module library's MOD reader would take as 15 samples is no module
// without a MOD module's tag.
TEST_F(StreamChoice, AFileRefusedAsItsOwnFormatIsTriedAsNoOther)
{
    std::string markers;
    while (markers.size() < (1u << 20))
        markers += "OggS";
    const std::string damaged = "Ogg Vorbis file refused, its pages are damaged or missing: ";
    const std::string lyingSample = "Module file refused, a sample claims more than its file holds: ";
    const struct
    {
        const char* Name;
        std::string Bytes;
        std::string Line;
    } cases[] = {
        {"Markers.ogg", markers, damaged + "markers.ogg"},
        {"markers.mod", markers, damaged + "markers.mod"},
        {"markers", markers, damaged + "markers"},
        {"nothing.ogg", "OggS", "Ogg Vorbis file refused, it holds no Vorbis stream: nothing.ogg"},
        {"Lying.S3M", s3mModule(0x7FFFFFF0u), lyingSample + "lying.s3m"},
        {"lying.ogg", xmModule(0x7FFFFFF0u), lyingSample + "lying.ogg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Log->clear();
        EXPECT_EQ(choose(c.Bytes, c.Name).ChannelCount, 0);
        EXPECT_EQ(Log->texts(), std::vector<std::string>{c.Line});
    }
}

// A module is known by its signature alone: a MOD module by the tag after its samples' records.
TEST_F(StreamChoice, ModulesAreKnownByTheirSignatures)
{
    const std::string module = modModule(2);
    const size_t tagStart = 1080;
    ASSERT_EQ(module.substr(tagStart, 4), "M.K.");
    const struct
    {
        const char* Tag;
        bool Module;
    } cases[] = {
        {"M.K.", true}, {"4CHN", true}, {"FLT4", true}, {"M!K!", true},
        {"M.K!", false}, {"CHN4", false}, {"\0\0\0\0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tag);
        std::string tagged = module;
        tagged.replace(tagStart, 4, std::string(c.Tag, 4));
        Log->clear();
        EXPECT_EQ(choose(tagged, "song.mod").ChannelCount, c.Module ? 2 : 0);
        EXPECT_EQ(Log->contains("Could not open audio stream for sound file: song.mod"), !c.Module);
    }
}

TEST(SoundCorpus, EverySeedReadsCleanly)
{
    setStandardOutput(false);
    const auto seeds = tarn::test::readSeedCorpus("sound");
    EXPECT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        fuzz::fuzzSoundStreams(seed.data(), seed.size());
}

} // namespace
