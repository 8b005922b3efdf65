#include "engine/gui/CGUIModalScreen.h"

#include "engine/core/tarnTimer.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"

namespace tarn {
namespace gui {

namespace {

const u32 FlashMs = 300;
const u32 FlashPeriodMs = 70;

core::rect<s32> parentRectangle(IGUIElement* parent)
{
    return parent ? parent->getAbsolutePosition() : core::rect<s32>(0, 0, 0, 0);
}

} // namespace

CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id)
    : IGUIElement(EGUIET_MODAL_SCREEN, environment, parent, id, parentRectangle(parent)), MouseDownTime(0)
{
    setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    setTabGroup(true);
    // Cover the parent at once, not only after its next update.
    updateAbsolutePosition();
}

void CGUIModalScreen::updateAbsolutePosition()
{
    if (Parent) {
        const core::rect<s32>& parentRect = Parent->getAbsolutePosition();
        DesiredRect = core::rect<s32>(0, 0, parentRect.getWidth(), parentRect.getHeight());
    }
    IGUIElement::updateAbsolutePosition();
}

void CGUIModalScreen::addChild(IGUIElement* child)
{
    IGUIElement::addChild(child);
    Environment->setFocus(child);
}

void CGUIModalScreen::removeChild(IGUIElement* child)
{
    IGUIElement::removeChild(child);
    if (Children.empty())
        remove();
}

bool CGUIModalScreen::isScreenOrBelow(const IGUIElement* element) const
{
    for (; element; element = element->getParent()) {
        if (element == this)
            return true;
    }
    return false;
}

bool CGUIModalScreen::parentAnswer(const SEvent& event)
{
    return Parent ? Parent->OnEvent(event) : false;
}

bool CGUIModalScreen::OnEvent(const SEvent& event)
{
    if (event.EventType == EVENT_GUI) {
        switch (event.GUIEvent.EventType) {
        case GUI_EVENT_FOCUS_LOST:
            if (isScreenOrBelow(event.GUIEvent.Element))
                return parentAnswer(event);
            MouseDownTime = getVirtualTime();
            return true;
        case GUI_EVENT_FOCUSED:
            if (!isScreenOrBelow(event.GUIEvent.Caller))
                Environment->setFocus(this);
            return false;
        case GUI_EVENT_CLOSED:
            return parentAnswer(event);
        default:
            break;
        }
    } else if (event.EventType == EVENT_MOUSE_INPUT && event.MouseInput.Event == MOUSE_LEFT_PRESSED) {
        MouseDownTime = getVirtualTime();
    }
    parentAnswer(event);
    return true;
}

void CGUIModalScreen::flashChildRims()
{
    IGUISkin* skin = Environment->getSkin();
    const video::SColor rim = skin->getColor(EGDC_3D_HIGH_LIGHT);
    for (IGUIElement* child : Children) {
        if (!child->isVisible())
            continue;
        core::rect<s32> r = child->getAbsolutePosition();
        r.UpperLeftCorner -= core::position2d<s32>(1, 1);
        r.LowerRightCorner += core::position2d<s32>(1, 1);
        skin->draw2DRectangle(this, rim, r, &AbsoluteClippingRect);
    }
}

void CGUIModalScreen::draw()
{
    if (!Environment->getSkin())
        return;
    const u32 now = getVirtualTime();
    if (now - MouseDownTime < FlashMs && (now / FlashPeriodMs) % 2 == 1)
        flashChildRims();
    IGUIElement::draw();
}

} // namespace gui
} // namespace tarn
