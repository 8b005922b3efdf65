// Focus, hovering, tool tips, Tab navigation and event routing of the environment.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"

using namespace tarn;
using namespace guitest;

namespace {

TEST_F(GUIFixture, RootCoversTheScreenAndHasTheMetallicSkin)
{
    EXPECT_EQ(Root->getAbsolutePosition(), core::rect<s32>(0, 0, 640, 480));
    EXPECT_EQ(Root->getType(), gui::GUI_ELEMENT_ROOT);
    EXPECT_TRUE(Root->isTabGroup());
    ASSERT_NE(Environment->getSkin(), nullptr);
    EXPECT_EQ(Environment->getSkin()->getType(), gui::EGST_WINDOWS_METALLIC);
    EXPECT_EQ(Environment->getSkin()->getFont(), Environment->getBuiltInFont());
    EXPECT_NE(Environment->getSkin()->getSpriteBank(), nullptr);
    EXPECT_EQ(Environment->getRegisteredGUIElementFactoryCount(), 1u);
}

TEST_F(GUIFixture, AFocusedElementAbsorbingFocusLostKeepsTheFocus)
{
    CProbeElement* first = addProbe(core::rect<s32>(0, 0, 10, 10));
    CProbeElement* second = addProbe(core::rect<s32>(20, 0, 30, 10));
    ASSERT_TRUE(Environment->setFocus(first));
    EXPECT_TRUE(first->receivedGUIEvent(gui::GUI_EVENT_FOCUSED));

    first->AbsorbedGUIEvent = gui::GUI_EVENT_FOCUS_LOST;
    EXPECT_FALSE(Environment->setFocus(second));
    EXPECT_FALSE(Environment->removeFocus(first));
    EXPECT_EQ(Environment->getFocus(), first);
    EXPECT_FALSE(second->receivedGUIEvent(gui::GUI_EVENT_FOCUSED));

    // Naming another element clears the focus without asking anybody.
    EXPECT_TRUE(Environment->removeFocus(second));
    EXPECT_EQ(Environment->getFocus(), nullptr);
}

TEST_F(GUIFixture, AnElementAbsorbingFocusedRefusesTheFocus)
{
    CProbeElement* probe = addProbe(core::rect<s32>(0, 0, 10, 10));
    probe->AbsorbedGUIEvent = gui::GUI_EVENT_FOCUSED;
    EXPECT_FALSE(Environment->setFocus(probe));
    EXPECT_EQ(Environment->getFocus(), nullptr);
}

TEST_F(GUIFixture, ClickingTheRootClearsTheFocus)
{
    CProbeElement* probe = addProbe(core::rect<s32>(0, 0, 10, 10));
    mouse(MOUSE_LEFT_PRESSED, 5, 5);
    EXPECT_EQ(Environment->getFocus(), probe);
    mouse(MOUSE_LEFT_PRESSED, 300, 300);
    EXPECT_EQ(Environment->getFocus(), nullptr);
}

TEST_F(GUIFixture, AFocusedElementThatDeclinesAMouseEventHidesItFromTheHoveredOne)
{
    CProbeElement* focused = addProbe(core::rect<s32>(0, 0, 10, 10));
    CProbeElement* other = addProbe(core::rect<s32>(20, 0, 30, 10));
    other->AbsorbMouse = true;
    Environment->setFocus(focused);
    EXPECT_FALSE(mouse(MOUSE_MOVED, 25, 5));
    EXPECT_EQ(other->Events.size(), 1u); // only GUI_EVENT_HOVERED
    EXPECT_TRUE(other->receivedGUIEvent(gui::GUI_EVENT_HOVERED));

    Environment->removeFocus(focused);
    EXPECT_TRUE(mouse(MOUSE_MOVED, 26, 5));
}

TEST_F(GUIFixture, LaterSiblingsWinHitTestsAndHoveringSendsLeftAndHovered)
{
    CProbeElement* below = addProbe(core::rect<s32>(0, 0, 50, 50));
    CProbeElement* above = addProbe(core::rect<s32>(10, 10, 40, 40));
    EXPECT_EQ(Root->getElementFromPoint(core::position2d<s32>(20, 20)), above);
    mouse(MOUSE_MOVED, 20, 20);
    mouse(MOUSE_MOVED, 5, 5);
    EXPECT_TRUE(above->receivedGUIEvent(gui::GUI_EVENT_LEFT));
    EXPECT_TRUE(below->receivedGUIEvent(gui::GUI_EVENT_HOVERED));
}

TEST_F(GUIFixture, ToolTipAppearsAfterTheDelayAndAQuickNewHoverShiftsByHalfASecond)
{
    CProbeElement* first = addProbe(core::rect<s32>(100, 100, 200, 200));
    CProbeElement* second = addProbe(core::rect<s32>(300, 100, 400, 200));
    first->setToolTipText(L"first");
    second->setToolTipText(L"second");
    const u32 rootChildren = Root->getChildren().size();

    setVirtualTime(2000);
    mouse(MOUSE_MOVED, 150, 150); // hover start 2000
    setVirtualTime(2999);
    Environment->drawAll();
    EXPECT_EQ(Root->getChildren().size(), rootChildren);
    setVirtualTime(3000);
    Environment->drawAll();
    ASSERT_EQ(Root->getChildren().size(), rootChildren + 1);
    gui::IGUIElement* tip = *Root->getChildren().getLast();
    EXPECT_STREQ(tip->getText(), L"first");
    EXPECT_TRUE(tip->isSubElement());
    // Above the mouse: its bottom is one pixel over the pointer.
    EXPECT_LT(tip->getAbsolutePosition().LowerRightCorner.Y, 150);

    // Moving on while a tip shows removes it and delays the next by 500 ms only.
    setVirtualTime(3100);
    mouse(MOUSE_MOVED, 350, 150); // hover start 2500
    EXPECT_EQ(Root->getChildren().size(), rootChildren);
    setVirtualTime(3499);
    Environment->drawAll();
    EXPECT_EQ(Root->getChildren().size(), rootChildren);
    setVirtualTime(3500);
    Environment->drawAll();
    ASSERT_EQ(Root->getChildren().size(), rootChildren + 1);
    EXPECT_STREQ((*Root->getChildren().getLast())->getText(), L"second");
}

TEST_F(GUIFixture, TabFromNoFocusPicksTheLowestOrderForwardAndTheHighestBackward)
{
    CProbeElement* stops[3];
    for (s32 i = 0; i < 3; ++i) {
        stops[i] = addProbe(core::rect<s32>(i * 20, 0, i * 20 + 10, 10));
        stops[i]->setTabStop(true);
        stops[i]->setTabOrder(-1);
    }
    EXPECT_EQ(stops[0]->getTabOrder(), 0);
    EXPECT_EQ(stops[2]->getTabOrder(), 2);

    EXPECT_TRUE(key(KEY_TAB));
    EXPECT_EQ(Environment->getFocus(), stops[0]);
    key(KEY_TAB);
    EXPECT_EQ(Environment->getFocus(), stops[1]);
    key(KEY_TAB, true);
    EXPECT_EQ(Environment->getFocus(), stops[0]);
    // Forward past the last wraps to the first.
    Environment->setFocus(stops[2]);
    key(KEY_TAB);
    EXPECT_EQ(Environment->getFocus(), stops[0]);

    Environment->removeFocus(stops[0]);
    key(KEY_TAB, true);
    EXPECT_EQ(Environment->getFocus(), stops[2]);
}

TEST_F(GUIFixture, ControlTabWithoutTabGroupFallsBackToTheRoot)
{
    addProbe(core::rect<s32>(0, 0, 10, 10))->setTabStop(true);
    // Focusing the root clears the focus.
    EXPECT_TRUE(key(KEY_TAB, false, true));
    EXPECT_EQ(Environment->getFocus(), nullptr);
}

class CCountingReceiver : public IEventReceiver
{
public:
    bool OnEvent(const SEvent& event) override
    {
        Received.push_back(event);
        return true;
    }
    std::vector<SEvent> Received;
};

TEST_F(GUIFixture, GUIEventsClimbToTheUserReceiverButInputDoesNot)
{
    CCountingReceiver receiver;
    Environment->setUserEventReceiver(&receiver);
    CProbeElement* probe = addProbe(core::rect<s32>(0, 0, 10, 10));
    Environment->setFocus(probe);
    ASSERT_EQ(receiver.Received.size(), 1u);
    EXPECT_EQ(receiver.Received[0].GUIEvent.EventType, gui::GUI_EVENT_FOCUSED);
    EXPECT_EQ(receiver.Received[0].GUIEvent.Caller, probe);

    mouse(MOUSE_MOVED, 1, 1);
    key(KEY_SPACE);
    // Hovered climbs; the input itself stops at the root.
    EXPECT_EQ(receiver.Received.size(), 2u);
    Environment->setUserEventReceiver(nullptr);
}

TEST_F(GUIFixture, ClearRemovesEveryElement)
{
    CProbeElement* probe = addProbe(core::rect<s32>(0, 0, 10, 10));
    addProbe(core::rect<s32>(0, 0, 5, 5), probe);
    Environment->setFocus(probe);
    mouse(MOUSE_MOVED, 1, 1);
    Environment->clear();
    EXPECT_TRUE(Root->getChildren().empty());
    EXPECT_EQ(Environment->getFocus(), nullptr);
}

TEST_F(GUIFixture, DrawAllFollowsTheScreenSize)
{
    CProbeElement* probe = addProbe(core::rect<s32>(600, 400, 640, 480));
    probe->setAlignment(gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT);
    Driver->handleResize(core::dimension2d<s32>(800, 600));
    Environment->drawAll();
    EXPECT_EQ(Root->getAbsolutePosition(), core::rect<s32>(0, 0, 800, 600));
    EXPECT_EQ(probe->getAbsolutePosition(), core::rect<s32>(760, 520, 800, 600));
}

} // namespace
