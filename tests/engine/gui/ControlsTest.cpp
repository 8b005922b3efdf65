// Buttons, scroll bars and list boxes driven by mouse and key events through the
// environment.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/CGUIListBox.h"
#include "engine/gui/CGUISpriteBank.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/CAttributes.h"
#include "engine/io/IReadFile.h"

#include <string>

using namespace tarn;
using namespace guitest;

namespace {

u32 FakeRealTime = 0;
u32 fakeRealTime()
{
    return FakeRealTime;
}

class ControlsFixture : public FormFixture
{
protected:
    bool typeKey(s32 code, wchar_t character = 0, bool pressed = true)
    {
        return key(code, false, false, pressed, character);
    }

    bool wheel(s32 x, s32 y, f32 amount) { return mouse(MOUSE_WHEEL, x, y, amount); }
};

// ---- button ----------------------------------------------------------------------------------

TEST_F(ControlsFixture, ButtonClicksOnlyOnReleaseInsideAndEscapeCancelsAKeyPress)
{
    gui::IGUIButton* button = Environment->addButton(core::rect<s32>(10, 10, 60, 40), Form, 1, L"OK");
    EXPECT_TRUE(button->isTabStop());

    mouse(MOUSE_LEFT_PRESSED, 20, 20);
    EXPECT_TRUE(button->isPressed());
    mouse(MOUSE_LEFT_RELEASED, 200, 200);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 0);

    click(20, 20);
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 1);

    typeKey(KEY_RETURN);
    typeKey(KEY_RETURN, 0, false);
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 2);
    typeKey(KEY_RETURN);
    typeKey(KEY_ESCAPE);
    typeKey(KEY_RETURN, 0, false);
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 2);
}

TEST_F(ControlsFixture, PushButtonTogglesAndPressedIsReadOnlyForPushButtons)
{
    gui::IGUIButton* button = Environment->addButton(core::rect<s32>(10, 10, 60, 40), Form);
    button->setPushButton(true);
    click(20, 20);
    EXPECT_TRUE(button->isPressed());
    click(20, 20);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 2);

    io::CAttributes attributes;
    attributes.addBool("PushButton", false);
    attributes.addBool("Pressed", true);
    button->deserializeAttributes(&attributes);
    EXPECT_FALSE(button->isPressed());
}

// ---- scroll bar ------------------------------------------------------------------------------

TEST_F(ControlsFixture, ScrollBarKeysReportOnlyChanges)
{
    gui::IGUIScrollBar* bar = Environment->addScrollBar(true, core::rect<s32>(10, 10, 210, 30), Form);
    Environment->setFocus(bar);
    typeKey(36); // Home at 0
    EXPECT_EQ(count(gui::GUI_EVENT_SCROLL_BAR_CHANGED), 0);
    typeKey(35);
    EXPECT_EQ(bar->getPos(), 100);
    typeKey(36);
    EXPECT_EQ(bar->getPos(), 0);
    EXPECT_EQ(count(gui::GUI_EVENT_SCROLL_BAR_CHANGED), 2);

    bar->setSmallStep(-5);
    bar->setLargeStep(0);
    EXPECT_EQ(bar->getSmallStep(), 10);
    EXPECT_EQ(bar->getLargeStep(), 50);
}

TEST_F(ControlsFixture, ScrollBarWheelNeedsTheFocusAndArrowsReportOnce)
{
    gui::IGUIScrollBar* bar = Environment->addScrollBar(true, core::rect<s32>(10, 10, 210, 30), Form);
    wheel(100, 20, -1.0f);
    EXPECT_EQ(bar->getPos(), 0);
    Environment->setFocus(bar);
    wheel(100, 20, -1.0f);
    EXPECT_EQ(bar->getPos(), 10);
    wheel(100, 20, 3.0f); // at 0 still reports
    EXPECT_EQ(bar->getPos(), 0);
    EXPECT_EQ(count(gui::GUI_EVENT_SCROLL_BAR_CHANGED), 2);

    click(205, 20); // the right arrow button
    EXPECT_EQ(bar->getPos(), 10);
    EXPECT_EQ(count(gui::GUI_EVENT_SCROLL_BAR_CHANGED), 3);
    EXPECT_EQ(count(gui::GUI_EVENT_BUTTON_CLICKED), 0);
}

TEST_F(ControlsFixture, HoldingTheTrayStepsEveryTwoHundredMillisecondsThenLands)
{
    setRealTimeClock(fakeRealTime);
    FakeRealTime = 1000;
    // 200 long, side 20: travel 140, position = (x - 10 - 30) / 140 * 100.
    gui::IGUIScrollBar* bar = Environment->addScrollBar(true, core::rect<s32>(10, 10, 210, 30), Form);
    bar->setLargeStep(30);
    mouse(MOUSE_LEFT_PRESSED, 152, 20); // desired 80
    const s32 expected[] = {30, 60, 80, 80};
    for (s32 step : expected) {
        FakeRealTime += 201;
        Environment->drawAll();
        EXPECT_EQ(bar->getPos(), step);
    }
    FakeRealTime += 100;
    Environment->drawAll();
    EXPECT_EQ(count(gui::GUI_EVENT_SCROLL_BAR_CHANGED), 3);
    mouse(MOUSE_LEFT_RELEASED, 152, 20);
    setRealTimeClock(nullptr);
}

TEST_F(ControlsFixture, ABarThreeSidesLongHasPositionZeroEverywhere)
{
    gui::IGUIScrollBar* bar = Environment->addScrollBar(true, core::rect<s32>(0, 0, 60, 20), Form);
    mouse(MOUSE_LEFT_PRESSED, 25, 10);
    mouse(MOUSE_MOVED, 45, 10);
    mouse(MOUSE_LEFT_RELEASED, 45, 10);
    EXPECT_EQ(bar->getPos(), 0);
    bar->setMax(0);
    EXPECT_EQ(bar->getPos(), 0);
}

// ---- list box ------------------------------------------------------------------------------

class ListBoxFixture : public ControlsFixture
{
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        List = Environment->addListBox(core::rect<s32>(10, 10, 210, 210), Form, 5, true);
        for (const wchar_t* text : {L"apple", L"banana", L"avocado", L"cherry", L"apricot"})
            List->addItem(text);
    }

    // The item height is the built-in font's 8 plus 4.
    s32 itemY(s32 index) const { return 10 + 1 + index * 12 + 6; }

    gui::IGUIListBox* List = nullptr;
};

TEST_F(ListBoxFixture, ASecondClickWithinHalfASecondSelectsAgain)
{
    EXPECT_EQ(List->getItemCount(), 5u);
    setVirtualTime(1000);
    click(50, itemY(1));
    EXPECT_EQ(List->getSelected(), 1);
    setVirtualTime(1400);
    click(50, itemY(1));
    EXPECT_EQ(count(gui::GUI_EVENT_LIST_BOX_CHANGED), 1);
    EXPECT_EQ(count(gui::GUI_EVENT_LIST_BOX_SELECTED_AGAIN), 1);
    setVirtualTime(2000);
    click(50, itemY(1));
    EXPECT_EQ(count(gui::GUI_EVENT_LIST_BOX_CHANGED), 2);
}

TEST_F(ListBoxFixture, OneLetterTypedThriceCyclesAndAPauseRestarts)
{
    Environment->setFocus(List);
    struct SKeyStroke
    {
        u32 Time;
        wchar_t Character;
        s32 Selected;
    };
    const SKeyStroke strokes[] = {
        {1000, L'a', 0}, {1100, L'a', 2}, {1200, L'a', 4}, {1300, L'a', 0}, // one letter cycles
        {1400, L'p', 0},                                                   // "ap": apple still fits
        {1500, L'r', 4},                                                   // "apr"
        {2100, L'B', 1},                                                   // a pause restarts, case folded
    };
    for (const SKeyStroke& stroke : strokes) {
        setVirtualTime(stroke.Time);
        typeKey(65, stroke.Character);
        EXPECT_EQ(List->getSelected(), stroke.Selected) << stroke.Time;
    }
}

TEST_F(ListBoxFixture, RemovingItemsAndKeyNavigation)
{
    List->setSelected(3);
    List->removeItem(1);
    EXPECT_EQ(List->getSelected(), 2);
    EXPECT_STREQ(List->getListItem(2), L"cherry");
    List->removeItem(2);
    EXPECT_EQ(List->getSelected(), -1);

    Environment->setFocus(List);
    typeKey(35); // End
    EXPECT_EQ(List->getSelected(), 2);
    typeKey(40); // Down at the end stays
    typeKey(36);
    EXPECT_EQ(List->getSelected(), 0);
    EXPECT_EQ(count(gui::GUI_EVENT_LIST_BOX_CHANGED), 2);

    List->clearList();
    typeKey(40);
    EXPECT_EQ(List->getSelected(), -1);
}

TEST_F(ListBoxFixture, InsertingPlacesTheItemBeforeTheIndexOrAtTheEnd)
{
    EXPECT_EQ(List->insertItem(0, L"first", -1), 0u);
    EXPECT_EQ(List->insertItem(3, L"third", -1), 3u);
    EXPECT_EQ(List->insertItem(99, L"last", -1), 7u);
    std::wstring all;
    for (u32 i = 0; i < List->getItemCount(); ++i)
        all += std::wstring(List->getListItem(i)) + L" ";
    EXPECT_EQ(all, L"first apple banana third avocado cherry apricot last ");
}

TEST_F(ListBoxFixture, AttributesRoundTripAndAbsurdItemCountsReadNothing)
{
    List->setItemOverrideColor(1, gui::EGUI_LBC_TEXT, video::SColor(0xFF112233));
    io::CAttributes attributes;
    List->serializeAttributes(&attributes);
    gui::IGUIListBox* copy = Environment->addListBox(core::rect<s32>(0, 0, 50, 50), Form);
    copy->deserializeAttributes(&attributes);
    ASSERT_EQ(copy->getItemCount(), 5u);
    EXPECT_STREQ(copy->getListItem(4), L"apricot");
    EXPECT_TRUE(copy->hasItemOverrideColor(1, gui::EGUI_LBC_TEXT));
    EXPECT_EQ(copy->getItemOverrideColor(1, gui::EGUI_LBC_TEXT), video::SColor(0xFF112233));

    for (s32 bad : {2147483647, -1}) {
        io::CAttributes hostile;
        hostile.addInt("ItemCount", bad);
        hostile.addString("text0", L"x");
        copy->deserializeAttributes(&hostile);
        EXPECT_EQ(copy->getItemCount(), 0u) << bad;
    }
}

TEST_F(ListBoxFixture, AListCutInsideAGUIFileLoadsCleanly)
{
    io::IWriteFile* out = FileSystem->createAndWriteFile("list_gui.xml");
    ASSERT_TRUE(Environment->saveGUI(out, List));
    out->drop();
    io::IReadFile* in = FileSystem->createAndOpenFile("list_gui.xml");
    std::string text(static_cast<std::size_t>(in->getSize()), '\0');
    in->read(&text[0], static_cast<u32>(text.size()));
    in->drop();
    std::remove("list_gui.xml");

    for (std::size_t cut = text.size() / 3; cut < text.size(); cut += text.size() / 5) {
        Environment->clear();
        io::IReadFile* file = io::createMemoryReadFile(&text[0], static_cast<s32>(cut), "cut.xml", false);
        Environment->loadGUI(file);
        file->drop();
        Environment->drawAll();
    }
}

TEST_F(ListBoxFixture, TheScrollBarShowsWhenItemsOverflowAndTheSelectedRowIsHighlighted)
{
    List->setSelected(1);
    gui::IGUIScrollBar* bar = static_cast<gui::IGUIScrollBar*>(*List->getChildren().begin());
    EXPECT_FALSE(bar->isVisible());
    for (s32 i = 0; i < 20; ++i)
        List->addItem(L"more");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getMax(), 25 * 12 - 200);
    EXPECT_EQ(Environment->addGUIElement("listBox", Form)->getType(), gui::EGUIET_LIST_BOX);

    Driver->forget();
    List->draw();
    const video::SColor highlight = Environment->getSkin()->getColor(gui::EGDC_HIGH_LIGHT);
    bool found = false;
    for (const SDrawnRectangle& r : Driver->Rectangles)
        found |= r.TopLeft == highlight && r.Rect.UpperLeftCorner.Y == 10 + 12;
    EXPECT_TRUE(found);
}

// Reading the icons counts as no change to the bank, which the font would answer by working
// out its glyphs anew.
TEST_F(ListBoxFixture, IconsFromTheFontsBankLeaveItsGlyphsAlone)
{
    auto* font = static_cast<gui::IGUIFontBitmap*>(Environment->getBuiltInFont());
    auto* bank = static_cast<gui::CGUISpriteBank*>(font->getSpriteBank());
    List->setSpriteBank(bank);
    const u64 before = bank->changeCount();
    List->addItem(L"iconed", static_cast<s32>(font->getSpriteNoFromChar(L"A")));
    List->draw();
    EXPECT_EQ(bank->changeCount(), before);
}

} // namespace
