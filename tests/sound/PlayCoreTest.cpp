#include "sound/wavrel.h"
#include "tests/sound/SoundTestSupport.h"

using namespace wavrel;
using namespace wavrel_test;

namespace {

class PlayCore : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        Engine = new TestSoundEngine(0);
        const std::string tone = toneBytes(2205);
        Source = Engine->addMemorySource(tone.data(), static_cast<s32>(tone.size()), "beep.tone",
                                         true);
        ASSERT_NE(Source, nullptr);
    }
    void TearDown() override
    {
        Engine->drop();
        SoundTest::TearDown();
    }

    TestSound* play(bool track, bool startPaused = false)
    {
        return static_cast<TestSound*>(Engine->playSource(Source, false, startPaused, track, false));
    }

    TestSoundEngine* Engine = nullptr;
    ISoundSource* Source = nullptr;
};

TEST_F(PlayCore, HandlesOnlyWhenAsked)
{
    EXPECT_EQ(play(false), nullptr);
    EXPECT_TRUE(Engine->isSourcePlaying(Source));
    EXPECT_TRUE(Engine->isFilePlaying("beep.tone"));
    EXPECT_FALSE(Engine->isFilePlaying("Beep.tone"));

    TestSound* tracked = play(true);
    ASSERT_NE(tracked, nullptr);
    EXPECT_EQ(tracked->getReferenceCount(), 2) << "the playing list's and the caller's";
    EXPECT_FALSE(tracked->isPaused());
    EXPECT_EQ(tracked->Plays, 1);
    EXPECT_EQ(tracked->getSource(), Source);

    TestSound* paused = play(false, true);
    ASSERT_NE(paused, nullptr) << "a sound that starts paused is always returned";
    EXPECT_TRUE(paused->isPaused());
    EXPECT_EQ(paused->Plays, 0);
    paused->setPaused(false);
    EXPECT_EQ(paused->Plays, 1);

    TestSound* withEffects =
        static_cast<TestSound*>(Engine->playSource(Source, false, false, false, true));
    ASSERT_NE(withEffects, nullptr);

    Engine->setAllPaused(true);
    EXPECT_TRUE(tracked->isPaused());
    EXPECT_TRUE(paused->isPaused());
    for (TestSound* sound : {tracked, paused, withEffects})
        sound->drop();

    EXPECT_EQ(Engine->playSource(nullptr, false, false, true, false), nullptr);
}

TEST_F(PlayCore, SoundsStartFromTheSourceDefaultsAndTheEngineState)
{
    Source->setDefaultVolume(0.5f);
    Source->setDefaultMinDistance(2.0f);
    Source->setDefaultMaxDistance(40.0f);
    Engine->setMasterVolume(0.8f);
    Engine->setRolloffFactor(25.0f);
    const vector3df position(1.0f, 2.0f, 3.0f), look(0.0f, 0.0f, 1.0f), up(0.0f, 0.0f, -1.0f);
    Engine->setListener(position, look, vector3df(9.0f, 9.0f, 9.0f), up);

    TestSound* sound = static_cast<TestSound*>(
        Engine->playSourceAt(Source, vector3df(5.0f, 0.0f, 0.0f), true, true, true, false));
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->is3D());
    EXPECT_EQ(sound->getPosition(), vector3df(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(sound->getVolume(), 0.5f);
    EXPECT_EQ(sound->getMinDistance(), 2.0f);
    EXPECT_EQ(sound->getMaxDistance(), 40.0f);
    EXPECT_TRUE(sound->isLooped());
    EXPECT_EQ(sound->Ticks, 1) << "one tick before anything is heard";
    EXPECT_EQ(sound->LastTick.MasterVolume, 0.8f);
    EXPECT_EQ(sound->LastTick.Position, position);
    EXPECT_EQ(sound->LastTick.LookDirection, look);
    EXPECT_EQ(sound->LastTick.UpVector, up);
    EXPECT_EQ(sound->LastTick.RolloffFactor, 10.0f) << "clamped to 0..10";
    EXPECT_FALSE(sound->LastTick.LinearRolloff);

    Engine->update();
    EXPECT_EQ(sound->Ticks, 2);
    EXPECT_EQ(sound->getPlayLength(), 100);
    sound->drop();
}

TEST_F(PlayCore, MasterVolumeReachesTheSoundsAtOnceWithoutTheThread)
{
    TestSound* sound = play(true);
    const s32 ticks = sound->Ticks;
    Engine->setMasterVolume(0.5f);
    EXPECT_EQ(sound->Ticks, ticks + 1);
    EXPECT_EQ(sound->LastTick.MasterVolume, 0.5f);
    Engine->setMasterVolume(0.5f);
    EXPECT_EQ(sound->Ticks, ticks + 1) << "an unchanged value updates nothing";
    sound->drop();

    TestSoundEngine* threaded = new TestSoundEngine(MULTI_THREADED);
    threaded->setMasterVolume(0.5f);
    EXPECT_EQ(threaded->Updates, 0) << "the update thread brings it to the sounds";
    EXPECT_EQ(threaded->getMasterVolume(), 0.5f);
    threaded->drop();
}

TEST_F(PlayCore, AliasPlaysTheTargetWithItsOwnDefaults)
{
    ISoundSource* alias = Engine->addAliasSource(Source, "quiet beep");
    alias->setDefaultVolume(0.5f);
    TestSound* sound = static_cast<TestSound*>(Engine->playSource(alias, false, false, true, false));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getVolume(), 0.5f);
    EXPECT_EQ(Source->getDefaultVolume(), 1.0f);
    EXPECT_EQ(alias->getPlayLength(), 100);
    sound->drop();
}

TEST_F(PlayCore, StopReceiversLearnWhy)
{
    StopRecorder receiver;
    int tags[3];
    TestSound* ended = play(true);
    TestSound* stopped = play(true);
    TestSound* untouched = play(true);
    ended->setStopReceiver(&receiver, &tags[0]);
    stopped->setStopReceiver(&receiver, &tags[1]);
    untouched->setStopReceiver(&receiver, &tags[2]);

    ended->finish();
    stopped->stop();
    EXPECT_TRUE(receiver.Calls.empty()) << "told at the next update";
    Engine->update();
    ASSERT_EQ(receiver.Calls.size(), 2u);
    EXPECT_EQ(receiver.Calls[0].Sound, ended);
    EXPECT_EQ(receiver.Calls[0].Reason, ESEC_SOUND_FINISHED_PLAYING);
    EXPECT_EQ(receiver.Calls[0].UserValue, &tags[0]);
    EXPECT_EQ(receiver.Calls[1].Reason, ESEC_SOUND_STOPPED_BY_USER);
    EXPECT_EQ(ended->getReferenceCount(), 1) << "the engine let go";
    EXPECT_TRUE(ended->isFinished());

    Engine->stopAll();
    ASSERT_EQ(receiver.Calls.size(), 3u);
    EXPECT_EQ(receiver.Calls[2].Sound, untouched);
    EXPECT_EQ(receiver.Calls[2].Reason, ESEC_SOUND_FINISHED_PLAYING);
    EXPECT_FALSE(Engine->isSourcePlaying(Source));
    for (TestSound* sound : {ended, stopped, untouched})
        sound->drop();
}

TEST_F(PlayCore, RemovingTheSourceStopsItsSounds)
{
    const std::string tone = toneBytes(10);
    ISoundSource* other =
        Engine->addMemorySource(tone.data(), static_cast<s32>(tone.size()), "other.tone", true);
    StopRecorder receiver;
    TestSound* removed = play(true);
    removed->setStopReceiver(&receiver, nullptr);
    TestSound* survivor = static_cast<TestSound*>(Engine->playSource(other, false, false, true, false));

    Engine->removeSource(Source);
    ASSERT_EQ(receiver.Calls.size(), 1u);
    EXPECT_EQ(receiver.Calls[0].Reason, ESEC_SOUND_STOPPED_BY_SOURCE_REMOVAL);
    EXPECT_TRUE(removed->isFinished());
    EXPECT_FALSE(survivor->isFinished());
    EXPECT_TRUE(Engine->isSourcePlaying(other));

    survivor->setStopReceiver(&receiver, nullptr);
    Engine->removeAllSources();
    ASSERT_EQ(receiver.Calls.size(), 2u);
    EXPECT_EQ(receiver.Calls[1].Reason, ESEC_SOUND_STOPPED_BY_SOURCE_REMOVAL);
    EXPECT_EQ(Engine->getSourceCount(), 0);
    removed->drop();
    survivor->drop();
}

TEST_F(PlayCore, SoundsKeptAfterTheEngineIsGoneAreInert)
{
    TestSound* sound = play(true);
    Source->grab();
    Engine->drop();
    Engine = new TestSoundEngine(0);
    sound->setVolume(0.3f);
    EXPECT_EQ(sound->getVolume(), 0.0f);
    EXPECT_TRUE(sound->isFinished());
    sound->drop();
    Source->drop();
}

TEST_F(PlayCore, FilesArePlayedThroughTheirSource)
{
    ScratchFolder folder;
    folder.writeFile("Sound/Beep.tone", toneBytes(441));
    std::filesystem::current_path(folder.Path);

    TestSound* sound = static_cast<TestSound*>(
        Engine->playFile("sound\\beep.tone", false, false, true, ESM_STREAMING, false));
    ASSERT_NE(sound, nullptr);
    ISoundSource* source = Engine->findSource("sound\\beep.tone", false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->getStreamMode(), ESM_STREAMING);
    EXPECT_EQ(source->getPlayLength(), 20);
    sound->drop();

    EXPECT_EQ(Engine->playFile("missing.tone", false, false, true, ESM_AUTOMATIC, false), nullptr);
    EXPECT_TRUE(Log->contains("Could not open sound file: missing.tone"));
    EXPECT_NE(Engine->findSource("missing.tone", false), nullptr) << "the source stays";
}

using NullDriver = SoundTest;

TEST_F(NullDriver, PlaysNothingButStillOpensItsSources)
{
    ScratchFolder folder;
    folder.writeFile("beep.tone", toneBytes(441));
    std::filesystem::current_path(folder.Path);
    ISoundEngine* engine = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    Log->clear();

    EXPECT_EQ(engine->playFile("beep.tone", false, false, true, ESM_AUTOMATIC, false), nullptr);
    EXPECT_EQ(engine->playFileAt("missing.tone", vector3df(1.0f, 0.0f, 0.0f), true, true, true,
                                 ESM_AUTOMATIC, true),
              nullptr);
    EXPECT_EQ(engine->getSourceCount(), 2);
    // The built-in WAV reader is among the loaders given the data regardless of its name.
    EXPECT_EQ(Log->texts(), (std::vector<std::string>{
                                "Unknown wave header in file",
                                "Could not open audio stream for sound file: beep.tone",
                                "Could not open sound file: missing.tone"}));

    // With a loader for the kind, the source learns its format although nothing plays.
    ToneLoader* loader = new ToneLoader();
    engine->addStreamLoader(loader);
    loader->drop();
    EXPECT_EQ(engine->playFile("beep.tone", false, false, true, ESM_AUTOMATIC, false), nullptr);
    EXPECT_EQ(engine->findSource("beep.tone", false)->getPlayLength(), 20);
    EXPECT_EQ(engine->findSource("beep.tone", false)->getStreamMode(), ESM_NO_STREAMING);
    EXPECT_NE(engine->findSource("beep.tone", false)->getSampleData(), nullptr);
    engine->drop();
}

TEST_F(NullDriver, LoaderChoiceAsksNewestLoadersFirstAndThenByContent)
{
    // Takes any name, but only data of exactly 6 bytes, and counts its attempts.
    class PickyLoader : public IPcmStreamLoader
    {
    public:
        bool acceptsFileName(const c8*) override { return false; }
        IPcmStream* createAudioStream(IByteReader* reader) override
        {
            ++Attempts;
            char byte;
            reader->read(&byte, 1); // moves the reader; the engine must rewind it
            return reader->getSize() == 6 ? new ToneStream(reader) : nullptr;
        }
        int Attempts = 0;
    };

    ISoundEngine* engine = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    ToneLoader* tone = new ToneLoader();
    PickyLoader* picky = new PickyLoader();
    engine->addStreamLoader(tone);
    engine->addStreamLoader(picky);

    const std::string six = toneBytes(3);
    ISoundSource* unnamed = engine->addMemorySource(six.data(), 6, "no extension", true);
    EXPECT_EQ(unnamed->getPlayLength(), 0) << "3 frames at 22050 Hz";
    EXPECT_EQ(picky->Attempts, 1) << "second pass, newest loader first";
    EXPECT_EQ(unnamed->getFormat().FrameCount, 3);

    Log->clear();
    const std::string odd = "12345";
    ISoundSource* broken = engine->addMemorySource(odd.data(), 5, "Song.MP3.tone", true);
    EXPECT_EQ(broken->getPlayLength(), -1);
    EXPECT_EQ(picky->Attempts, 2);
    EXPECT_EQ(Log->texts(), (std::vector<std::string>{
                                "Unknown wave header in file",
                                "Could not open audio stream for sound file (maybe the Wavrel mp3 "
                                "plugin is missing?): song.mp3.tone"}));
    tone->drop();
    picky->drop();
    engine->drop();
}

TEST_F(NullDriver, PcmSourcesNeverReadPastTheirBlock)
{
    ISoundEngine* engine = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    std::vector<s16> frames(8, 7);
    SPcmFormat format;
    format.ChannelCount = 2;
    format.FrameCount = 1000; // far more than the 16 bytes given
    format.SampleRate = 1000;
    format.SampleType = EST_SIGNED_16_BIT;
    for (bool copy : {true, false}) {
        ISoundSource* source = engine->addPcmSource(frames.data(), 16, copy ? "copy" : "view",
                                                    format, copy);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->getFormat().FrameCount, 4);
        EXPECT_EQ(source->getPlayLength(), 4);
        const s16* data = static_cast<const s16*>(source->getSampleData());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data == frames.data(), !copy);
        EXPECT_EQ(data[7], 7);
    }
    engine->drop();
}

} // namespace
