// Edit boxes and check boxes driven by mouse and key events through the environment.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/CGUIEditBox.h"
#include "engine/gui/IGUICheckBox.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/CAttributes.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace guitest;

namespace {

const s32 KeyC = KEY_KEY_A + ('C' - 'A');
const s32 KeyV = KEY_KEY_A + ('V' - 'A');
const s32 KeyX = KEY_KEY_A + ('X' - 'A');

class EditBoxFixture : public FormFixture
{
protected:
    void SetUp() override
    {
        Clipboard = new CClipboardOperator();
        Operator = Clipboard;
        FormFixture::SetUp();
        Box = static_cast<gui::CGUIEditBox*>(
            Environment->addEditBox(L"hello world", core::rect<s32>(10, 10, 210, 40), true, Form, 3));
        Environment->setFocus(Box);
    }

    // The text starts right of the border; the built-in font's glyphs are 6 wide.
    s32 characterX(s32 index) const
    {
        return 10 + Environment->getSkin()->getSize(gui::EGDS_TEXT_DISTANCE_X) + 1 + 6 * index;
    }

    bool type(wchar_t character) { return key(0, false, false, true, character); }
    bool control(s32 code, bool shift = false) { return key(code, shift, true); }

    std::vector<core::rect<s32>> drawnGlyphs(gui::IGUIElement* element)
    {
        Driver->forget();
        element->draw();
        std::vector<core::rect<s32>> sources;
        for (const SDrawnImage& image : Driver->Images)
            sources.push_back(image.Source);
        return sources;
    }

    CClipboardOperator* Clipboard = nullptr;
    gui::CGUIEditBox* Box = nullptr;
};

TEST_F(EditBoxFixture, TypingAtTheMaximumIsRefusedEvenOverASelection)
{
    Box->setText(L"abc");
    Box->setMax(3);
    key(KEY_END);
    type(L'x');
    EXPECT_STREQ(Box->getText(), L"abc");
    key(KEY_LEFT, true);
    EXPECT_EQ(Box->getMarkEnd(), 2);
    type(L'x');
    EXPECT_STREQ(Box->getText(), L"abc");

    Box->setText(L"abcd");
    Box->setMax(2);
    EXPECT_STREQ(Box->getText(), L"ab");
    Box->setText(L"abcd");
    EXPECT_STREQ(Box->getText(), L"abcd");
    Box->setMax(0);
    key(KEY_END);
    type(L'e');
    EXPECT_STREQ(Box->getText(), L"abcde");
}

TEST_F(EditBoxFixture, ControlShiftHomeAndEndSelectToEitherEnd)
{
    struct SCase
    {
        s32 Key;
        s32 MarkBegin;
        s32 MarkEnd;
        s32 Cursor;
    };
    for (const SCase& c : {SCase{KEY_END, 2, 11, 11}, SCase{KEY_HOME, 0, 2, 0}}) {
        key(KEY_HOME);
        key(KEY_RIGHT);
        key(KEY_RIGHT);
        EXPECT_TRUE(control(c.Key, true));
        EXPECT_EQ(Box->getMarkBegin(), c.MarkBegin);
        EXPECT_EQ(Box->getMarkEnd(), c.MarkEnd);
        EXPECT_EQ(Box->getCursorPosition(), c.Cursor);
    }
    // Shift+Left at the start changes nothing; Left clears a selection and moves by one.
    key(KEY_HOME);
    key(KEY_LEFT, true);
    EXPECT_EQ(Box->getMarkBegin(), Box->getMarkEnd());
    key(KEY_END);
    key(KEY_LEFT, true);
    key(KEY_LEFT, true);
    key(KEY_LEFT);
    EXPECT_EQ(Box->getMarkBegin(), Box->getMarkEnd());
    EXPECT_EQ(Box->getCursorPosition(), 8);
}

TEST_F(EditBoxFixture, DraggingTheMouseSelectsAndCopies)
{
    mouse(MOUSE_LEFT_PRESSED, characterX(1), 25);
    mouse(MOUSE_MOVED, characterX(3), 25);
    mouse(MOUSE_MOVED, characterX(4), 25);
    mouse(MOUSE_LEFT_RELEASED, characterX(4), 25);
    EXPECT_EQ(Box->getMarkBegin(), 1);
    EXPECT_EQ(Box->getMarkEnd(), 4);
    EXPECT_EQ(Box->getCursorPosition(), 4);
    control(KeyC);
    EXPECT_EQ(Clipboard->Clipboard, "ell");

    // A press far right of the text puts the cursor at the end.
    mouse(MOUSE_LEFT_PRESSED, 200, 25);
    mouse(MOUSE_LEFT_RELEASED, 200, 25);
    EXPECT_EQ(Box->getCursorPosition(), 11);
}

TEST_F(EditBoxFixture, CutAndPasteRoundTripKeepsLatin1AndHonoursTheMaximum)
{
    key(KEY_HOME);
    for (s32 i = 0; i < 5; ++i)
        key(KEY_RIGHT, true);
    control(KeyX);
    EXPECT_EQ(Clipboard->Clipboard, "hello");
    EXPECT_STREQ(Box->getText(), L" world");
    key(KEY_END);
    control(KeyV);
    EXPECT_STREQ(Box->getText(), L" worldhello");
    EXPECT_EQ(Box->getCursorPosition(), 11);

    Box->setText(L"caf\xE9");
    control(KEY_KEY_A);
    control(KeyC);
    EXPECT_EQ(Clipboard->Clipboard, "caf\xE9");
    control(KeyV);
    EXPECT_STREQ(Box->getText(), L"caf\xE9");

    Box->setMax(6);
    control(KeyV); // 4 + 4 characters would pass the maximum
    EXPECT_STREQ(Box->getText(), L"caf\xE9");
    EXPECT_EQ(Box->getMarkBegin(), Box->getMarkEnd());
}

TEST_F(EditBoxFixture, APasswordBoxCopiesNothingAndDrawsItsCharacter)
{
    gui::IGUIEditBox* plain = Environment->addEditBox(L"******", core::rect<s32>(10, 10, 210, 40), true, Form);
    Box->setText(L"secret");
    Box->setPasswordBox(true);
    Clipboard->Clipboard = "before";
    control(KEY_KEY_A);
    control(KeyC);
    control(KeyX);
    EXPECT_EQ(Clipboard->Clipboard, "before");
    EXPECT_STREQ(Box->getText(), L"secret");

    // The password box also draws its cursor at the end of the stars.
    setVirtualTime(1000);
    key(KEY_END);
    std::vector<core::rect<s32>> stars = drawnGlyphs(Box);
    ASSERT_EQ(stars.size(), 7u);
    stars.pop_back();
    EXPECT_EQ(stars, drawnGlyphs(plain));
    setVirtualTime(1000 + 350);
    EXPECT_EQ(drawnGlyphs(Box).size(), 6u); // the cursor is off for 350 of every 700 ms
    setVirtualTime(1000 + 700);
    EXPECT_EQ(drawnGlyphs(Box).size(), 7u);
}

// A text widened or starred a character at a time would grow once per character.
TEST_F(EditBoxFixture, ALongPasteAndItsStarsAreBuiltWithAFewAllocations)
{
    Box->setText(L"");
    Clipboard->Clipboard = std::string(100000, 'x');
    test::Allocations = 0;
    test::CountAllocations = true;
    control(KeyV);
    test::CountAllocations = false;
    EXPECT_EQ(Box->getText(), std::wstring(100000, L'x'));
    EXPECT_LT(test::Allocations, 100);

    Box->setPasswordBox(true);
    test::Allocations = 0;
    test::CountAllocations = true;
    Box->draw();
    test::CountAllocations = false;
    EXPECT_LT(test::Allocations, 100);
}

TEST_F(EditBoxFixture, EnterReportsInOneLineAndBreaksAMultiLineBox)
{
    key(KEY_RETURN);
    EXPECT_EQ(count(gui::GUI_EVENT_EDIT_BOX_ENTER), 1);
    EXPECT_STREQ(Box->getText(), L"hello world");
    EXPECT_FALSE(key(KEY_UP)); // a one-line box leaves Up to its parent

    Box->setMultiLine(true);
    key(KEY_HOME);
    key(KEY_RIGHT);
    key(KEY_RETURN);
    EXPECT_STREQ(Box->getText(), L"h\nello world");
    EXPECT_EQ(Box->getBrokenText().size(), 2u);
    EXPECT_EQ(count(gui::GUI_EVENT_EDIT_BOX_ENTER), 1);
    EXPECT_TRUE(key(KEY_UP));
}

TEST_F(EditBoxFixture, CarriageReturnLineFeedLosesItsLineFeed)
{
    Box->setMultiLine(true);
    Box->setText(L"a\r\nb");
    EXPECT_STREQ(Box->getText(), L"a\rb");
    ASSERT_EQ(Box->getBrokenTextPositions().size(), 2u);
    EXPECT_EQ(Box->getBrokenTextPositions()[0], 0);
    EXPECT_EQ(Box->getBrokenTextPositions()[1], 2);
    key(KEY_HOME);
    key(KEY_END);
    EXPECT_EQ(Box->getCursorPosition(), 1); // before the carriage return
    key(KEY_DOWN);
    EXPECT_EQ(Box->getCursorPosition(), 3);
}

TEST_F(EditBoxFixture, UpIntoAnEmptyWrappedLineStopsAtItsStart)
{
    // Width 30 - 6 = 24: "abcdefgh" does not fit, so line 0 stays empty.
    gui::CGUIEditBox* narrow = static_cast<gui::CGUIEditBox*>(
        Environment->addEditBox(L"abcdefgh", core::rect<s32>(10, 50, 40, 80), true, Form));
    narrow->setWordWrap(true);
    ASSERT_EQ(narrow->getBrokenText().size(), 2u);
    EXPECT_STREQ(narrow->getBrokenText()[0].c_str(), L"");
    Environment->setFocus(narrow);
    key(KEY_END);
    key(KEY_UP);
    EXPECT_EQ(narrow->getCursorPosition(), 0);
    key(KEY_BACK);
    key(KEY_DELETE);
    EXPECT_STREQ(narrow->getText(), L"bcdefgh");
}

TEST_F(EditBoxFixture, AWrappedBoxMadeFromAOneLineBoxShowsItsFirstLineWhole)
{
    // Made as a one-line box, whose line is the box's own height and overflows the frame.
    gui::CGUIEditBox* notes = static_cast<gui::CGUIEditBox*>(
        Environment->addEditBox(L"one\ntwo", core::rect<s32>(10, 50, 210, 150), true, Form));
    notes->setMultiLine(true);
    notes->setWordWrap(true);
    notes->setTextAlignment(gui::EGUIA_UPPERLEFT, gui::EGUIA_UPPERLEFT);
    const s32 frameTop = 50 + Environment->getSkin()->getSize(gui::EGDS_TEXT_DISTANCE_Y) + 1;

    Driver->forget();
    notes->draw();
    ASSERT_FALSE(Driver->Images.empty());
    EXPECT_EQ(Driver->Images[0].Position.Y, frameTop);

    notes->setText(L"three\nfour");
    Driver->forget();
    notes->draw();
    ASSERT_FALSE(Driver->Images.empty());
    EXPECT_EQ(Driver->Images[0].Position.Y, frameTop);
}

TEST_F(EditBoxFixture, AttributesRoundTripWithoutTheBorder)
{
    Box->setMax(20);
    Box->setPasswordBox(true, L'#');
    Box->setTextAlignment(gui::EGUIA_CENTER, gui::EGUIA_LOWERRIGHT);
    Box->setOverrideColor(video::SColor(0xFF102030));
    io::CAttributes attributes;
    Box->serializeAttributes(&attributes);
    EXPECT_FALSE(attributes.existsAttribute("Border"));
    EXPECT_STREQ(attributes.getAttributeName(0), "OverrideColorEnabled");

    gui::IGUIEditBox* copy = Environment->addEditBox(nullptr, core::rect<s32>(0, 0, 5, 5), false, Form);
    copy->deserializeAttributes(&attributes);
    io::CAttributes again;
    copy->serializeAttributes(&again);
    for (u32 i = 0; i < attributes.getAttributeCount(); ++i)
        EXPECT_EQ(again.getAttributeAsString(static_cast<s32>(i)), attributes.getAttributeAsString(static_cast<s32>(i)))
            << attributes.getAttributeName(static_cast<s32>(i));
}

// ---- check box -------------------------------------------------------------------------------

TEST_F(EditBoxFixture, CheckBoxTogglesOnlyOnACompletedClickOrKey)
{
    gui::IGUICheckBox* box = Environment->addCheckBox(false, core::rect<s32>(10, 60, 110, 80), Form, 4, L"on");
    EXPECT_TRUE(box->isTabStop());
    mouse(MOUSE_LEFT_PRESSED, 20, 70);
    EXPECT_EQ(Environment->getFocus(), box);
    mouse(MOUSE_LEFT_RELEASED, 300, 300);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(Environment->getFocus(), nullptr);

    mouse(MOUSE_LEFT_PRESSED, 20, 70);
    mouse(MOUSE_LEFT_RELEASED, 20, 70);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(count(gui::GUI_EVENT_CHECK_BOX_CHANGED), 1);

    Environment->setFocus(box);
    key(KEY_RETURN);
    key(KEY_ESCAPE);
    key(KEY_RETURN, false, false, false);
    EXPECT_TRUE(box->isChecked());
    key(KEY_SPACE);
    key(KEY_SPACE, false, false, false);
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    EXPECT_EQ(count(gui::GUI_EVENT_CHECK_BOX_CHANGED), 2);

    box->setEnabled(false);
    mouse(MOUSE_LEFT_PRESSED, 20, 70);
    mouse(MOUSE_LEFT_RELEASED, 20, 70);
    EXPECT_TRUE(box->isChecked());
}

TEST_F(EditBoxFixture, CheckBoxSquareIsCentredAndFadesWhileDisabled)
{
    gui::IGUISkin* skin = Environment->getSkin();
    const s32 side = skin->getSize(gui::EGDS_CHECK_BOX_WIDTH);
    gui::IGUICheckBox* box = Environment->addCheckBox(true, core::rect<s32>(10, 60, 110, 70), Form);
    io::CAttributes attributes;
    box->serializeAttributes(&attributes);
    EXPECT_TRUE(attributes.getAttributeAsBool("Checked"));

    box->setEnabled(false);
    Driver->forget();
    box->draw();
    ASSERT_FALSE(Driver->Rectangles.empty());
    // The square stands out of the 10-pixel-high box by (side - 10) / 2 above and below.
    const core::rect<s32> square(10, 60 - (side - 10) / 2, 10 + side, 60 - (side - 10) / 2 + side);
    bool faceInSquare = false;
    for (const SDrawnRectangle& r : Driver->Rectangles) {
        EXPECT_TRUE(square.isPointInside(r.Rect.UpperLeftCorner) && square.isPointInside(r.Rect.LowerRightCorner));
        faceInSquare |= r.TopLeft == skin->getColor(gui::EGDC_3D_FACE);
    }
    EXPECT_TRUE(faceInSquare);
    EXPECT_FALSE(Driver->Images.empty()); // the checked icon and the caption's glyphs
}

} // namespace
