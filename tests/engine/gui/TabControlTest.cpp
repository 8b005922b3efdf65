// Tab controls and their pages driven through the environment.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/CGUITabControl.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/CAttributes.h"

using namespace tarn;
using namespace guitest;

namespace {

class TabFixture : public FormFixture
{
protected:
    gui::CGUITabControl* addControl(s32 width = 300)
    {
        return static_cast<gui::CGUITabControl*>(
            Environment->addTabControl(core::rect<s32>(10, 10, 10 + width, 200), Form));
    }

    s32 captionWidth(const wchar_t* caption) const
    {
        return Environment->getSkin()->getFont()->getDimension(caption).Width + 20;
    }

    // The two scroll buttons are the control's sub-element buttons.
    std::vector<gui::IGUIButton*> scrollButtons(gui::IGUIElement* control) const
    {
        std::vector<gui::IGUIButton*> buttons;
        for (gui::IGUIElement* child : control->getChildren()) {
            if (child->getType() == gui::EGUIET_BUTTON)
                buttons.push_back(static_cast<gui::IGUIButton*>(child));
        }
        return buttons;
    }

    gui::CGUITab* freeTab(gui::IGUIElement* parent, s32 number)
    {
        gui::CGUITab* tab = static_cast<gui::CGUITab*>(Environment->addTab(core::rect<s32>(0, 0, 10, 10), parent));
        io::CAttributes attributes;
        attributes.addInt("TabNumber", number);
        attributes.addBool("Visible", false);
        tab->deserializeAttributes(&attributes);
        return tab;
    }
};

TEST_F(TabFixture, ActivatingSendsTabChangedOnlyOnAChange)
{
    gui::CGUITabControl* control = addControl();
    gui::IGUITab* first = control->addTab(L"one");
    gui::IGUITab* second = control->addTab(L"two");
    EXPECT_EQ(control->getActiveTab(), 0);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(count(gui::GUI_EVENT_TAB_CHANGED), 0);

    EXPECT_TRUE(control->setActiveTab(0));
    EXPECT_FALSE(control->setActiveTab(2));
    EXPECT_FALSE(control->setActiveTab(-1));
    EXPECT_EQ(count(gui::GUI_EVENT_TAB_CHANGED), 0);

    // A click on the second tab button; the shared edge belongs to the left button.
    const s32 left = 10 + 2;
    const s32 shared = left + captionWidth(L"one");
    click(shared + 3, 20);
    EXPECT_EQ(control->getActiveTab(), 1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(count(gui::GUI_EVENT_TAB_CHANGED), 1);
    click(shared, 20);
    EXPECT_EQ(control->getActiveTab(), 0);
    click(shared - 3, 20);
    EXPECT_EQ(count(gui::GUI_EVENT_TAB_CHANGED), 2);

    control->setTabHeight(-3);
    EXPECT_EQ(control->getTabHeight(), 0);
    control->setTabHeight(2147483647);
    EXPECT_EQ(control->getTabHeight(), gui::CGUITabControl::MaxTabHeight);
    control->draw();
}

TEST_F(TabFixture, RemovingATabRenumbersTheLaterOnes)
{
    gui::CGUITabControl* control = addControl();
    control->addTab(L"a");
    gui::IGUITab* middle = control->addTab(L"b");
    gui::IGUITab* last = control->addTab(L"c");
    control->setActiveTab(2);
    middle->remove();
    EXPECT_EQ(control->getTabCount(), 2);
    EXPECT_EQ(control->getTab(1), last);
    EXPECT_EQ(last->getNumber(), 1);
    EXPECT_EQ(control->getActiveTab(), 2);
}

TEST_F(TabFixture, ReadTabsTakeTheirNumbersAndAbsurdOnesAreRefused)
{
    gui::CGUITabControl* control = addControl();
    control->addTab(L"a");
    gui::IGUITab* b = control->addTab(L"b");

    gui::CGUITab* five = freeTab(control, 5);
    EXPECT_EQ(control->getTabCount(), 6);
    EXPECT_EQ(control->getTab(5), five);
    EXPECT_EQ(control->getTab(3), nullptr);

    // The number of an existing tab moves the occupant to the end.
    gui::CGUITab* one = freeTab(control, 1);
    EXPECT_EQ(control->getTab(1), one);
    EXPECT_EQ(control->getTab(6), b);
    EXPECT_EQ(b->getNumber(), 6);

    for (s32 number : {2147483647, -5}) {
        gui::CGUITab* odd = freeTab(control, number);
        EXPECT_EQ(odd->getNumber(), 7) << number;
        EXPECT_EQ(control->getTab(7), odd) << number;
        odd->remove();
    }
    EXPECT_EQ(control->getTabCount(), 7);

    // A free tab outside any control keeps number -1 and asks nobody.
    gui::CGUITab* alone = freeTab(Form, 3);
    EXPECT_EQ(alone->getNumber(), 3);
    control->draw();
}

TEST_F(TabFixture, ScrollButtonsAppearWhenTheCaptionsDoNotFit)
{
    gui::CGUITabControl* control = addControl(120);
    std::vector<gui::IGUIButton*> buttons = scrollButtons(control);
    ASSERT_EQ(buttons.size(), 2u);
    control->addTab(L"first");
    EXPECT_FALSE(buttons[0]->isVisible());
    for (const wchar_t* caption : {L"second", L"third", L"fourth", L"fifth"})
        control->addTab(caption);
    ASSERT_TRUE(buttons[0]->isVisible());
    ASSERT_TRUE(buttons[1]->isVisible());

    // Right scrolls until the rest fits beside the buttons; left stops at 0. The first
    // button shown tells where the row starts.
    const s32 right = 130 - static_cast<s32>(Environment->getSkin()->getSize(gui::EGDS_WINDOW_BUTTON_WIDTH) * 2.5f);
    const wchar_t* captions[] = {L"first", L"second", L"third", L"fourth", L"fifth"};
    s32 expected = 0;
    s32 rest = 0;
    for (const wchar_t* caption : captions)
        rest += captionWidth(caption);
    while (expected < 4 && 12 + rest > right)
        rest -= captionWidth(captions[expected++]);
    ASSERT_GT(expected, 0);
    for (s32 i = 0; i < 10; ++i)
        clickCentre(buttons[1]);
    click(14, 20);
    EXPECT_EQ(control->getActiveTab(), expected);
    for (s32 i = 0; i < 10; ++i)
        clickCentre(buttons[0]);
    click(14, 20);
    EXPECT_EQ(control->getActiveTab(), 0);
    control->draw();
}

} // namespace
