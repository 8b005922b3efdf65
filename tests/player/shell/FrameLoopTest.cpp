// The frame loop on a device the test drives, with the engine's real-time clock replaced:
// the 16 ms frame distance, the still picture, the inactive window (which still has stores
// written), and the road of events through OnEvent.
#include "tests/player/shell/playerInternals.h"
#include "tests/player/shell/playerTestSupport.h"

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "player/document/IVQVariable.h"
#include "player/document/registry.h"
#include "sound/CFileAccess.h"
#include "sound/CSoundEngineNull.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"
#include "tests/player/document/scopedRegistry.h"

using namespace tarn;
using namespace tarn::playertest;

namespace {

TEST_F(PlayerTest, FramesAreAtLeast16MillisecondsApart)
{
    CPlayer player(false, false, nullptr, Factory.factories());
    player.setScriptHandler(EPSH_FRAME, "onFrame");
    CTestPlayerDevice* device = Factory.Created;
    device->Driver->Frames.clear();
    // Each frame takes 5 ms; after 7 turns the clock also jumps by 9 ms once.
    device->Driver->OnBeginScene = [] { testClock() += 5; };
    u32 turn = 0;
    device->OnTurn = [&turn] {
        if (++turn == 7)
            testClock() += 9;
    };
    device->TurnsLeft = 300;
    player.run();

    const std::vector<SFrame>& frames = device->Driver->Frames;
    ASSERT_GT(frames.size(), 10u);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i].Time - frames[i - 1].Time, 16u) << "frame " << i;
    for (u32 sleep : device->Sleeps)
        EXPECT_EQ(1u, sleep);
    EXPECT_EQ(0xFF000000u, frames[0].ClearColor.color);
}

TEST_F(PlayerTest, FirstTurnDrawsAtOnce)
{
    CPlayer player(false, false, nullptr, Factory.factories());
    CTestPlayerDevice* device = Factory.Created;
    device->Driver->Frames.clear();
    device->TurnsLeft = 1;
    player.run();
    EXPECT_EQ(1u, device->Driver->Frames.size());
    EXPECT_TRUE(device->Sleeps.empty());
}

// Without a scene and a per-frame handler the picture changes only with events: the player
// draws it once and sleeps, and draws it again after an event, after its window was
// inactive, and every 16 ms once a frame handler moves it.
TEST_F(PlayerTest, StillPictureIsDrawnAgainOnlyAfterAnEventOrInactivity)
{
    CPlayer player(false, false, nullptr, Factory.factories());
    CTestPlayerDevice* device = Factory.Created;
    device->Driver->Frames.clear();
    u32 turn = 0;
    device->OnTurn = [&] {
        ++turn;
        if (turn == 5)
            player.OnEvent(keyEvent(65, true));
        device->Active = turn != 9;
        if (turn == 14)
            player.setScriptHandler(EPSH_FRAME, "onFrame");
    };
    device->TurnsLeft = 40;
    player.run();

    const std::vector<SFrame>& frames = device->Driver->Frames;
    std::vector<u32> distances;
    for (size_t i = 1; i < frames.size(); ++i)
        distances.push_back(frames[i].Time - frames[i - 1].Time);
    EXPECT_EQ((std::vector<u32>{300, 400, 300, 16}), distances) << "frames at turns 1, 5, 10, 14 and 31";
    EXPECT_EQ(std::vector<u32>(3, 100), std::vector<u32>(device->Sleeps.begin(), device->Sleeps.begin() + 3));
}

// The window's own events draw the still picture again, and so does a log line that the
// debug console shows; a log line that nothing shows does not.
TEST_F(PlayerTest, StillPictureIsDrawnAgainForWindowEventsAndShownLogLines)
{
    const struct
    {
        const char* Name;
        bool Debug;
        SEvent Event;
        size_t Frames;
    } cases[] = {
        {"exposed", false, windowEvent(WINDOW_EXPOSED), 2},
        {"resized", false, windowEvent(WINDOW_RESIZED), 2},
        {"focused", false, windowEvent(WINDOW_FOCUSED), 2},
        {"log line without console", false, logEvent("a warning"), 1},
        {"log line on the console", true, logEvent("a warning"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CPlayer player(c.Debug, false, nullptr, Factory.factories());
        CTestPlayerDevice* device = Factory.Created;
        device->Driver->Frames.clear();
        u32 turn = 0;
        device->OnTurn = [&] {
            if (++turn == 4)
                device->postEventFromUser(c.Event);
        };
        device->TurnsLeft = 8;
        player.run();
        EXPECT_EQ(c.Frames, device->Driver->Frames.size());
    }
}

TEST_F(PlayerTest, InactiveWindowSleepsAndDrawsNothing)
{
    CPlayer player(false, false, nullptr, Factory.factories());
    CTestPlayerDevice* device = Factory.Created;
    device->Driver->Frames.clear();
    device->Active = false;
    device->TurnsLeft = 5;
    player.run();
    EXPECT_TRUE(device->Driver->Frames.empty());
    EXPECT_EQ(std::vector<u32>(5, 100), device->Sleeps);
}

// A store waits at most about a second for its write, also while no frame is drawn.
TEST_F(PlayerTest, StoresWaitingWhileTheWindowIsInactiveAreWrittenWithinASecond)
{
    const CScopedRegistry registry;
    const auto storedLives = [] {
        c8 text[4] = {};
        return morvik::readRegistryString(PLAYER_REGISTRY_KEY, "Lives", text, sizeof(text) - 1) ? std::string(text)
                                                                                                : "";
    };
    CPlayer player(false, false, nullptr, Factory.factories());
    IVQVariable* lives = player.getVariable("Lives", true);
    lives->setInt(1);
    player.storeOrLoadVariable(lives, false);
    CPlayerInspector::drawFrame(player);
    CPlayerInspector::waitForStoredVariables(player);
    EXPECT_EQ("1", storedLives());

    lives->setInt(2);
    player.storeOrLoadVariable(lives, false);
    lives->drop();
    CTestPlayerDevice* device = Factory.Created;
    device->Active = false;
    device->TurnsLeft = 9;
    player.run();
    CPlayerInspector::waitForStoredVariables(player);
    EXPECT_EQ("1", storedLives()) << "900 ms after the last write";
    device->TurnsLeft = 2;
    player.run();
    CPlayerInspector::waitForStoredVariables(player);
    EXPECT_EQ("2", storedLives()) << "1000 ms after the last write";
}

TEST_F(PlayerTest, RunEndsWhenTheDeviceCloses)
{
    CPlayer player(true, false, nullptr, Factory.factories());
    CTestPlayerDevice* device = Factory.Created;
    device->TurnsLeft = 1000;
    device->OnTurn = [&player] { player.OnEvent(keyEvent(KEY_ESCAPE, true)); };
    player.run();
    EXPECT_EQ(999u, device->TurnsLeft);
}

class PlayerEvents : public PlayerTest
{
protected:
    // A player whose current scene has an event-receiving animator.
    void start(bool debug)
    {
        Animator->Consumes = true;
        Player = new CPlayer(debug, false, nullptr, Factory.factories());
        scene::ISceneManager* scene = Factory.Created->getSceneManager();
        scene->registerEventReceiverAnimator(Animator);
        CPlayerInspector::setCurrentSceneManager(*Player, scene);
    }

    void TearDown() override
    {
        delete Player;
        Animator->drop();
        PlayerTest::TearDown();
    }

    CPlayer* Player = nullptr;
    scenetest::CProbeAnimator* Animator = new scenetest::CProbeAnimator();
};

TEST_F(PlayerEvents, EscapeClosesOnlyInCloseOnEscapeMode)
{
    start(false);
    EXPECT_TRUE(Player->OnEvent(keyEvent(KEY_ESCAPE, true)));
    EXPECT_EQ(1, Animator->Events);
    EXPECT_FALSE(Factory.Created->Closed);

    Player->setCloseOnEscapePressed(true);
    for (bool pressed : {true, false}) {
        Factory.Created->Closed = false;
        EXPECT_TRUE(Player->OnEvent(keyEvent(KEY_ESCAPE, pressed)));
        EXPECT_TRUE(Factory.Created->Closed);
    }
    EXPECT_EQ(1, Animator->Events);
}

TEST_F(PlayerEvents, DebugModeClosesOnEscapeAndOtherKeysReachTheScene)
{
    start(true);
    EXPECT_TRUE(Player->OnEvent(keyEvent(KEY_KEY_A, true)));
    EXPECT_FALSE(Factory.Created->Closed);
    EXPECT_EQ(1, Animator->Events);
    EXPECT_TRUE(Player->OnEvent(keyEvent(KEY_ESCAPE, false)));
    EXPECT_TRUE(Factory.Created->Closed);
    EXPECT_EQ(1, Animator->Events);
}

TEST_F(PlayerEvents, LogLinesAreConsumedAndNeverReachTheScene)
{
    start(false);
    EXPECT_TRUE(Player->OnEvent(logEvent("line before any console")));
    EXPECT_EQ(0, Animator->Events);
}

class CListenerRecordingEngine : public wavrel::CSoundEngineNull
{
public:
    explicit CListenerRecordingEngine(wavrel::IFileAccess* fileAccess) : CSoundEngineNull(fileAccess, 0) {}

    void setListener(const wavrel::vector3df& position, const wavrel::vector3df& lookDirection,
                     const wavrel::vector3df& velocity, const wavrel::vector3df& upVector) override
    {
        Listener = {position, lookDirection, upVector};
        CSoundEngineNull::setListener(position, lookDirection, velocity, upVector);
    }

    std::vector<wavrel::vector3df> Listener;
};

TEST_F(PlayerTest, SoundListenerFollowsTheActiveCamera)
{
    CListenerRecordingEngine* sound = nullptr;
    SPlayerFactories factories = Factory.factories();
    factories.CreateSoundEngine = [&sound] {
        wavrel::IFileAccess* fileAccess = new wavrel::CFileAccess();
        sound = new CListenerRecordingEngine(fileAccess);
        fileAccess->drop();
        return sound;
    };
    CPlayer player(false, false, nullptr, factories);
    scene::ISceneManager* scene = Factory.Created->getSceneManager();
    scene->addCameraSceneNode(nullptr, core::vector3df(1, 2, 3), core::vector3df(1, 2, 13));
    CPlayerInspector::setCurrentSceneManager(player, scene);
    Factory.Created->TurnsLeft = 1;
    player.run();

    const std::vector<wavrel::vector3df> expected = {
        wavrel::vector3df(1, 2, 3), wavrel::vector3df(0, 0, 10), wavrel::vector3df(0, 1, 0)};
    EXPECT_EQ(expected, sound->Listener);
}

TEST_F(PlayerTest, WithoutSceneEventsAreNotConsumed)
{
    CPlayer player(false, false, nullptr, Factory.factories());
    EXPECT_FALSE(player.OnEvent(keyEvent(KEY_KEY_A, true)));
}

} // namespace
