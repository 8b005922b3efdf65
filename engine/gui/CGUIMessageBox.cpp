#include "engine/gui/CGUIMessageBox.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/dialogParts.h"
#include "engine/io/IAttributes.h"

#include <initializer_list>

namespace tarn {
namespace gui {

namespace {

const s32 KeyY = KEY_KEY_A + ('Y' - 'A');
const s32 KeyN = KEY_KEY_A + ('N' - 'A');

const c8* const FlagAttributeNames[4] = {"OkayButton", "CancelButton", "YesButton", "NoButton"};

} // namespace

const CGUIMessageBox::SAnswer CGUIMessageBox::Answers[4] = {
    {&CGUIMessageBox::OkButton, MESSAGE_BOX_OK, EGDT_MSG_BOX_OK},
    {&CGUIMessageBox::CancelButton, MESSAGE_BOX_CANCEL, EGDT_MSG_BOX_CANCEL},
    {&CGUIMessageBox::YesButton, MESSAGE_BOX_YES, EGDT_MSG_BOX_YES},
    {&CGUIMessageBox::NoButton, MESSAGE_BOX_NO, EGDT_MSG_BOX_NO}};

CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
                               IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : CGUIWindow(environment, parent, id, rectangle), OkButton(nullptr), CancelButton(nullptr), YesButton(nullptr),
      NoButton(nullptr), StaticText(nullptr), Flags(flags), MessageText(text ? text : L""), Pressed(false)
{
    Type = EGUIET_MESSAGE_BOX;
    Environment->setFocus(nullptr);
    getRestoreButton()->remove();
    getMinimizeButton()->remove();
    if (caption)
        setText(caption);
    Environment->setFocus(this);
    refreshControls();
}

CGUIMessageBox::~CGUIMessageBox()
{
    if (StaticText)
        StaticText->drop();
    for (const SAnswer& answer : Answers) {
        if (IGUIButton* button = this->*answer.Button)
            button->drop();
    }
}

void CGUIMessageBox::refreshControls()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    const s32 buttonHeight = skin->getSize(EGDS_BUTTON_HEIGHT);
    const s32 buttonWidth = skin->getSize(EGDS_BUTTON_WIDTH);
    const s32 titleHeight = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 2;
    const s32 buttonGap = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    const s32 width = AbsoluteClippingRect.getWidth();
    const s32 height = AbsoluteClippingRect.getHeight();

    const core::rect<s32> messageRect(core::position2d<s32>(buttonWidth / 2, buttonHeight / 2 + titleHeight),
                                      core::dimension2d<s32>(width - buttonWidth, height - 3 * buttonHeight));
    if (!StaticText) {
        StaticText =
            Environment->addStaticText(MessageText.c_str(), messageRect, false, false, this, -1, false);
        StaticText->setWordWrap(true);
        StaticText->setSubElement(true);
        StaticText->grab();
    } else {
        StaticText->setRelativePosition(messageRect);
        StaticText->setText(MessageText.c_str());
    }

    const s32 textHeight = StaticText->getTextHeight();
    core::rect<s32> textRect = StaticText->getRelativePosition();
    textRect.LowerRightCorner.Y = textRect.UpperLeftCorner.Y + textHeight;
    StaticText->setRelativePosition(textRect);

    core::rect<s32> boxRect = RelativeRect;
    const s32 boxHeight = titleHeight + textHeight + static_cast<s32>(static_cast<f32>(buttonHeight) * 2.5f);
    if (Parent)
        boxRect.UpperLeftCorner.Y = (Parent->getAbsolutePosition().getHeight() - boxHeight) / 2;
    boxRect.LowerRightCorner.Y = boxRect.UpperLeftCorner.Y + boxHeight;
    setRelativePosition(boxRect);

    s32 count = 0;
    for (const SAnswer& answer : Answers)
        count += (Flags & answer.Flag) != 0;
    core::rect<s32> buttonRect;
    buttonRect.UpperLeftCorner.X = (width - count * (buttonWidth + buttonGap)) / 2;
    buttonRect.LowerRightCorner.X = buttonRect.UpperLeftCorner.X + buttonWidth;
    buttonRect.UpperLeftCorner.Y = buttonHeight / 2 + titleHeight + textHeight + buttonHeight / 2;
    buttonRect.LowerRightCorner.Y = buttonRect.UpperLeftCorner.Y + buttonHeight;
    for (const SAnswer& answer : Answers)
        layOutButton(answer, buttonRect);

    if (Environment->hasFocus(this)) {
        for (const SAnswer& answer : Answers) {
            if (IGUIButton* button = this->*answer.Button) {
                Environment->setFocus(button);
                break;
            }
        }
    }
}

void CGUIMessageBox::layOutButton(const SAnswer& answer, core::rect<s32>& rectangle)
{
    IGUIButton*& button = this->*answer.Button;
    if (!(Flags & answer.Flag)) {
        if (button) {
            button->remove();
            button->drop();
            button = nullptr;
        }
        return;
    }
    if (!button) {
        button = Environment->addButton(rectangle, this, -1, nullptr, nullptr);
        button->setSubElement(true);
        button->grab();
    } else {
        button->setRelativePosition(rectangle);
    }
    button->setText(Environment->getSkin()->getDefaultText(answer.Text));
    const s32 step = rectangle.getWidth() + Environment->getSkin()->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    rectangle += core::position2d<s32>(step, 0);
}

bool CGUIMessageBox::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return onWindowEvent(event);
    if (event.EventType == EVENT_GUI && event.GUIEvent.EventType == GUI_EVENT_BUTTON_CLICKED) {
        const IGUIElement* caller = event.GUIEvent.Caller;
        if (caller == OkButton)
            return answerParent(this, GUI_EVENT_MESSAGE_BOX_OK);
        if (caller == CancelButton || caller == getCloseButton())
            return answerParent(this, GUI_EVENT_MESSAGE_BOX_CANCEL);
        if (caller == YesButton)
            return answerParent(this, GUI_EVENT_MESSAGE_BOX_YES);
        if (caller == NoButton)
            return answerParent(this, GUI_EVENT_MESSAGE_BOX_NO);
    } else if (event.EventType == EVENT_KEY_INPUT) {
        if (event.KeyInput.PressedDown)
            onKeyPressed(event.KeyInput.Key);
        else if (Pressed && onKeyReleased(event.KeyInput.Key))
            return true;
    }
    return onWindowEvent(event);
}

void CGUIMessageBox::press(IGUIButton* button)
{
    if (!button)
        return;
    button->setPressed(true);
    Pressed = true;
}

void CGUIMessageBox::onKeyPressed(s32 key)
{
    if (key == KEY_RETURN) {
        press(OkButton);
    } else if (key == KeyY) {
        press(YesButton);
    } else if (key == KeyN) {
        press(NoButton);
    } else if (key == KEY_ESCAPE && Pressed) {
        for (IGUIButton* button : {OkButton, YesButton, NoButton}) {
            if (button)
                button->setPressed(false);
        }
        Pressed = false;
    } else if (key == KEY_ESCAPE) {
        if (CancelButton)
            CancelButton->setPressed(true);
        else if (getCloseButton()->isVisible())
            getCloseButton()->setPressed(true);
        Pressed = true;
    }
}

bool CGUIMessageBox::onKeyReleased(s32 key)
{
    if (key == KEY_RETURN && OkButton)
        return answerParent(this, GUI_EVENT_MESSAGE_BOX_OK);
    if (key == KEY_ESCAPE)
        return answerParent(this, GUI_EVENT_MESSAGE_BOX_CANCEL);
    if (key == KeyY && YesButton)
        return answerParent(this, GUI_EVENT_MESSAGE_BOX_YES);
    if (key == KeyN && NoButton)
        return answerParent(this, GUI_EVENT_MESSAGE_BOX_NO);
    return false;
}


void CGUIMessageBox::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    CGUIWindow::serializeAttributes(out, options);
    for (u32 i = 0; i < 4; ++i)
        out->addBool(FlagAttributeNames[i], (Flags & Answers[i].Flag) != 0);
    out->addString("MessageText", MessageText.c_str());
}

void CGUIMessageBox::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    Flags = 0;
    for (u32 i = 0; i < 4; ++i) {
        if (in->getAttributeAsBool(FlagAttributeNames[i]))
            Flags |= Answers[i].Flag;
    }
    MessageText = in->getAttributeAsStringW("MessageText");
    CGUIWindow::deserializeAttributes(in, options);
    refreshControls();
}

} // namespace gui
} // namespace tarn
