// The key-press trigger: which events match, how long a match counts, the editor rule; and
// the triggers that need no input: the timer and the first-frame trigger.
#include <gtest/gtest.h>

#include "engine/io/IAttributes.h"
#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/CQueltAnimatorOnFirstFrame.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "tests/player/behaviours/behaviourTestSupport.h"
#include "tests/support/testAllocationOwner.h"

#include <functional>

using namespace tarn;
using namespace behaviourtest;

namespace {

class InputTrigger : public BehaviourSceneTest
{
protected:
    InputTrigger() : Node(addSquare(core::vector3df(0.f, 0.f, 0.f))) {}

    template <class TTrigger>
    TTrigger* attach(TTrigger* trigger)
    {
        return BehaviourSceneTest::attach(Node, trigger);
    }

    void setEditor(bool shown) { Manager->getParameters()->setAttribute("TARN_Editor", shown); }

    scene::ISceneNode* Node;
};

TEST_F(InputTrigger, KeysAndMouseButtonsMatchOnTheChosenEdge)
{
    const struct
    {
        s32 key;
        s32 keyEvent;
        SEvent event;
        bool fires;
    } cases[] = {
        {65, 0, keyEvent(65, true), true},
        {65, 0, keyEvent(65, false), false},
        {65, 1, keyEvent(65, false), true},
        {65, 0, keyEvent(66, true), false},
        {1, 1, mouseEvent(MOUSE_LEFT_RELEASED), true},
        {1, 1, mouseEvent(MOUSE_LEFT_PRESSED), false},
        {1, 0, mouseEvent(MOUSE_LEFT_PRESSED), true},
        {2, 0, mouseEvent(MOUSE_RIGHT_PRESSED), true},
        {2, 1, mouseEvent(MOUSE_RIGHT_RELEASED), true},
        {2, 0, mouseEvent(MOUSE_LEFT_PRESSED), false},
        {65, 0, mouseEvent(MOUSE_LEFT_PRESSED), false},
    };
    for (const auto& c : cases) {
        Runs.clear();
        Node->removeAnimators();
        scene::CQueltAnimatorOnKeyPress* trigger = attach(new scene::CQueltAnimatorOnKeyPress(Manager));
        trigger->setKey(c.key);
        trigger->setKeyEvent(c.keyEvent);
        frame();
        EXPECT_FALSE(post(c.event)) << "never consumed";
        post(c.event);
        frame();
        frame();
        EXPECT_EQ(c.fires ? 1u : 0u, Runs.size()) << "key " << c.key << " edge " << c.keyEvent;
        Manager->unregisterEventReceiverAnimator(trigger);
    }
}

TEST_F(InputTrigger, AKeyCountsUpTo999MillisecondsAndNeverLater)
{
    attach(new scene::CQueltAnimatorOnKeyPress(Manager));
    frame();
    post(keyEvent(65, true));
    frame(1000);
    EXPECT_TRUE(Runs.empty());
    frame(5000);
    EXPECT_TRUE(Runs.empty());

    post(keyEvent(65, true));
    frame(999);
    ASSERT_EQ(1u, Runs.size());
    EXPECT_EQ(Node, Runs[0]);
}

TEST_F(InputTrigger, InTheEditorKeysAreNotedButNothingRuns)
{
    attach(new scene::CQueltAnimatorOnKeyPress(Manager));
    frame();
    setEditor(true);
    post(keyEvent(65, true));
    frame();
    EXPECT_TRUE(Runs.empty());
    setEditor(false);
    frame();
    EXPECT_EQ(1u, Runs.size());
}

// A behaviour that receives events, made or first animated where its node's owner has no room
// for the growth of the scene's list of receivers (a copy at its document's bound), receives
// nothing and takes nothing; a frame after there is room it registers.
TEST_F(InputTrigger, AReceiverWithoutRoomInTheScenesListRegistersOnceThereIsRoom)
{
    static bool room = false;
    core::CAllocationOwner::install({tarn::test::switchTestOwner, [](u32, u64) { return room; }});
    const struct
    {
        const char* What;
        std::function<scene::ISceneNodeAnimator*(scene::ISceneNode*)> Make;
    } receivers[] = {
        {"key press", [this](scene::ISceneNode* node) { return new scene::CQueltAnimatorOnKeyPress(Manager, node); }},
        {"click", [this](scene::ISceneNode* node) { return new scene::CQueltAnimatorOnClick(Manager, node); }},
        {"keyboard steering",
         [this](scene::ISceneNode*) {
             return new scene::CQueltAnimatorKeyboardControlled(Manager, nullptr, 1.f, 1.f, 1.f);
         }},
    };
    for (const auto& receiver : receivers) {
        room = false;
        std::vector<scene::ISceneNodeAnimator*> fillers;
        scene::ISceneNode* copy;
        scene::ISceneNodeAnimator* behaviour;
        {
            const core::CAllocationOwner copying(7);
            // Entries until the list is full.
            do
                fillers.push_back(Manager->createRotationAnimator(core::vector3df()));
            while (Manager->registerEventReceiverAnimator(fillers.back()));
            copy = addSquare(core::vector3df(0.f, 0.f, 0.f));
            behaviour = receiver.Make(copy);
            copy->addAnimator(behaviour);
            behaviour->drop();
        }
        frame();
        EXPECT_EQ(behaviour->getReferenceCount(), 1) << receiver.What << " is held by its node only";
        room = true;
        frame();
        EXPECT_EQ(behaviour->getReferenceCount(), 2) << receiver.What << " is registered";
        Manager->unregisterEventReceiverAnimator(behaviour);
        copy->remove();
        for (scene::ISceneNodeAnimator* filler : fillers) {
            Manager->unregisterEventReceiverAnimator(filler);
            filler->drop();
        }
    }
    core::CAllocationOwner::install({nullptr, nullptr});
}

TEST_F(InputTrigger, TheTimerRunsAfterMoreThanItsIntervalCountedFromItsLastRun)
{
    scene::CQueltAnimatorTimer* timer = attach(new scene::CQueltAnimatorTimer(Manager));
    timer->setInterval(100);
    frame(100);
    EXPECT_TRUE(Runs.empty());
    frame(1);
    EXPECT_EQ(1u, Runs.size());
    frame(350); // late: one run, the next interval starts now
    EXPECT_EQ(2u, Runs.size());
    frame(100);
    EXPECT_EQ(2u, Runs.size());
    frame(1);
    EXPECT_EQ(3u, Runs.size());

    for (s32 interval : {0, -5}) {
        timer->setInterval(interval);
        frame(100000);
        EXPECT_EQ(3u, Runs.size()) << interval;
    }
    timer->setInterval(100);
    setEditor(true);
    frame(1000);
    EXPECT_EQ(3u, Runs.size());
}

TEST_F(InputTrigger, TheFirstFrameTriggerRunsOnceAndOnReloadedScenesOnlyWhenAsked)
{
    const struct
    {
        bool reloaded;
        bool alsoOnReload;
        bool editor;
        u32 runs;
    } cases[] = {
        {false, false, false, 1}, {true, false, false, 0}, {true, true, false, 1}, {false, false, true, 0},
    };
    for (const auto& c : cases) {
        Runs.clear();
        Node->removeAnimators();
        Manager->getParameters()->setAttribute("TARN_Reloaded", c.reloaded);
        setEditor(c.editor);
        scene::CQueltAnimatorOnFirstFrame* trigger = attach(new scene::CQueltAnimatorOnFirstFrame(Manager));
        trigger->setAlsoOnReload(c.alsoOnReload);
        frame();
        setEditor(false);
        frame();
        EXPECT_EQ(c.runs, Runs.size()) << c.reloaded << c.alsoOnReload << c.editor;
    }
}

} // namespace
