#include "engine/gui/CGUIScrollBar.h"

#include "engine/core/tarnMath.h"
#include "engine/core/tarnTimer.h"
#include "engine/gui/CGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/IAttributes.h"

#include <initializer_list>

namespace tarn {
namespace gui {

namespace {

const u32 TrayRepeatMs = 200;

} // namespace

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                             const core::rect<s32>& rectangle, bool noClip)
    : IGUIScrollBar(environment, parent, id, rectangle), UpButton(nullptr), DownButton(nullptr),
      SliderRect(0, 0, 0, 0), Dragging(false), Horizontal(horizontal), DraggedBySlider(false), TrayClick(false),
      Pos(0), DrawPos(0), DrawHeight(0), Max(100), SmallStep(10), LargeStep(50), DesiredPos(0), LastChange(0)
{
    refreshControls();
    setNotClipped(noClip);
    setTabStop(true);
    setTabOrder(-1);
    setPos(0);
}

CGUIScrollBar::~CGUIScrollBar()
{
    if (UpButton)
        UpButton->drop();
    if (DownButton)
        DownButton->drop();
}

s32 CGUIScrollBar::side() const
{
    return Horizontal ? RelativeRect.getHeight() : RelativeRect.getWidth();
}

s32 CGUIScrollBar::length() const
{
    return Horizontal ? RelativeRect.getWidth() : RelativeRect.getHeight();
}

void CGUIScrollBar::setMax(s32 max)
{
    Max = max > 0 ? max : 0;
    UpButton->setEnabled(Max != 0);
    DownButton->setEnabled(Max != 0);
    setPos(Pos);
}

void CGUIScrollBar::setPos(s32 pos)
{
    Pos = core::clamp(pos, 0, Max);
    updateSlider();
}

void CGUIScrollBar::updateSlider()
{
    const f32 s = static_cast<f32>(side());
    const f32 factor = Max ? static_cast<f32>(length() - 3 * side()) / static_cast<f32>(Max) : 0.0f;
    DrawPos = core::truncateToS32(static_cast<f64>(s * 0.5f + static_cast<f32>(Pos) * factor));
    DrawHeight = side();
}

s32 CGUIScrollBar::getPosFromMousePos(s32 x, s32 y) const
{
    // A bar exactly three sides long has no travel: every point is position 0.
    const s32 travel = length() - 3 * side();
    if (travel == 0)
        return 0;
    const s32 along = Horizontal ? x - AbsoluteRect.UpperLeftCorner.X : y - AbsoluteRect.UpperLeftCorner.Y;
    const f32 p = (static_cast<f32>(along) - static_cast<f32>(side()) * 1.5f) / static_cast<f32>(travel)
        * static_cast<f32>(Max);
    return core::truncateToS32(static_cast<f64>(p));
}

void CGUIScrollBar::refreshControls()
{
    const s32 s = side();
    const s32 l = length();
    if (!UpButton) {
        UpButton = new CGUIButton(Environment, this, -1, core::rect<s32>(0, 0, s, s), false);
        DownButton = new CGUIButton(Environment, this, -1, core::rect<s32>(0, 0, s, s), false);
        for (CGUIButton* button : {UpButton, DownButton}) {
            button->setSubElement(true);
            button->setTabStop(false);
        }
    }
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (skin && skin->getSpriteBank()) {
        const video::SColor color = skin->getColor(EGDC_WINDOW_SYMBOL);
        const E_GUI_DEFAULT_ICON up = Horizontal ? EGDI_CURSOR_LEFT : EGDI_CURSOR_UP;
        const E_GUI_DEFAULT_ICON down = Horizontal ? EGDI_CURSOR_RIGHT : EGDI_CURSOR_DOWN;
        for (CGUIButton* button : {UpButton, DownButton}) {
            const s32 icon = static_cast<s32>(skin->getIcon(button == UpButton ? up : down));
            button->setSpriteBank(skin->getSpriteBank());
            button->setSprite(0, icon, color);
            button->setSprite(1, icon, color);
        }
    }
    if (Horizontal) {
        UpButton->setRelativePosition(core::rect<s32>(0, 0, s, s));
        UpButton->setAlignment(EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
        DownButton->setRelativePosition(core::rect<s32>(l - s, 0, l, s));
        DownButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    } else {
        UpButton->setRelativePosition(core::rect<s32>(0, 0, s, s));
        UpButton->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        DownButton->setRelativePosition(core::rect<s32>(0, l - s, s, l));
        DownButton->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
    }
}

void CGUIScrollBar::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    if (UpButton)
        refreshControls();
    updateSlider();
}

void CGUIScrollBar::report()
{
    if (Parent)
        Parent->OnEvent(makeGUIEvent(this, nullptr, GUI_EVENT_SCROLL_BAR_CHANGED));
}

bool CGUIScrollBar::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);
    switch (event.EventType) {
    case EVENT_GUI:
        if (event.GUIEvent.EventType == GUI_EVENT_BUTTON_CLICKED
            && (event.GUIEvent.Caller == UpButton || event.GUIEvent.Caller == DownButton)) {
            setPos(event.GUIEvent.Caller == UpButton ? Pos - SmallStep : Pos + SmallStep);
            report();
            return true;
        }
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && event.GUIEvent.Caller == this)
            Dragging = false;
        break;
    case EVENT_KEY_INPUT:
        if (onKey(event.KeyInput))
            return true;
        break;
    case EVENT_MOUSE_INPUT:
        if (onMouse(event.MouseInput))
            return true;
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

bool CGUIScrollBar::onKey(const SEvent::SKeyInput& key)
{
    if (!key.PressedDown || key.Key < 33 || key.Key > 40)
        return false;
    const s32 old = Pos;
    switch (key.Key) {
    case 33: setPos(Pos - LargeStep); break;
    case 34: setPos(Pos + LargeStep); break;
    case 35: setPos(Max); break;
    case 36: setPos(0); break;
    case 37:
    case 38: setPos(Pos - SmallStep); break;
    default: setPos(Pos + SmallStep); break;
    }
    if (Pos != old)
        report();
    return true;
}

bool CGUIScrollBar::onMouse(const SEvent::SMouseInput& mouse)
{
    const core::position2d<s32> point(mouse.X, mouse.Y);
    const bool inside = AbsoluteClippingRect.isPointInside(point);
    switch (mouse.Event) {
    case MOUSE_WHEEL:
        if (!Environment->hasFocus(this))
            return false;
        setPos(Pos - core::truncateToS32(static_cast<f64>(mouse.Wheel)) * SmallStep);
        report();
        return true;
    case MOUSE_LEFT_PRESSED:
        if (!inside)
            return false;
        Dragging = true;
        DraggedBySlider = SliderRect.isPointInside(point);
        TrayClick = !DraggedBySlider;
        DesiredPos = getPosFromMousePos(mouse.X, mouse.Y);
        return true;
    case MOUSE_LEFT_RELEASED:
    case MOUSE_MOVED: {
        if (!Dragging)
            return false;
        if (mouse.Event == MOUSE_LEFT_RELEASED)
            Dragging = false;
        const s32 p = getPosFromMousePos(mouse.X, mouse.Y);
        if (!DraggedBySlider) {
            if (inside) {
                DraggedBySlider = SliderRect.isPointInside(point);
                TrayClick = !DraggedBySlider;
            } else {
                TrayClick = false;
                if (mouse.Event == MOUSE_MOVED)
                    return true;
            }
        }
        const s32 old = Pos;
        if (DraggedBySlider)
            setPos(p);
        else
            DesiredPos = p;
        if (Pos != old)
            report();
        return true;
    }
    default:
        return false;
    }
}

void CGUIScrollBar::repeatTrayStep()
{
    const u32 now = getRealTime();
    if (!Dragging || DraggedBySlider || !TrayClick || now <= LastChange + TrayRepeatMs)
        return;
    LastChange = now;
    const s32 old = Pos;
    if (DesiredPos >= Pos + LargeStep)
        setPos(Pos + LargeStep);
    else if (DesiredPos <= Pos - LargeStep)
        setPos(Pos - LargeStep);
    else
        setPos(DesiredPos);
    if (Pos != old)
        report();
}

void CGUIScrollBar::draw()
{
    IGUISkin* skin = Environment->getSkin();
    if (!IsVisible || !skin)
        return;
    repeatTrayStep();

    SliderRect = AbsoluteRect;
    skin->draw2DRectangle(this, skin->getColor(EGDC_SCROLLBAR), SliderRect, &AbsoluteClippingRect);
    if (Max != 0) {
        if (Horizontal) {
            SliderRect.UpperLeftCorner.X = AbsoluteRect.UpperLeftCorner.X + DrawPos + side() - DrawHeight / 2;
            SliderRect.LowerRightCorner.X = SliderRect.UpperLeftCorner.X + DrawHeight;
        } else {
            SliderRect.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y + DrawPos + side() - DrawHeight / 2;
            SliderRect.LowerRightCorner.Y = SliderRect.UpperLeftCorner.Y + DrawHeight;
        }
        skin->draw3DButtonPaneStandard(this, SliderRect, &AbsoluteClippingRect);
    }
    IGUIElement::draw();
}

void CGUIScrollBar::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("Horizontal", Horizontal);
    out->addInt("Value", Pos);
    out->addInt("Max", Max);
    out->addInt("SmallStep", SmallStep);
    out->addInt("LargeStep", LargeStep);
}

void CGUIScrollBar::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    Horizontal = in->getAttributeAsBool("Horizontal");
    setMax(in->getAttributeAsInt("Max"));
    setPos(in->getAttributeAsInt("Value"));
    setSmallStep(in->getAttributeAsInt("SmallStep"));
    setLargeStep(in->getAttributeAsInt("LargeStep"));
    refreshControls();
}

} // namespace gui
} // namespace tarn
