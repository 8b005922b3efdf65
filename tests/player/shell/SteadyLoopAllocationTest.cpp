// A loop turn and OnEvent allocate nothing once the player runs.
#include "tests/player/shell/playerInternals.h"
#include "tests/player/shell/playerTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace tarn::playertest;
using tarn::test::Allocations;
using tarn::test::CountAllocations;

namespace {

TEST_F(PlayerTest, LoopTurnsAndEventsAllocateNothing)
{
    CPlayer player(false, false, nullptr, Factory.factories());
    CTestPlayerDevice* device = Factory.Created;
    CPlayerInspector::setCurrentSceneManager(player, device->getSceneManager());
    device->getSceneManager()->addCubeSceneNode();
    device->Sleeps.reserve(1000);
    device->Driver->Frames.reserve(1000);
    device->TurnsLeft = 300;
    u32 turn = 0;
    device->OnTurn = [&turn] { CountAllocations = ++turn > 40; };
    player.run();
    CountAllocations = false;
    EXPECT_GT(device->Driver->Frames.size(), 10u);
    EXPECT_EQ(0, Allocations.load()) << "in the loop";

    const SEvent events[] = {keyEvent(KEY_ESCAPE, true), mouseEvent(MOUSE_LEFT_PRESSED), mouseEvent(MOUSE_MOVED),
                             logEvent("a log line")};
    CountAllocations = true;
    for (const SEvent& event : events)
        player.OnEvent(event);
    CountAllocations = false;
    EXPECT_EQ(0, Allocations.load()) << "in OnEvent";
}

} // namespace
