// Triggers waiting for their moment allocate nothing per frame or per event, once the click
// test has made its selector and the scene's collision scratch array has grown.
#include <gtest/gtest.h>

#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/CQueltAnimatorOnCollide.h"
#include "player/behaviours/CQueltAnimatorOnFirstFrame.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "player/behaviours/CQueltAnimatorOnMouseMove.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "tests/player/behaviours/behaviourTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace behaviourtest;
using tarn::test::Allocations;
using tarn::test::CountAllocations;

namespace {

class IdleTriggers : public BehaviourSceneTest
{
};

TEST_F(IdleTriggers, FramesAndEventsAllocateNothing)
{
    CTestCursor* cursor = new CTestCursor();
    scene::ISceneNode* square = addSquare(core::vector3df(0.f, 0.f, 0.f));
    attach(square, new scene::CQueltAnimatorOnClick(Manager));
    attach(square, new scene::CQueltAnimatorOnMouseMove(Manager, cursor));
    attach(square, new scene::CQueltAnimatorOnKeyPress(Manager));
    attach(square, new scene::CQueltAnimatorTimer(Manager))->setInterval(1000);
    attach(square, new scene::CQueltAnimatorOnFirstFrame(Manager));
    attach(square, new scene::CQueltAnimatorOnCollide(Manager));
    Runs.reserve(100);

    const SEvent missedClick = mouseEvent(MOUSE_LEFT_RELEASED, 10, 10);
    const SEvent otherKey = keyEvent(66, true);
    frame();
    post(mouseEvent(MOUSE_LEFT_RELEASED)); // the first hit test makes the node's selector
    frame();
    ASSERT_EQ(2u, Runs.size()) << "the first frame and the click";
    for (u32 i = 0; i < 60; ++i) {
        CountAllocations = i >= 10;
        post(missedClick);
        post(otherKey);
        cursor->setPosition(static_cast<s32>(i * 13 % 800), 300);
        frame(50);
    }
    CountAllocations = false;
    EXPECT_EQ(0, Allocations.load());
    EXPECT_EQ(4u, Runs.size()) << "the timer ran on its own";
    cursor->drop();
}

} // namespace
