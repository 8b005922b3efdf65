// The 3D sound node over engines whose sounds the tests control: its play modes, following
// the node, stopping on removal, its payload and attributes, and the pan a listener hears
// from the software mixer as the node passes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnRandom.h"
#include "engine/io/CAttributes.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQuelt3DSoundSceneNode.h"
#include "player/nodes/queltNodeCreators.h"
#ifdef TARN_PLAYER_RUNS_SCRIPTS
#include "player/memory/CDocumentMemory.h"
#include "player/memory/soundAllocations.h"
#include "tests/engine/io/testFiles.h"
#include "tests/sound/SoundFixtures.h"
#endif
#include "tests/engine/scene/engineNodesTestSupport.h"
#include "tests/player/nodes/nodeTestSupport.h"
#include "tests/sound/SoundTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

typedef CQuelt3DSoundSceneNode Sound;

// Adds a one-second stereo source of the name to the engine.
void addSource(wavrel::ISoundEngine* engine, const c8* name)
{
    const std::vector<s16> frames(88200, 10000);
    wavrel::SPcmFormat format;
    format.ChannelCount = 2;
    format.FrameCount = 44100;
    format.SampleRate = 44100;
    format.SampleType = wavrel::EST_SIGNED_16_BIT;
    engine->addPcmSource(const_cast<s16*>(frames.data()), static_cast<s32>(frames.size() * 2), name, format, true);
}

class SoundSceneNodeTest : public EngineNodeFixture
{
protected:
    SoundSceneNodeTest() : Engine(new wavrel_test::TestSoundEngine(0)) { addSource(Engine, "beep.wav"); }
    ~SoundSceneNodeTest() override { Engine->drop(); }

    Sound* addSound(const c8* file, s32 mode, wavrel::ISoundEngine* engine = nullptr)
    {
        Sound* node = new Sound(engine ? engine : Engine, Manager->getRootSceneNode(), Manager, 8);
        node->setSoundFileName(file);
        node->setPlayMode(mode);
        node->drop();
        return node;
    }

    wavrel_test::TestSound* playing(const Sound* node)
    {
        return static_cast<wavrel_test::TestSound*>(node->getCurrentSound());
    }

    void frameAt(u32 timeMs)
    {
        setVirtualTime(timeMs);
        Manager->getRootSceneNode()->onAnimate(timeMs);
    }

    wavrel_test::TestSoundEngine* Engine;
};

TEST_F(SoundSceneNodeTest, LoopingPlaysOnAndAnUnplayableFileIsGivenUpAfterOneTry)
{
    Sound* looping = addSound("beep.wav", Sound::EPM_LOOPING);
    Sound* broken = addSound("missing.wav", Sound::EPM_LOOPING);
    Sound* silent = addSound("", Sound::EPM_LOOPING);
    frameAt(1000);
    ASSERT_NE(playing(looping), nullptr);
    EXPECT_TRUE(playing(looping)->isLooped());
    EXPECT_FALSE(playing(looping)->isPaused());
    wavrel::ISound* first = looping->getCurrentSound();
    EXPECT_EQ(broken->getPlayMode(), Sound::EPM_NOTHING);
    EXPECT_EQ(silent->getPlayMode(), Sound::EPM_LOOPING) << "an empty name is no failure";

    addSource(Engine, "missing.wav");
    frameAt(1016);
    EXPECT_EQ(looping->getCurrentSound(), first);
    EXPECT_EQ(broken->getCurrentSound(), nullptr) << "not tried again";
}

// A file that cannot be played is opened once, whatever the mode and however many frames pass,
// so the sound library logs it once; a new file is tried again, and the node's mode stays.
TEST_F(SoundSceneNodeTest, AFileThatCannotBePlayedIsTriedOnceUntilTheFileChanges)
{
    wavrel::ILogger* engineLog = wavrel::getProcessLogger();
    wavrel_test::RecordingLogger* log = new wavrel_test::RecordingLogger();
    wavrel::setProcessLogger(log);
    const auto linesNaming = [log](const char* name) {
        size_t count = 0;
        for (const std::string& line : log->texts())
            count += line.find(name) != std::string::npos;
        return count;
    };
    Sound* looping = addSound("missing-looping.ogg", Sound::EPM_LOOPING);
    Sound* random = addSound("missing-random.ogg", Sound::EPM_RANDOM);
    Sound* once = addSound("missing-once.ogg", Sound::EPM_PLAY_ONCE);
    for (u32 frame = 0; frame < 200; ++frame)
        frameAt(1000 + 16 * frame);
    for (const char* name : {"missing-looping.ogg", "missing-random.ogg", "missing-once.ogg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(linesNaming(name), 1u);
    }
    EXPECT_EQ(random->getPlayMode(), Sound::EPM_RANDOM);
    for (Sound* node : {looping, once})
        EXPECT_EQ(node->getPlayMode(), Sound::EPM_NOTHING);

    random->setSoundFileName("missing-random.ogg");
    frameAt(5000);
    EXPECT_EQ(linesNaming("missing-random.ogg"), 1u) << "the same file";
    random->setSoundFileName("beep.wav");
    frameAt(5016);
    EXPECT_NE(random->getCurrentSound(), nullptr);
    wavrel::setProcessLogger(engineLog);
    log->drop();
}

TEST_F(SoundSceneNodeTest, PlayOnceReplaysOnlyAfterANewFileName)
{
    Sound* node = addSound("beep.wav", Sound::EPM_PLAY_ONCE);
    frameAt(1000);
    ASSERT_NE(playing(node), nullptr);
    EXPECT_FALSE(playing(node)->isLooped());
    playing(node)->finish();
    frameAt(2000);
    frameAt(3000);
    EXPECT_TRUE(node->getCurrentSound()->isFinished()) << "no second start";

    addSource(Engine, "other.wav");
    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    attributes.setAttribute("SoundFileName", "other.wav");
    node->deserializeAttributes(&attributes);
    EXPECT_EQ(node->getCurrentSound(), nullptr) << "the change stops the sound";
    frameAt(3016);
    ASSERT_NE(node->getCurrentSound(), nullptr);
    EXPECT_STREQ(node->getCurrentSound()->getSource()->getName(), "other.wav");

    Sound* unplayable = addSound("missing.wav", Sound::EPM_PLAY_ONCE);
    frameAt(3032);
    EXPECT_EQ(unplayable->getPlayMode(), Sound::EPM_NOTHING);
}

TEST_F(SoundSceneNodeTest, RandomModeWaitsAPauseAfterEachEnd)
{
    Sound* node = addSound("beep.wav", Sound::EPM_RANDOM);
    node->setIntervals(1000, 1000);
    frameAt(5000);
    ASSERT_NE(playing(node), nullptr) << "the first start comes at once";
    EXPECT_FALSE(playing(node)->isLooped());
    frameAt(6000);
    wavrel::ISound* first = node->getCurrentSound();
    EXPECT_NE(first, nullptr) << "still playing";

    setRuntimeRandomSeed(RUNTIME_RANDOM_START_SEED);
    playing(node)->finish();
    frameAt(7000);
    EXPECT_EQ(node->getCurrentSound(), nullptr);
    EXPECT_EQ(node->getNextPlayTime(), 8001u) << "41 mod 2 gives one more millisecond";
    frameAt(8001);
    EXPECT_EQ(node->getCurrentSound(), nullptr);
    frameAt(8002);
    EXPECT_NE(node->getCurrentSound(), nullptr);
}

TEST_F(SoundSceneNodeTest, ThreeDimensionalSoundsFollowTheNodeAndTwoDimensionalOnesDoNot)
{
    Sound* follower = addSound("beep.wav", Sound::EPM_LOOPING);
    Sound* flat = addSound("beep.wav", Sound::EPM_LOOPING);
    flat->setPlayAs2D(true);
    follower->setDistances(7, 70);
    frameAt(1000);
    ASSERT_NE(playing(flat), nullptr);
    EXPECT_FLOAT_EQ(playing(follower)->getMinDistance(), 7);
    EXPECT_FLOAT_EQ(playing(follower)->getMaxDistance(), 70);
    for (Sound* node : {follower, flat})
        node->setPosition(core::vector3df(3, 4, 5));
    frameAt(1016);
    EXPECT_EQ(playing(follower)->getPosition(), wavrel::vector3df(3, 4, 5));
    EXPECT_EQ(playing(flat)->getPosition(), wavrel::vector3df(0, 0, 0));
}

TEST_F(SoundSceneNodeTest, RemovalStopsAtOnceAndReaddingStartsAgain)
{
    for (s32 mode : {Sound::EPM_LOOPING, Sound::EPM_PLAY_ONCE}) {
        Sound* node = addSound("beep.wav", mode);
        frameAt(1000);
        wavrel_test::TestSound* sound = playing(node);
        ASSERT_NE(sound, nullptr);
        sound->grab();
        node->grab();
        node->remove();
        EXPECT_TRUE(sound->Ended) << "mode " << mode;
        EXPECT_EQ(node->getCurrentSound(), nullptr);
        EXPECT_EQ(node->getPlayMode(), mode);
        sound->drop();

        Manager->getRootSceneNode()->addChild(node);
        node->drop();
        frameAt(1016);
        EXPECT_NE(node->getCurrentSound(), nullptr) << "mode " << mode;
        node->remove();
    }
}

TEST_F(SoundSceneNodeTest, PayloadDocumentRoundTripAndCutPayloads)
{
    Sound* source = addSound("#sounds/beep.wav", Sound::EPM_RANDOM);
    source->setIntervals(200, 900);
    source->setVolume(0.5f);
    source->setPlayAs2D(true);
    source->setDistances(3, 30);
    source->setPosition(core::vector3df(1, 2, 3));
    const doctest::Bytes payload = doctest::payloadOf(*source);

    scene::ISceneManager* other = Manager->createNewSceneManager(false);
    doctest::copySceneThroughDocument(Manager, other, {{ESNT_3D_SOUND, createQuelt3DSoundSceneNode}}, nullptr,
                                      Engine);
    ASSERT_EQ(other->getRootSceneNode()->getChildren().size(), 1u);
    Sound* read = dynamic_cast<Sound*>(*other->getRootSceneNode()->getChildren().begin());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(doctest::payloadOf(*read), payload);
    const core::stringc readName = read->getSoundFileName();
    addSource(Engine, readName.c_str());
    other->getRootSceneNode()->onAnimate(1000);
    EXPECT_NE(read->getCurrentSound(), nullptr) << "the reader's sound engine plays it";
    other->drop();

    // A payload cut anywhere reads what is there.
    for (size_t length = 0; length < payload.size(); ++length) {
        Sound* cut = addSound("", Sound::EPM_LOOPING);
        doctest::readPayload(*cut, doctest::Bytes(payload.begin(), payload.begin() + length), nullptr);
        if (length <= 24 || length == payload.size() - 1) {
            EXPECT_EQ(cut->getSoundFileName(), length <= 24 ? core::stringc() : readName) << length;
        }
        cut->remove();
    }
}

TEST_F(SoundSceneNodeTest, AttributesClonesAndWithoutEngine)
{
    Sound* node = addSound("beep.wav", Sound::EPM_RANDOM);
    node->setVolume(0.257f);
    io::CAttributes authoring;
    node->serializeAttributes(&authoring);
    const char* names[] = {"Name",     "Position", "Rotation", "Scale",
                           "Visible",  "SoundFileName", "Volume", "PlayMode",
                           "PlayAs2D", "3DRadius", "MinTimeMsInterval", "MaxTimeMsInterval"};
    ASSERT_EQ(authoring.getAttributeCount(), 12u);
    for (u32 i = 0; i < 12; ++i)
        EXPECT_STREQ(authoring.getAttributeName(static_cast<s32>(i)), names[i]);
    EXPECT_EQ(authoring.getAttributeAsInt("Volume"), 25);
    EXPECT_STREQ(authoring.getAttributeAsEnumeration("PlayMode"), "random");
    core::array<core::stringc> literals;
    authoring.getAttributeEnumerationLiterals("SoundFileName", literals);
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(literals[0], "beep.wav");
    EXPECT_EQ(literals[2], "<select>");

    frameAt(1000);
    authoring.setAttribute("Volume", 150);
    authoring.setAttribute("3DRadius", 12.f);
    node->deserializeAttributes(&authoring);
    EXPECT_FLOAT_EQ(node->getVolume(), 1.f);
    ASSERT_NE(playing(node), nullptr) << "the same file and mode keep playing";
    EXPECT_FLOAT_EQ(playing(node)->getVolume(), 1.f);
    EXPECT_FLOAT_EQ(playing(node)->getMaxDistance(), 10000000.f);

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    node->serializeAttributes(&engine, &engineForm);
    EXPECT_EQ(engine.getAttributeCount(), 0u);

    // The values the attributes carry exactly come back the same through them.
    Sound* exact = addSound("beep.wav", Sound::EPM_RANDOM);
    exact->setVolume(0.5f);
    exact->setDistances(30, 10000000);
    exact->setIntervals(100, 300);
    io::CAttributes exactAttributes;
    exact->serializeAttributes(&exactAttributes);
    Sound* mirror = addSound("", Sound::EPM_LOOPING);
    mirror->deserializeAttributes(&exactAttributes);
    EXPECT_EQ(doctest::payloadOf(*mirror), doctest::payloadOf(*exact)) << "the attribute form round trip";

    Sound* copy = dynamic_cast<Sound*>(node->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCurrentSound(), nullptr);
    EXPECT_EQ(doctest::payloadOf(*copy), doctest::payloadOf(*node));
    frameAt(1016);
    EXPECT_NE(copy->getCurrentSound(), nullptr) << "the clone plays its own sound";
    EXPECT_NE(copy->getCurrentSound(), node->getCurrentSound());

    Sound* alone = new Sound(nullptr, Manager->getRootSceneNode(), Manager, 9);
    alone->setSoundFileName("beep.wav");
    alone->drop();
    io::CAttributes plain;
    alone->serializeAttributes(&plain);
    EXPECT_EQ(plain.getAttributeType("SoundFileName"), io::EAT_STRING);
    frameAt(1032);
    EXPECT_EQ(alone->getPlayMode(), Sound::EPM_NOTHING) << "nothing to play it with";
}

#ifdef TARN_PLAYER_RUNS_SCRIPTS
// A copy that a document's native makes, or a node whose sound a native changes, plays for the
// document: its sound, started later in a frame, counts for it. While the document holds more
// than its bound the sound waits, without giving up, and the document's own nodes play on.
// (Where scripts do not run, nothing counts.)
TEST_F(SoundSceneNodeTest, SoundsOfWhatADocumentMadeCountForItAndWaitWhileItHasNoRoom)
{
    countSoundAllocations();
    CDocumentMemory memory(1 << 20);
    Sound* own = addSound("beep.wav", Sound::EPM_LOOPING);
    Sound* changed = addSound("", Sound::EPM_LOOPING);
    Sound* copy = nullptr;
    {
        const core::CAllocationOwner owner(memory.account());
        copy = static_cast<Sound*>(own->clone());
        io::CAttributes attributes;
        attributes.addString("SoundFileName", "beep.wav");
        attributes.addEnum("PlayMode", "play_once", std::vector<const c8*>{"nothing", "random", "looping", "play_once", nullptr}.data());
        changed->deserializeAttributes(&attributes);
    }
    const s64 filler = static_cast<s64>(memory.bound() - memory.held()) + 1;
    memory.addMeasured(filler);
    frameAt(1000);
    EXPECT_NE(playing(own), nullptr);
    for (Sound* waiting : {copy, changed}) {
        EXPECT_EQ(playing(waiting), nullptr);
        EXPECT_NE(waiting->getPlayMode(), Sound::EPM_NOTHING) << "not given up";
    }

    memory.addMeasured(-filler);
    const u64 made = memory.held();
    frameAt(1016);
    u64 held = memory.held();
    for (Sound* node : {copy, changed}) {
        ASSERT_NE(playing(node), nullptr);
        node->stopSound();
        Engine->update();
        EXPECT_LT(memory.held(), held) << "its sound counted";
        held = memory.held();
    }
    EXPECT_EQ(held, made);
}

// A copy's module or Ogg Vorbis file that the document has no room for, its samples or decoding
// tables with what the library keeps beside them, is not read; the copy waits, without giving up,
// until the room is there, reading the file again no more than once a second.
TEST_F(SoundSceneNodeTest, ACopysSoundFileWaitsForTheRoomItsDecodingLibraryNeeds)
{
    countSoundAllocations();
    const tarn::test::ScratchFolder folder;
    folder.writeFile("song.s3m", tarn::test::bytesOf(wavrel_test::s3mModule(4000, 4000)));
    // Long enough to be streamed, not decoded whole into its source.
    const wavrel::s32 rate = 44100;
    folder.writeFile("tone.ogg", tarn::test::bytesOf(wavrel_test::encodeOgg(2, rate, 12 * rate, [](wavrel::s32 frame, wavrel::s32) {
                         return std::sin(frame * 0.05f) / 2;
                     })));
    wavrel_test::TestSoftwareEngine* engine = new wavrel_test::TestSoftwareEngine();
    for (const char* file : {"song.s3m", "tone.ogg"}) {
        SCOPED_TRACE(file);
        CDocumentMemory memory(1 << 20);
        Sound* own = addSound((folder.path() / file).string().c_str(), Sound::EPM_LOOPING, engine);
        Sound* copy = nullptr;
        {
            const core::CAllocationOwner owner(memory.account());
            copy = static_cast<Sound*>(own->clone());
        }
        const s64 filler = static_cast<s64>(memory.bound() - memory.held()) - (64 << 10);
        memory.addMeasured(filler);
        frameAt(1000);
        EXPECT_NE(own->getCurrentSound(), nullptr);
        EXPECT_EQ(copy->getCurrentSound(), nullptr);
        EXPECT_EQ(copy->getPlayMode(), Sound::EPM_LOOPING) << "not given up";

        memory.addMeasured(-filler);
        const u64 refusals = core::CAllocationOwner::refusals();
        for (u32 time = 1016; time < 2000; time += 16)
            frameAt(time);
        EXPECT_EQ(copy->getCurrentSound(), nullptr);
        EXPECT_EQ(core::CAllocationOwner::refusals(), refusals) << "no try";
        frameAt(2000);
        EXPECT_NE(copy->getCurrentSound(), nullptr);
        for (Sound* node : {own, copy})
            node->remove();
    }
    engine->drop();
}
#endif

// The software mixer's output while the node passes in front of a listener looking along
// +Z, from x = -40 to x = 40.
TEST(SoundSceneNodeMix, PansFromLeftToRightAsTheNodePassesTheListener)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, {64, 64});
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    wavrel_test::TestSoftwareEngine* engine = new wavrel_test::TestSoftwareEngine();
    addSource(engine, "hum.wav");
    engine->setListener(wavrel::vector3df(0, 0, 0), wavrel::vector3df(0, 0, 1), wavrel::vector3df(),
                        wavrel::vector3df(0, 1, 0));
    Sound* node = new Sound(engine, manager->getRootSceneNode(), manager, 1);
    node->setSoundFileName("hum.wav");
    node->setDistances(50, -1);

    std::vector<f32> balance;
    std::vector<s16> out(2 * 256);
    for (f32 x = -40; x <= 40; x += 20) {
        node->setPosition(core::vector3df(x, 0, 10));
        manager->getRootSceneNode()->onAnimate(1000);
        engine->update();
        engine->mixFrames(out.data(), 256);
        f32 left = 0, right = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            left += std::abs(out[i]);
            right += std::abs(out[i + 1]);
        }
        balance.push_back((right - left) / (right + left));
    }
    EXPECT_LT(balance.front(), -0.5f) << "heard on the left";
    EXPECT_GT(balance.back(), 0.5f) << "heard on the right";
    for (size_t i = 1; i < balance.size(); ++i)
        EXPECT_GE(balance[i], balance[i - 1]) << "step " << i;

    node->drop();
    engine->drop();
    manager->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace
