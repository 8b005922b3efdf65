// Running the sound, scene and program actions in a scene of the null device, with a
// sound engine that records what it is asked to play.
#include <gtest/gtest.h>

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/actions/CVQActionExecuteJavaScript.h"
#include "player/actions/CVQActionPlaySound.h"
#include "player/actions/CVQActionQuitApplication.h"
#include "player/actions/CVQActionReloadScene.h"
#include "player/actions/CVQActionSetActiveCamera.h"
#include "player/actions/CVQActionStopSound.h"
#include "player/actions/CVQActionSwitchToScene.h"
#include "player/script/IScriptEngine.h"
#include "player/script/createScriptEngine.h"
#include "sound/CFileAccess.h"
#include "sound/CSoundEngineWinMM.h"
#include "sound/ISound.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/document/documentDevice.h"
#include "tests/support/testAllocationOwner.h"

namespace {

using namespace tarn;
using namespace actiontest;

const char* const SOUND_NAME = "/data/shot.wav";

// The software engine, recording every play request and keeping the sounds it returns.
class CRecordingSoundEngine : public wavrel::CSoundEngineWinMM
{
public:
    struct SPlay
    {
        std::string File;
        bool At;
        wavrel::vector3df Position;
        bool Looped;
        bool StartPaused;
        bool Track;
        s32 StreamMode;
        wavrel::ISound* Sound;
    };

    explicit CRecordingSoundEngine(wavrel::IFileAccess* access) : CSoundEngineWinMM(access, 0) {}
    ~CRecordingSoundEngine() override { clearPlays(); }

    void clearPlays()
    {
        for (SPlay& play : Plays)
            if (play.Sound)
                play.Sound->drop();
        Plays.clear();
    }

    wavrel::ISound* playFile(const c8* fileName, bool loop, bool startPaused, bool track, s32 streamMode,
                             bool enableEffects) override
    {
        wavrel::ISound* sound
            = CSoundEngineWinMM::playFile(fileName, loop, startPaused, track, streamMode, enableEffects);
        return record({fileName, false, wavrel::vector3df(), loop, startPaused, track, streamMode, sound});
    }

    wavrel::ISound* playFileAt(const c8* fileName, const wavrel::vector3df& position, bool loop, bool startPaused,
                               bool track, s32 streamMode, bool enableEffects) override
    {
        wavrel::ISound* sound = CSoundEngineWinMM::playFileAt(fileName, position, loop, startPaused, track,
                                                              streamMode, enableEffects);
        return record({fileName, true, position, loop, startPaused, track, streamMode, sound});
    }

    std::vector<SPlay> Plays;

private:
    wavrel::ISound* record(const SPlay& play)
    {
        if (play.Sound)
            play.Sound->grab();
        Plays.push_back(play);
        return play.Sound;
    }
};

class ProgramActions : public doctest::NullDeviceTest
{
protected:
    ProgramActions() : SceneManager(Device->getSceneManager())
    {
        wavrel::IFileAccess* access = new wavrel::CFileAccess();
        Sound = new CRecordingSoundEngine(access);
        access->drop();
        static s16 silence[256] = {};
        wavrel::SPcmFormat format;
        format.ChannelCount = 1;
        format.FrameCount = 256;
        format.SampleRate = 8000;
        format.SampleType = wavrel::EST_SIGNED_16_BIT;
        Sound->addPcmSource(silence, sizeof(silence), SOUND_NAME, format, true);
        Node = SceneManager->addEmptySceneNode(nullptr, 20);
        Node->setPosition(core::vector3df(10, 0, 0));
        Node->updateAbsolutePosition();
    }
    ~ProgramActions() override { Sound->drop(); }

    // A PlaySound made by a list with the recording engine.
    CVQActionPlaySound* makePlaySound()
    {
        CVQActionHandler list(Sound, nullptr);
        CVQActionPlaySound* action = static_cast<CVQActionPlaySound*>(list.createActionByType(EACT_PLAY_SOUND));
        action->FileName = SOUND_NAME;
        return action;
    }

    CTestServices Services;
    scene::ISceneManager* SceneManager;
    CRecordingSoundEngine* Sound;
    scene::ISceneNode* Node;
};

TEST_F(ProgramActions, PlaySoundIn2DStartsPausedThenSetsTheVolumeAndPlays)
{
    CVQActionPlaySound* action = makePlaySound();
    action->Volume = 0.25f;
    action->execute(Node, SceneManager);
    ASSERT_EQ(1u, Sound->Plays.size());
    const CRecordingSoundEngine::SPlay& play = Sound->Plays[0];
    EXPECT_EQ(SOUND_NAME, play.File);
    EXPECT_FALSE(play.At);
    EXPECT_TRUE(play.StartPaused);
    EXPECT_TRUE(play.Track);
    EXPECT_EQ(0, play.StreamMode);
    ASSERT_NE(nullptr, play.Sound);
    EXPECT_FLOAT_EQ(0.25f, play.Sound->getVolume());
    EXPECT_FALSE(play.Sound->isPaused());
    action->drop();
}

// Where allocations count for an owner past its bound (a copy's behaviour acts for a document
// that keeps too much), the sound does not start.
TEST_F(ProgramActions, PlaySoundForAnOwnerPastItsBoundStartsNothing)
{
    core::CAllocationOwner::install({tarn::test::switchTestOwner, [](u32, u64) { return false; }});
    CVQActionPlaySound* action = makePlaySound();
    {
        const core::CAllocationOwner owner(7);
        action->execute(Node, SceneManager);
    }
    EXPECT_TRUE(Sound->Plays.empty());
    action->execute(Node, SceneManager);
    EXPECT_EQ(1u, Sound->Plays.size()) << "where allocations count for no owner";
    core::CAllocationOwner::install({nullptr, nullptr});
    action->drop();
}

TEST_F(ProgramActions, PlaySoundReadFromADocumentPlaysOnceEvenWhenLooped)
{
    CVQActionPlaySound* action = makePlaySound();
    action->Looped = true;
    CVQActionHandler list(Sound, nullptr);
    IVQAction* read = list.createActionByType(EACT_PLAY_SOUND);
    const doctest::Bytes payload = doctest::writtenBytes([action](CQueltSerializer& writer) { action->serialize(&writer); });
    CQueltDeserializer* reader = doctest::readerOver(payload);
    read->deserialize(reader);
    reader->drop();
    read->execute(Node, SceneManager);
    action->execute(Node, SceneManager);
    ASSERT_EQ(2u, Sound->Plays.size());
    EXPECT_FALSE(Sound->Plays[0].Looped);
    EXPECT_TRUE(Sound->Plays[1].Looped);
    read->drop();
    action->drop();
}

TEST_F(ProgramActions, PlaySoundIn3DIsPlacedRelativeToItsNode)
{
    struct Case
    {
        SVQNodeReference relative;
        f32 x;
    } cases[] = {{{-1, true}, 11}, {{20, false}, 11}, {{-1, false}, 1}, {{99, false}, 1}};
    scene::ISceneNode* runner = SceneManager->addEmptySceneNode(nullptr, 30);
    for (const Case& c : cases) {
        Sound->clearPlays();
        CVQActionPlaySound* action = makePlaySound();
        action->PlayAs2D = false;
        action->Relative = c.relative;
        action->Position = core::vector3df(1, 2, 3);
        action->execute(c.relative.CurrentNode ? Node : runner, SceneManager);
        ASSERT_EQ(1u, Sound->Plays.size());
        EXPECT_TRUE(Sound->Plays[0].At);
        EXPECT_EQ(wavrel::vector3df(c.x, 2, 3), Sound->Plays[0].Position);
        action->drop();
    }
}

TEST_F(ProgramActions, PlaySoundSetsOnlyPositiveDistances)
{
    CVQActionPlaySound* action = makePlaySound();
    action->PlayAs2D = false;
    action->MinDistance = 0;
    action->MaxDistance = 500;
    action->execute(Node, SceneManager);
    ASSERT_NE(nullptr, Sound->Plays[0].Sound);
    EXPECT_FLOAT_EQ(Sound->getDefaultMinDistance(), Sound->Plays[0].Sound->getMinDistance());
    EXPECT_FLOAT_EQ(500.0f, Sound->Plays[0].Sound->getMaxDistance());
    action->drop();
}

TEST_F(ProgramActions, PlaySoundWithoutNameNodeOrEnginePlaysNothing)
{
    CVQActionPlaySound* action = makePlaySound();
    action->execute(nullptr, SceneManager);
    action->execute(Node, nullptr);
    action->FileName = "";
    action->execute(Node, SceneManager);
    CVQActionPlaySound withoutEngine(nullptr);
    withoutEngine.FileName = SOUND_NAME;
    withoutEngine.execute(Node, SceneManager);
    EXPECT_TRUE(Sound->Plays.empty());
    action->drop();
}

TEST_F(ProgramActions, StopSoundStopsEverythingOnlyInModeZero)
{
    CVQActionPlaySound* play = makePlaySound();
    play->execute(Node, SceneManager);
    ASSERT_NE(nullptr, Sound->Plays[0].Sound);
    CVQActionStopSound stop(Sound);
    stop.StopMode = 1;
    stop.execute(Node, SceneManager);
    EXPECT_FALSE(Sound->Plays[0].Sound->isFinished());
    stop.StopMode = 0;
    stop.execute(Node, SceneManager);
    EXPECT_TRUE(Sound->Plays[0].Sound->isFinished());
    play->drop();
}

TEST_F(ProgramActions, SetActiveCameraOnlyForCameras)
{
    scene::ICameraSceneNode* camera = SceneManager->addCameraSceneNode(nullptr, core::vector3df(), core::vector3df(), 40);
    SceneManager->addCubeSceneNode(10.0f, nullptr, 50);
    CVQActionSetActiveCamera action;
    for (s32 id : {50, 20, 99, -1}) {
        action.CameraId = id;
        action.execute(Node, SceneManager);
    }
    EXPECT_TRUE(Services.Control.ActiveCameras.empty());
    action.CameraId = 40;
    action.execute(nullptr, SceneManager);
    action.execute(Node, SceneManager);
    EXPECT_EQ((std::vector<scene::ICameraSceneNode*>{camera}), Services.Control.ActiveCameras);
}

TEST_F(ProgramActions, SceneSwitchesAskThePlayer)
{
    CVQActionSwitchToScene toNowhere;
    toNowhere.execute(nullptr, SceneManager);
    toNowhere.execute(Node, SceneManager);
    CVQActionReloadScene reload;
    reload.execute(nullptr, nullptr);
    reload.SceneName = "Hall";
    reload.execute(nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{""}), Services.Control.SwitchedTo);
    EXPECT_EQ((std::vector<std::string>{"Hall"}), Services.Control.Reloaded);
}

s32 MarkCount = 0;

s32 mark(IScriptEngine*)
{
    ++MarkCount;
    return 0;
}

TEST_F(ProgramActions, ExecuteJavaScriptRunsThroughThePlayersScriptEngine)
{
    IScriptEngine* engine = Services.Services->createScriptEngine(true, false);
    ASSERT_NE(nullptr, engine);
    engine->registerFunction(mark, "mark");
    CVQActionExecuteJavaScript action;
    action.execute(nullptr, nullptr);
    action.Script = "mark();";
    action.execute(nullptr, nullptr);
    Services.Control.ScriptEngine = engine;
    action.execute(nullptr, nullptr);
    EXPECT_EQ(thisBuildRunsScripts() ? 1 : 0, MarkCount);
    engine->drop();
}

TEST_F(ProgramActions, QuitClosesItsDeviceAndAsksThePlayerToEnd)
{
    CVQActionHandler list(nullptr, Device);
    IVQAction* quit = list.createActionByType(EACT_QUIT_APPLICATION);
    EXPECT_TRUE(Device->run());
    quit->execute(nullptr, nullptr);
    EXPECT_FALSE(Device->run());
    EXPECT_EQ(1, Services.Control.EndRequests);
    quit->drop();
}

} // namespace
