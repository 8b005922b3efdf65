// Spin boxes and combo boxes driven by mouse and key events through the environment.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/CGUIComboBox.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUISpinBox.h"
#include "engine/io/CAttributes.h"

using namespace tarn;
using namespace guitest;

namespace {

class SpinComboFixture : public FormFixture
{
protected:
    template <typename T>
    T* child(gui::IGUIElement* parent, u32 index)
    {
        auto it = parent->getChildren().begin();
        for (u32 i = 0; i < index; ++i)
            ++it;
        return static_cast<T*>(*it);
    }
};

// ---- spin box --------------------------------------------------------------------------------

TEST_F(SpinComboFixture, SpinBoxFormatsWithItsDecimalPlacesAndKeepsItsRange)
{
    gui::IGUISpinBox* spin = Environment->addSpinBox(L"0.0", core::rect<s32>(10, 10, 110, 40), Form);
    spin->setValue(1.5f);
    EXPECT_STREQ(spin->getText(), L"1.500000");
    spin->setDecimalPlaces(1);
    EXPECT_STREQ(spin->getText(), L"1.5");

    spin->setDecimalPlaces(0);
    spin->setText(L"12");
    spin->setRange(0.0f, 10.0f);
    EXPECT_STREQ(spin->getText(), L"10");
    spin->setText(L"many");
    EXPECT_STREQ(spin->getText(), L"0");
    spin->setRange(3.0f, 10.0f);
    EXPECT_EQ(spin->getValue(), 3.0f);

    // An inverted range, or an end that the places round past, settles at once.
    spin->setRange(9.0f, -9.0f);
    EXPECT_EQ(spin->getValue(), 9.0f);
    spin->setDecimalPlaces(1);
    spin->setRange(0.04f, 1.0f);
    spin->setValue(0.0f);
    EXPECT_STREQ(spin->getText(), L"0.0");

    // Absurd place counts from a file still give a short, readable text.
    for (s32 places : {2147483647, -7}) {
        spin = Environment->addSpinBox(L"0.0", core::rect<s32>(10, 10, 110, 40), Form);
        io::CAttributes attributes;
        attributes.addFloat("Min", 0.0f);
        attributes.addFloat("Max", 5.0f);
        attributes.addInt("DecimalPlaces", places);
        attributes.addString("Caption", L"2.25");
        spin->deserializeAttributes(&attributes);
        EXPECT_EQ(spin->getValue(), 2.25f) << places;
        EXPECT_LE(std::wcslen(spin->getText()), 99u);
    }
}

TEST_F(SpinComboFixture, SpinBoxButtonsStepAndReportEvenAtTheTop)
{
    gui::IGUISpinBox* spin = Environment->addSpinBox(L"0", core::rect<s32>(10, 10, 110, 40), Form);
    spin->setDecimalPlaces(0);
    spin->setRange(0.0f, 2.0f);
    gui::IGUIButton* down = child<gui::IGUIButton>(spin, 0);
    gui::IGUIButton* up = child<gui::IGUIButton>(spin, 1);
    EXPECT_FALSE(up->isTabStop());
    EXPECT_TRUE(up->isSubElement());
    const core::rect<s32> upRect = up->getAbsolutePosition();
    const core::position2d<s32> upCentre((upRect.UpperLeftCorner.X + upRect.LowerRightCorner.X) / 2,
                                         (upRect.UpperLeftCorner.Y + upRect.LowerRightCorner.Y) / 2);
    for (s32 i = 0; i < 3; ++i)
        click(upCentre.X, upCentre.Y);
    EXPECT_STREQ(spin->getText(), L"2");
    EXPECT_EQ(count(gui::GUI_EVENT_SPIN_BOX_CHANGED), 3);
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 0);

    const core::rect<s32> downRect = down->getAbsolutePosition();
    click(downRect.UpperLeftCorner.X + 2, downRect.UpperLeftCorner.Y + 2);
    EXPECT_STREQ(spin->getText(), L"1");

    // Enter in the edit box clamps the typed text; the parent sees only the spin box's event.
    Environment->setFocus(spin->getEditBox());
    key(KEY_END);
    key(0, false, false, true, L'7');
    key(KEY_RETURN);
    EXPECT_STREQ(spin->getText(), L"2");
    EXPECT_EQ(count(gui::GUI_EVENT_SPIN_BOX_CHANGED), 5);
    EXPECT_EQ(count(gui::GUI_EVENT_EDIT_BOX_ENTER), 0);
}

TEST_F(SpinComboFixture, SpinBoxWithoutSpritesWritesPlusAndMinus)
{
    Environment->getSkin()->setSpriteBank(nullptr);
    gui::IGUISpinBox* spin = Environment->addSpinBox(L"0", core::rect<s32>(10, 10, 110, 40), Form);
    EXPECT_STREQ(child<gui::IGUIButton>(spin, 0)->getText(), L"-");
    EXPECT_STREQ(child<gui::IGUIButton>(spin, 1)->getText(), L"+");
}

// ---- combo box -------------------------------------------------------------------------------

class ComboBoxFixture : public SpinComboFixture
{
protected:
    void SetUp() override
    {
        SpinComboFixture::SetUp();
        Combo = static_cast<gui::CGUIComboBox*>(Environment->addComboBox(core::rect<s32>(10, 10, 210, 30), Form, 7));
    }

    void addItems(s32 n)
    {
        for (s32 i = 0; i < n; ++i)
            Combo->addItem((core::stringw(L"item ") + core::stringw(i)).c_str());
    }

    // Rows of the pop-up list are the built-in font's 8 plus 4 high, from below the field.
    s32 rowY(s32 index) const { return 30 + 1 + 12 * index + 6; }

    gui::CGUIComboBox* Combo = nullptr;
};

TEST_F(ComboBoxFixture, ThePopUpShowsOneToFiveRows)
{
    struct SCase
    {
        s32 Items;
        s32 Height;
    };
    for (const SCase& c : {SCase{0, 12}, SCase{3, 36}, SCase{12, 60}}) {
        Combo->clear();
        addItems(c.Items);
        click(50, 20);
        ASSERT_NE(Combo->getListBox(), nullptr) << c.Items;
        EXPECT_EQ(Combo->getListBox()->getAbsolutePosition(), core::rect<s32>(10, 30, 210, 30 + c.Height));
        EXPECT_EQ(Environment->getFocus(), Combo->getListBox());
        click(400, 400); // a click outside closes it
        EXPECT_EQ(Combo->getListBox(), nullptr);
    }
    EXPECT_EQ(count(gui::GUI_EVENT_COMBO_BOX_CHANGED), 0);
}

TEST_F(ComboBoxFixture, ChoosingInTheListSelectsClosesAndNotifiesEvenForTheSameEntry)
{
    Environment->addButton(core::rect<s32>(10, 35, 60, 60), Form); // overlapped by the pop-up
    addItems(4);
    click(50, 20);
    EXPECT_EQ(*Form->getChildren().getLast(), Combo); // brought to the front
    click(50, rowY(2));
    EXPECT_EQ(Combo->getSelected(), 2);
    EXPECT_STREQ(Combo->getText(), L"item 2");
    EXPECT_EQ(Combo->getListBox(), nullptr);
    EXPECT_EQ(Environment->getFocus(), Combo);
    EXPECT_EQ(count(gui::GUI_EVENT_COMBO_BOX_CHANGED), 1);

    click(200, 20); // the drop-down button opens it too
    ASSERT_NE(Combo->getListBox(), nullptr);
    EXPECT_EQ(Combo->getListBox()->getSelected(), 2);
    click(50, rowY(2));
    EXPECT_EQ(count(gui::GUI_EVENT_COMBO_BOX_CHANGED), 2);
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 0);
}

TEST_F(ComboBoxFixture, KeysAndTheWheelStepWithoutOpening)
{
    addItems(3);
    Environment->setFocus(Combo);
    key(KEY_UP); // at item 0
    EXPECT_EQ(count(gui::GUI_EVENT_COMBO_BOX_CHANGED), 0);
    key(KEY_END);
    key(KEY_DOWN);
    EXPECT_EQ(Combo->getSelected(), 2);
    EXPECT_EQ(count(gui::GUI_EVENT_COMBO_BOX_CHANGED), 1);

    Form->Events.clear();
    mouse(MOUSE_WHEEL, 50, 20, 1.0f);
    EXPECT_EQ(Combo->getSelected(), 1);
    EXPECT_EQ(Combo->getListBox(), nullptr);
    EXPECT_EQ(count(gui::GUI_EVENT_COMBO_BOX_CHANGED), 1);
    bool wheelReachedParent = false;
    for (const SEvent& event : Form->Events)
        wheelReachedParent |= event.EventType == EVENT_MOUSE_INPUT && event.MouseInput.Event == MOUSE_WHEEL;
    EXPECT_TRUE(wheelReachedParent);

    key(KEY_RETURN);
    key(KEY_RETURN, false, false, false);
    ASSERT_NE(Combo->getListBox(), nullptr);
    key(KEY_ESCAPE);
    EXPECT_EQ(Combo->getListBox(), nullptr);
}

TEST_F(ComboBoxFixture, ItemsAndAttributesWithAbsurdCounts)
{
    EXPECT_EQ(Combo->getText(), nullptr);
    addItems(3);
    EXPECT_EQ(Combo->getSelected(), 0);
    Combo->setSelected(2);
    Combo->removeItem(0);
    EXPECT_EQ(Combo->getSelected(), 2); // a later selection keeps its number
    EXPECT_EQ(Combo->getText(), nullptr);
    Combo->setSelected(1);
    Combo->removeItem(1);
    EXPECT_EQ(Combo->getSelected(), -1);

    Combo->clear();
    addItems(3);
    Combo->setSelected(1);
    Combo->setTextAlignment(gui::EGUIA_CENTER, gui::EGUIA_LOWERRIGHT);
    io::CAttributes attributes;
    Combo->serializeAttributes(&attributes);
    EXPECT_STREQ(attributes.getAttributeAsString("Item2Text").c_str(), "item 2");
    gui::IGUIComboBox* copy = Environment->addComboBox(core::rect<s32>(0, 0, 50, 20), Form);
    copy->deserializeAttributes(&attributes);
    EXPECT_EQ(copy->getItemCount(), 3u);
    EXPECT_EQ(copy->getSelected(), 1);
    EXPECT_STREQ(copy->getText(), L"item 1");

    for (s32 bad : {2147483647, -1}) {
        io::CAttributes hostile;
        hostile.addInt("ItemCount", bad);
        hostile.addString("Item0Text", L"x");
        copy->deserializeAttributes(&hostile);
        EXPECT_EQ(copy->getItemCount(), 0u) << bad;
        EXPECT_EQ(copy->getSelected(), -1);
    }
}

} // namespace
