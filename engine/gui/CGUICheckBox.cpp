#include "engine/gui/CGUICheckBox.h"

#include "engine/core/tarnTimer.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/IAttributes.h"

namespace tarn {
namespace gui {

CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                           const core::rect<s32>& rectangle)
    : IGUICheckBox(environment, parent, id, rectangle), Pressed(false), Checked(checked), CheckTime(0)
{
    setTabStop(true);
    setTabOrder(-1);
}

void CGUICheckBox::toggle()
{
    if (!Parent)
        return;
    Checked = !Checked;
    Parent->OnEvent(makeGUIEvent(this, nullptr, GUI_EVENT_CHECK_BOX_CHANGED));
}

bool CGUICheckBox::onMouse(const SEvent::SMouseInput& mouse)
{
    if (mouse.Event == MOUSE_LEFT_PRESSED) {
        Pressed = true;
        CheckTime = getVirtualTime();
        Environment->setFocus(this);
        return true;
    }
    if (mouse.Event == MOUSE_LEFT_RELEASED) {
        const bool wasPressed = Pressed;
        Environment->removeFocus(this);
        Pressed = false;
        if (wasPressed && AbsoluteClippingRect.isPointInside(core::position2d<s32>(mouse.X, mouse.Y)))
            toggle();
        return true;
    }
    return false;
}

bool CGUICheckBox::onKey(const SEvent::SKeyInput& key)
{
    const bool enterOrSpace = key.Key == KEY_RETURN || key.Key == KEY_SPACE;
    if (key.PressedDown && enterOrSpace) {
        Pressed = true;
        return true;
    }
    if (key.PressedDown && key.Key == KEY_ESCAPE && Pressed) {
        Pressed = false;
        return true;
    }
    if (!key.PressedDown && enterOrSpace && Pressed) {
        Pressed = false;
        toggle();
        return true;
    }
    return false;
}

bool CGUICheckBox::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);

    if (event.EventType == EVENT_GUI && event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST
        && event.GUIEvent.Caller == this)
        Pressed = false;
    else if (event.EventType == EVENT_MOUSE_INPUT && onMouse(event.MouseInput))
        return true;
    else if (event.EventType == EVENT_KEY_INPUT && onKey(event.KeyInput))
        return true;
    return IGUIElement::OnEvent(event);
}

void CGUICheckBox::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (skin) {
        const s32 side = skin->getSize(EGDS_CHECK_BOX_WIDTH);
        const s32 top = AbsoluteRect.UpperLeftCorner.Y + (AbsoluteRect.getHeight() - side) / 2;
        const core::rect<s32> square(AbsoluteRect.UpperLeftCorner.X, top, AbsoluteRect.UpperLeftCorner.X + side,
                                     top + side);
        const bool faded = Pressed || !isEnabled();
        skin->draw3DSunkenPane(this, skin->getColor(faded ? EGDC_3D_FACE : EGDC_ACTIVE_CAPTION), false, true, square,
                               &AbsoluteClippingRect);
        if (Checked) {
            const core::position2d<s32> centre((square.UpperLeftCorner.X + square.LowerRightCorner.X) / 2,
                                               (square.UpperLeftCorner.Y + square.LowerRightCorner.Y) / 2);
            skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED, centre, CheckTime, getVirtualTime(), false,
                           &AbsoluteClippingRect);
        }
        IGUIFont* font = skin->getFont(EGDF_DEFAULT);
        if (Text.size() && font) {
            core::rect<s32> captionRect = AbsoluteRect;
            captionRect.UpperLeftCorner.X += side + 5;
            font->draw(Text.c_str(), captionRect, skin->getColor(EGDC_BUTTON_TEXT), false, true,
                       &AbsoluteClippingRect);
        }
    }
    IGUIElement::draw();
}

void CGUICheckBox::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("Checked", Checked);
}

void CGUICheckBox::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    Checked = in->getAttributeAsBool("Checked");
    IGUIElement::deserializeAttributes(in, options);
}

} // namespace gui
} // namespace tarn
