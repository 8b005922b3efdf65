// Windows and message boxes driven by mouse and key events through the environment.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/EMessageBoxFlags.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIWindow.h"
#include "engine/io/CAttributes.h"

#include <cwchar>

using namespace tarn;
using namespace guitest;

namespace {

const s32 KeyY = KEY_KEY_A + ('Y' - 'A');
const s32 KeyN = KEY_KEY_A + ('N' - 'A');

class WindowFixture : public FormFixture
{
protected:
    bool isChild(const gui::IGUIElement* parent, const gui::IGUIElement* element) const
    {
        for (const gui::IGUIElement* child : parent->getChildren()) {
            if (child == element)
                return true;
        }
        return false;
    }

    gui::IGUIElement* lastChild(const gui::IGUIElement* parent) const { return *parent->getChildren().getLast(); }

    // The visible child button of element showing text, null when none.
    gui::IGUIButton* button(const gui::IGUIElement* element, const wchar_t* text) const
    {
        for (gui::IGUIElement* child : element->getChildren()) {
            if (child->getType() == gui::EGUIET_BUTTON && child->isVisible() && std::wcscmp(child->getText(), text) == 0)
                return static_cast<gui::IGUIButton*>(child);
        }
        return nullptr;
    }
};

// ---- window ----------------------------------------------------------------------------------

TEST_F(WindowFixture, DraggingFollowsThePointerAndSkipsStepsOnTheParentsBorder)
{
    gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(100, 100, 300, 250), false, L"w", Form);
    mouse(MOUSE_LEFT_PRESSED, 150, 110);
    mouse(MOUSE_MOVED, 160, 125);
    EXPECT_EQ(window->getAbsolutePosition().UpperLeftCorner, core::position2d<s32>(110, 115));

    // On the border pixel and beyond: skipped; back inside, the window jumps by the whole way.
    mouse(MOUSE_MOVED, 0, 200);
    mouse(MOUSE_MOVED, 300, 480);
    EXPECT_EQ(window->getAbsolutePosition().UpperLeftCorner, core::position2d<s32>(110, 115));
    mouse(MOUSE_MOVED, 170, 145);
    EXPECT_EQ(window->getAbsolutePosition().UpperLeftCorner, core::position2d<s32>(120, 135));

    mouse(MOUSE_LEFT_RELEASED, 170, 145);
    mouse(MOUSE_MOVED, 200, 200);
    EXPECT_EQ(window->getAbsolutePosition().UpperLeftCorner, core::position2d<s32>(120, 135));
}

TEST_F(WindowFixture, CloseAsksTheParentWhichMayKeepTheWindowOpen)
{
    gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(100, 100, 300, 250), false, L"w", Form);
    Form->AbsorbedGUIEvent = gui::GUI_EVENT_CLOSED;
    clickCentre(window->getCloseButton());
    EXPECT_EQ(count(gui::GUI_EVENT_CLOSED), 1);
    ASSERT_TRUE(isChild(Form, window));

    Form->AbsorbedGUIEvent = -1;
    clickCentre(window->getCloseButton());
    EXPECT_EQ(count(gui::GUI_EVENT_CLOSED), 2);
    EXPECT_FALSE(isChild(Form, window));
}

TEST_F(WindowFixture, AClickOnAChildBringsTheWindowToTheFront)
{
    gui::IGUIWindow* back = Environment->addWindow(core::rect<s32>(10, 10, 300, 250), false, L"back", Form);
    gui::IGUIEditBox* edit = Environment->addEditBox(L"x", core::rect<s32>(10, 40, 100, 60), true, back);
    gui::IGUIWindow* front = Environment->addWindow(core::rect<s32>(200, 200, 400, 400), false, L"front", Form);
    ASSERT_EQ(lastChild(Form), front);
    click(30, 55);
    EXPECT_TRUE(Environment->hasFocus(edit));
    EXPECT_EQ(lastChild(Form), back);
}

TEST_F(WindowFixture, WithoutASkinTitleButtonsAre15PixelsWithPlainToolTips)
{
    Environment->setSkin(nullptr);
    gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(0, 0, 200, 100), true, nullptr, Form);
    EXPECT_EQ(window->getParent()->getType(), gui::EGUIET_MODAL_SCREEN);
    EXPECT_EQ(window->getCloseButton()->getRelativePosition(), core::rect<s32>(181, 3, 196, 18));
    EXPECT_EQ(window->getRestoreButton()->getRelativePosition(), core::rect<s32>(164, 3, 179, 18));
    EXPECT_EQ(window->getMinimizeButton()->getRelativePosition(), core::rect<s32>(147, 3, 162, 18));
    EXPECT_EQ(window->getCloseButton()->getToolTipText(), L"Close");
    EXPECT_EQ(window->getRestoreButton()->getToolTipText(), L"Restore");
    EXPECT_EQ(window->getMinimizeButton()->getToolTipText(), L"Minimize");
    EXPECT_FALSE(window->getRestoreButton()->isVisible());
    EXPECT_EQ(Environment->addMessageBox(L"no", L"skin"), nullptr);
    window->draw();
}

// ---- message box -----------------------------------------------------------------------------

TEST_F(WindowFixture, EachMessageBoxButtonAnswersOnceAndRemovesTheBox)
{
    const struct
    {
        s32 Flag;
        const wchar_t* Text;
        gui::E_GUI_EVENT_TYPE Answer;
    } cases[] = {{gui::MESSAGE_BOX_OK, L"OK", gui::GUI_EVENT_MESSAGE_BOX_OK},
                 {gui::MESSAGE_BOX_CANCEL, L"Cancel", gui::GUI_EVENT_MESSAGE_BOX_CANCEL},
                 {gui::MESSAGE_BOX_YES, L"Yes", gui::GUI_EVENT_MESSAGE_BOX_YES},
                 {gui::MESSAGE_BOX_NO, L"No", gui::GUI_EVENT_MESSAGE_BOX_NO}};
    const s32 all = gui::MESSAGE_BOX_OK | gui::MESSAGE_BOX_CANCEL | gui::MESSAGE_BOX_YES | gui::MESSAGE_BOX_NO;
    for (const auto& c : cases) {
        gui::IGUIWindow* box = Environment->addMessageBox(L"title", L"message", false, all, Form);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getType(), gui::EGUIET_MESSAGE_BOX);
        gui::IGUIButton* answer = button(box, c.Text);
        ASSERT_NE(answer, nullptr) << c.Flag;
        const s32 before = count(c.Answer);
        clickCentre(answer);
        EXPECT_EQ(count(c.Answer), before + 1) << c.Flag;
        EXPECT_FALSE(isChild(Form, box)) << c.Flag;
    }
    s32 answers = 0;
    for (const auto& c : cases)
        answers += count(c.Answer);
    EXPECT_EQ(answers, 4);
}

TEST_F(WindowFixture, MessageBoxSizesItselfToTheMessageAndCentresItsButtons)
{
    gui::IGUISkin* skin = Environment->getSkin();
    gui::IGUIWindow* box = Environment->addMessageBox(
        L"t",
        L"a long message that wraps over several lines of the box, more than once surely, as it goes on and on "
        L"and on for a good while longer than any box is wide",
        false,
        gui::MESSAGE_BOX_OK | gui::MESSAGE_BOX_NO, Form);
    const s32 buttonHeight = skin->getSize(gui::EGDS_BUTTON_HEIGHT);
    const s32 title = skin->getSize(gui::EGDS_WINDOW_BUTTON_WIDTH) + 2;
    const gui::IGUIElement* text = nullptr;
    for (gui::IGUIElement* child : box->getChildren()) {
        if (child->getType() == gui::EGUIET_STATIC_TEXT)
            text = child;
    }
    ASSERT_NE(text, nullptr);
    const s32 textHeight = text->getRelativePosition().getHeight();
    EXPECT_GE(textHeight, 3 * skin->getFont()->getDimension(L"A").Height);
    const s32 height = title + textHeight + static_cast<s32>(buttonHeight * 2.5f);
    EXPECT_EQ(box->getRelativePosition().getHeight(), height);
    EXPECT_EQ(box->getRelativePosition().UpperLeftCorner.Y, (480 - height) / 2);
    EXPECT_EQ(box->getRelativePosition().getWidth(), skin->getSize(gui::EGDS_MESSAGE_BOX_WIDTH));

    const core::rect<s32> ok = button(box, L"OK")->getRelativePosition();
    const core::rect<s32> no = button(box, L"No")->getRelativePosition();
    EXPECT_EQ(no.UpperLeftCorner.X - ok.UpperLeftCorner.X,
              skin->getSize(gui::EGDS_BUTTON_WIDTH) + skin->getSize(gui::EGDS_WINDOW_BUTTON_WIDTH));
    EXPECT_EQ(ok.UpperLeftCorner.X + no.LowerRightCorner.X + skin->getSize(gui::EGDS_WINDOW_BUTTON_WIDTH),
              box->getRelativePosition().getWidth());
    EXPECT_TRUE(Environment->hasFocus(button(box, L"OK")));

    // Read back with another button set: OK goes, Cancel comes.
    io::CAttributes attributes;
    box->serializeAttributes(&attributes);
    attributes.setAttribute("OkayButton", false);
    attributes.setAttribute("CancelButton", true);
    box->deserializeAttributes(&attributes);
    EXPECT_EQ(button(box, L"OK"), nullptr);
    ASSERT_NE(button(box, L"Cancel"), nullptr);
    EXPECT_EQ(button(box, L"Cancel")->getRelativePosition(), ok);
}

TEST_F(WindowFixture, MessageBoxKeysPressOnPressAndAnswerOnRelease)
{
    gui::IGUIWindow* box =
        Environment->addMessageBox(L"t", L"m", false, gui::MESSAGE_BOX_OK | gui::MESSAGE_BOX_YES, Form);
    key(KeyY);
    EXPECT_TRUE(button(box, L"Yes")->isPressed());
    key(KEY_RETURN, false, false, false);
    EXPECT_EQ(count(gui::GUI_EVENT_MESSAGE_BOX_OK), 1);
    EXPECT_EQ(count(gui::GUI_EVENT_MESSAGE_BOX_YES), 0);
    EXPECT_FALSE(isChild(Form, box));

    // Escape twice: first Cancel shows pressed, then the others are released.
    box = Environment->addMessageBox(L"t", L"m", false,
                                     gui::MESSAGE_BOX_OK | gui::MESSAGE_BOX_CANCEL | gui::MESSAGE_BOX_NO, Form);
    key(KEY_ESCAPE);
    key(KEY_ESCAPE);
    EXPECT_TRUE(button(box, L"Cancel")->isPressed());
    EXPECT_FALSE(button(box, L"No")->isPressed());
    key(KeyN, false, false, false);
    EXPECT_TRUE(isChild(Form, box));
}

TEST_F(WindowFixture, AMessageBoxWithoutButtonsAnswersOnlyEscapeOrClose)
{
    gui::IGUIWindow* box = Environment->addMessageBox(L"t", L"m", false, 0, Form);
    for (s32 code : {s32(KEY_RETURN), KeyY, KeyN}) {
        key(code);
        key(code, false, false, false);
    }
    ASSERT_TRUE(isChild(Form, box));
    key(KEY_ESCAPE);
    EXPECT_TRUE(box->getCloseButton()->isPressed());
    key(KEY_ESCAPE, false, false, false);
    EXPECT_EQ(count(gui::GUI_EVENT_MESSAGE_BOX_CANCEL), 1);
    EXPECT_FALSE(isChild(Form, box));

    box = Environment->addMessageBox(L"t", L"m", false, 0, Form);
    clickCentre(box->getCloseButton());
    EXPECT_EQ(count(gui::GUI_EVENT_MESSAGE_BOX_CANCEL), 2);
    EXPECT_EQ(count(gui::GUI_EVENT_CLOSED), 0);
}

} // namespace
