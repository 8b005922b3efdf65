#include "sound/CMemoryFileReader.h"
#include "sound/CSampleData.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"

#include <map>

using namespace wavrel;
using namespace wavrel_test;

namespace {

// Serves files from memory and counts how often each is opened.
class MemoryFiles : public IByteReaderFactory
{
public:
    IByteReader* createFileReader(const c8* fileName) override
    {
        const auto found = Files.find(fileName);
        if (found == Files.end())
            return nullptr;
        ++Opened[fileName];
        return new CMemoryFileReader(found->second.data(), static_cast<s32>(found->second.size()),
                                     fileName, false);
    }

    std::map<std::string, std::string> Files;
    std::map<std::string, int> Opened;
};

// A tone that cannot tell its length.
class UnsizedToneLoader : public ToneLoader
{
public:
    bool acceptsFileName(const c8* name) override { return std::strstr(name, ".endless"); }
    IPcmStream* createAudioStream(IByteReader* reader) override
    {
        class EndlessStream : public ToneStream
        {
        public:
            using ToneStream::ToneStream;
            SPcmFormat getFormat() override
            {
                SPcmFormat format = ToneStream::getFormat();
                format.FrameCount = -1;
                return format;
            }
        };
        return new EndlessStream(reader);
    }
};

// Keeps the sample data of every buffered sound, as a driver's sounds do, and counts the
// streamed ones.
class RecordingEngine : public TestSoundEngine
{
public:
    RecordingEngine() : TestSoundEngine(0)
    {
        addFileFactory(Files);
        UnsizedToneLoader* endless = new UnsizedToneLoader();
        addStreamLoader(endless);
        endless->drop();
    }
    ~RecordingEngine() override
    {
        for (CSampleData* data : SampleData)
            data->drop();
        Files->drop();
    }

    ISound* createBufferedSound(CSampleData* data, ISoundSource* source, bool loop, bool is3D,
                                f32 minD, f32 maxD, bool effects) override
    {
        data->grab();
        SampleData.push_back(data);
        return TestSoundEngine::createBufferedSound(data, source, loop, is3D, minD, maxD, effects);
    }
    ISound* createStreamedSound(IPcmStream* stream, ISoundSource* source, bool loop, bool is3D,
                                f32 minD, f32 maxD, bool effects) override
    {
        ++Streamed;
        return TestSoundEngine::createStreamedSound(stream, source, loop, is3D, minD, maxD,
                                                    effects);
    }

    // Plays the source once and lets the sound go.
    void playOnce(ISoundSource* source)
    {
        ISound* sound = playSource(source, false, false, true, false);
        ASSERT_NE(sound, nullptr);
        sound->drop();
    }

    MemoryFiles* Files = new MemoryFiles();
    std::vector<CSampleData*> SampleData;
    int Streamed = 0;
};

class SoundSource : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        Engine = new RecordingEngine();
    }
    void TearDown() override
    {
        Engine->drop();
        SoundTest::TearDown();
    }

    ISoundSource* addFile(const std::string& name, const std::string& bytes, s32 mode)
    {
        Engine->Files->Files[name] = bytes;
        return Engine->addFileSource(name.c_str(), mode, false);
    }

    RecordingEngine* Engine = nullptr;
};

const std::string FORCED =
    "No streaming was specified, but forcing to play sound streamed (See "
    "ISoundSource::setForcedStreamingThreshold)";

// 16-bit stereo silence of that many frames.
std::string stereoWav(s32 frames)
{
    return wavFile(2, 44100, 16, std::string(static_cast<size_t>(frames) * 4, '\0'));
}

TEST_F(SoundSource, AutomaticModeStreamsAboveHalfAMegabyte)
{
    ISoundSource* exact = addFile("exact.wav", stereoWav(128000), ESM_AUTOMATIC);
    ISoundSource* over = addFile("over.wav", stereoWav(128001), ESM_AUTOMATIC);
    Engine->playOnce(exact);
    EXPECT_EQ(exact->getStreamMode(), ESM_NO_STREAMING);
    EXPECT_NE(exact->getSampleData(), nullptr);
    Engine->playOnce(over);
    EXPECT_EQ(over->getStreamMode(), ESM_STREAMING);
    EXPECT_EQ(over->getSampleData(), nullptr);
    EXPECT_EQ(Engine->Streamed, 1);
    EXPECT_FALSE(Log->contains(FORCED + ": over.wav")) << "automatic streaming is not forced";
}

TEST_F(SoundSource, NoStreamingIsForcedAboveTheThresholdOrForUnknownLengths)
{
    EXPECT_EQ(addFile("any.wav", stereoWav(1), ESM_NO_STREAMING)->getForcedStreamingThreshold(),
              2000000);

    ISoundSource* large = addFile("large.wav", wavFile(1, 8000, 8, std::string(3000, '\x80')),
                                  ESM_NO_STREAMING);
    large->setForcedStreamingThreshold(2999);
    Engine->playOnce(large);
    EXPECT_EQ(large->getStreamMode(), ESM_STREAMING);
    EXPECT_TRUE(Log->contains(FORCED + ": large.wav"));

    ISoundSource* endless = addFile("tone.endless", toneBytes(100), ESM_NO_STREAMING);
    EXPECT_EQ(endless->getPlayLength(), -1);
    EXPECT_EQ(endless->getStreamMode(), ESM_STREAMING);
    EXPECT_TRUE(Log->contains(FORCED + ": tone.endless"));

    // Without forcing, any known length is decoded.
    const std::string big = wavFile(1, 8000, 8, std::string(2500000, '\x80'));
    ISoundSource* memory =
        Engine->addMemorySource(big.data(), static_cast<s32>(big.size()), "big.wav", true);
    memory->setForcedStreamingThreshold(0);
    Engine->playOnce(memory);
    EXPECT_EQ(memory->getStreamMode(), ESM_NO_STREAMING);
    ASSERT_EQ(Engine->SampleData.size(), 1u);
    EXPECT_EQ(Engine->SampleData[0]->getFormat().FrameCount, 2500000);
}

TEST_F(SoundSource, PreloadDecodesAtOnceUnlessStreamed)
{
    const struct
    {
        const char* Name;
        s32 Mode;
        bool Preload;
        int OpenedAtOnce;
    } cases[] = {
        {"auto.wav", ESM_AUTOMATIC, true, 1},
        {"whole.wav", ESM_NO_STREAMING, true, 1},
        {"streamed.wav", ESM_STREAMING, true, 0},
        {"later.wav", ESM_AUTOMATIC, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine->Files->Files[c.Name] = stereoWav(10);
        ASSERT_NE(Engine->addFileSource(c.Name, c.Mode, c.Preload), nullptr);
        EXPECT_EQ(Engine->Files->Opened[c.Name], c.OpenedAtOnce);
    }
    EXPECT_EQ(Engine->findSource("auto.wav", false)->getStreamMode(), ESM_NO_STREAMING);
    Engine->playOnce(Engine->findSource("auto.wav", false));
    EXPECT_EQ(Engine->Files->Opened["auto.wav"], 1) << "the preloaded samples are played";
}

TEST_F(SoundSource, PlayLengthsOfEveryDecoder)
{
    const std::string ogg = encodeOgg(1, 22050, 11025, [](s32, s32) { return 0.0f; });
    const std::string module = modModule(4);
    struct Case
    {
        const char* Name;
        std::string Bytes;
        s32 Milliseconds;
    };
    const Case cases[] = {
        {"half.wav", wavFile(1, 44100, 16, std::string(44100, '\0')), 500},
        {"half.ogg", ogg, 500},
        {"song.mod", module, 479},
        {"long.mod", modModule(64, false, 31), 39679},
        {"endless.endless", toneBytes(10), -1},
        {"missing.wav", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ISoundSource* source = c.Bytes.empty() ? Engine->addFileSource(c.Name, ESM_AUTOMATIC, false)
                                               : addFile(c.Name, c.Bytes, ESM_AUTOMATIC);
        EXPECT_EQ(source->getPlayLength(), c.Milliseconds);
    }
}

TEST_F(SoundSource, SoundsShareTheDecodedSamplesUntilTheyAreDiscarded)
{
    std::string data;
    for (s16 i = 0; i < 100; ++i)
        data += littleEndian16(static_cast<u32>(i));
    ISoundSource* source = addFile("count.wav", wavFile(1, 8000, 16, data), ESM_AUTOMATIC);
    Engine->playOnce(source);
    Engine->playOnce(source);
    ASSERT_EQ(Engine->SampleData.size(), 2u);
    EXPECT_EQ(Engine->SampleData[0], Engine->SampleData[1]);
    EXPECT_EQ(Engine->Files->Opened["count.wav"], 1);

    source->discardSampleData();
    Engine->playOnce(source);
    ASSERT_EQ(Engine->SampleData.size(), 3u);
    EXPECT_NE(Engine->SampleData[2], Engine->SampleData[0]);
    EXPECT_EQ(Engine->Files->Opened["count.wav"], 2) << "decoded again";
    const s16* kept = static_cast<const s16*>(Engine->SampleData[0]->getFrames());
    EXPECT_EQ(kept[99], 99) << "earlier sounds keep their record";
}

TEST_F(SoundSource, DefaultsOfVolumeAndDistances)
{
    ISoundSource* source = addFile("a.wav", stereoWav(10), ESM_AUTOMATIC);
    source->setDefaultVolume(1.5f);
    EXPECT_EQ(source->getDefaultVolume(), 1.0f);
    source->setDefaultVolume(-1.0f);
    EXPECT_EQ(source->getDefaultVolume(), 0.0f);

    EXPECT_EQ(source->getDefaultMaxDistance(), 1000000000.0f);
    source->setDefaultMaxDistance(50.0f);
    EXPECT_EQ(source->getDefaultMaxDistance(), 50.0f);
    source->setDefaultMaxDistance(0.0f);
    EXPECT_EQ(source->getDefaultMaxDistance(), 1000000000.0f);
    Engine->setDefaultMinDistance(3.0f);
    EXPECT_EQ(source->getDefaultMinDistance(), 3.0f);
}

TEST_F(SoundSource, AnAliasPlaysTheTargetDataWithItsOwnDefaults)
{
    ISoundSource* target = addFile("a.wav", stereoWav(10), ESM_AUTOMATIC);
    ISoundSource* alias = Engine->addAliasSource(target, "quiet");
    alias->setDefaultVolume(0.5f);
    ISound* sound = Engine->playSource(alias, false, false, true, false);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getVolume(), 0.5f);
    EXPECT_EQ(target->getDefaultVolume(), 1.0f);
    EXPECT_EQ(alias->getSampleData(), target->getSampleData());
    EXPECT_EQ(alias->getPlayLength(), 0);
    EXPECT_EQ(alias->getFormat().FrameCount, 10);
    sound->drop();
}

} // namespace
