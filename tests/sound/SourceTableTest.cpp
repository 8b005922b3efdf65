#include "sound/wavrel.h"
#include "tests/sound/SoundTestSupport.h"

using namespace wavrel;
using namespace wavrel_test;

namespace {

class SourceTable : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        Engine = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
        ASSERT_NE(Engine, nullptr);
        Log->clear();
    }
    void TearDown() override
    {
        Engine->drop();
        SoundTest::TearDown();
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (s32 i = 0; i < Engine->getSourceCount(); ++i)
            result.push_back(Engine->getSourceAt(i)->getName());
        return result;
    }

    ISoundEngine* Engine = nullptr;
};

TEST_F(SourceTable, SortedBySignedBytesWithPrefixesFirst)
{
    // 0xC3 is negative as a signed character, so it sorts before every ASCII letter.
    for (const char* name : {"b.wav", "a.wav", "\xC3\xA9t\xC3\xA9.wav", "B.wav", "a.wa", "a.wav1"})
        ASSERT_NE(Engine->addFileSource(name, ESM_AUTOMATIC, false), nullptr) << name;
    EXPECT_EQ(names(), (std::vector<std::string>{"\xC3\xA9t\xC3\xA9.wav", "B.wav", "a.wa", "a.wav",
                                                 "a.wav1", "b.wav"}));
    EXPECT_EQ(Engine->getSourceAt(-1), nullptr);
    EXPECT_EQ(Engine->getSourceAt(6), nullptr);
    for (const std::string& name : names())
        EXPECT_STREQ(Engine->findSource(name.c_str(), false)->getName(), name.c_str());
}

TEST_F(SourceTable, FindAddsOnlyWhenAskedAndOnlyOnce)
{
    EXPECT_EQ(Engine->findSource("music\\Theme.ogg", false), nullptr);
    ISoundSource* added = Engine->findSource("music\\Theme.ogg", true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getStreamMode(), ESM_AUTOMATIC);
    EXPECT_EQ(Engine->findSource("music\\Theme.ogg", true), added);
    EXPECT_EQ(Engine->findSource("music\\theme.ogg", false), nullptr) << "case-sensitive";
    EXPECT_EQ(Engine->findSource("music/Theme.ogg", false), nullptr) << "names are not paths";
    EXPECT_EQ(Engine->getSourceCount(), 1);
    EXPECT_TRUE(Log->texts().empty());
}

TEST_F(SourceTable, AddOperationsRefuseExistingNamesAndEmptyMemory)
{
    char bytes[4] = {1, 2, 3, 4};
    SPcmFormat format;
    format.ChannelCount = 1;
    format.FrameCount = 2;
    format.SampleRate = 8000;
    format.SampleType = EST_SIGNED_16_BIT;

    ISoundSource* file = Engine->addFileSource("shot.wav", ESM_STREAMING, false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getStreamMode(), ESM_STREAMING);
    EXPECT_NE(Engine->addFileSource("Shot.wav", ESM_AUTOMATIC, false), nullptr);
    EXPECT_EQ(Engine->addFileSource("shot.wav", ESM_AUTOMATIC, false), nullptr);
    EXPECT_EQ(Engine->addMemorySource(bytes, 4, "shot.wav", true), nullptr);
    EXPECT_EQ(Engine->addPcmSource(bytes, 4, "shot.wav", format, true), nullptr);
    EXPECT_EQ(Engine->addAliasSource(file, "shot.wav"), nullptr);
    EXPECT_EQ(Engine->addMemorySource(bytes, 0, "empty", true), nullptr);
    EXPECT_EQ(Engine->addMemorySource(nullptr, 4, "null", true), nullptr);
    EXPECT_EQ(Engine->addPcmSource(bytes, -1, "negative", format, true), nullptr);
    EXPECT_EQ(Engine->getSourceCount(), 2);

    const std::string exists = "Cannot add sound source, it exists already: shot.wav";
    EXPECT_EQ(Log->texts(), (std::vector<std::string>{
                                exists, exists, exists, exists,
                                "Cannot add sound source from empty memory: empty",
                                "Cannot add sound source from empty memory: null",
                                "Cannot add sound source from empty memory: negative"}));

    ISoundSource* memory = Engine->addMemorySource(bytes, 4, "mem", true);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->getStreamMode(), ESM_NO_STREAMING);
    ISoundSource* alias = Engine->addAliasSource(file, "alias");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->getStreamMode(), ESM_STREAMING) << "the alias answers for its target";
}

TEST_F(SourceTable, SourceDefaults)
{
    ISoundSource* source = Engine->addFileSource("a.tone", ESM_AUTOMATIC, false);
    EXPECT_EQ(source->getDefaultMaxDistance(), 1000000000.0f);
    source->setDefaultMaxDistance(50.0f);
    EXPECT_EQ(source->getDefaultMaxDistance(), 50.0f);
    source->setDefaultMaxDistance(0.0f);
    Engine->setDefaultMaxDistance(70.0f);
    EXPECT_EQ(source->getDefaultMaxDistance(), 70.0f) << "the engine's default again";
    EXPECT_EQ(source->getDefaultMinDistance(), 1.0f);
    source->setDefaultVolume(1.5f);
    EXPECT_EQ(source->getDefaultVolume(), 1.0f);
    source->setDefaultVolume(-1.0f);
    EXPECT_EQ(source->getDefaultVolume(), 0.0f);
}

TEST_F(SourceTable, Removal)
{
    ISoundSource* kept = Engine->addFileSource("kept.wav", ESM_AUTOMATIC, false);
    ISoundSource* gone = Engine->addFileSource("gone.wav", ESM_AUTOMATIC, false);
    kept->grab();
    gone->grab();

    Engine->removeSourceNamed("missing.wav");
    EXPECT_EQ(Log->texts(),
              std::vector<std::string>{"Cannot find sound source to remove: missing.wav"});
    Engine->removeSource(gone);
    EXPECT_EQ(names(), std::vector<std::string>{"kept.wav"});
    EXPECT_EQ(gone->getReferenceCount(), 1) << "the table let go of it";
    EXPECT_EQ(gone->getEngine(), nullptr);
    EXPECT_EQ(Engine->playSource(gone, false, true, true, false), nullptr)
        << "a removed source no longer plays";

    Engine->removeSourceNamed("kept.wav");
    EXPECT_EQ(Engine->getSourceCount(), 0);
    Engine->removeSource(nullptr);
    kept->drop();
    gone->drop();
}

} // namespace
