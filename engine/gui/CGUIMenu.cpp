#include "engine/gui/CGUIMenu.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/isBelow.h"

namespace tarn {
namespace gui {

CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : CGUIContextMenu(environment, parent, id, rectangle, false, true)
{
    Type = EGUIET_MENU;
    setNotClipped(false);
    recalculateSize();
}

void CGUIMenu::updateAbsolutePosition()
{
    if (Parent)
        DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
    IGUIElement::updateAbsolutePosition();
}

void CGUIMenu::recalculateSize()
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
    if (!font) {
        if (Parent && skin)
            RelativeRect = core::rect<s32>(0, 0, Parent->getAbsolutePosition().LowerRightCorner.X,
                                           skin->getSize(EGDS_MENU_HEIGHT));
        return;
    }

    const s32 height = font->getDimension(L"A").Height + 5;
    s32 x = 0;
    for (u32 i = 0; i < Items.size(); ++i) {
        SItem& item = Items[i];
        if (item.IsSeparator) {
            item.Dim = core::dimension2d<s32>(0, height);
        } else {
            item.Dim = font->getDimension(item.Text.c_str());
            item.Dim.Width += 20;
        }
        item.PosY = x;
        x += item.Dim.Width;
    }
    const s32 width = Parent ? Parent->getAbsolutePosition().getWidth() : x;
    setRelativePosition(core::rect<s32>(0, 0, width, height));

    for (u32 i = 0; i < Items.size(); ++i) {
        if (CGUIContextMenu* sub = Items[i].SubMenu) {
            const core::rect<s32>& own = sub->getAbsolutePosition();
            const s32 left = Items[i].PosY;
            sub->setRelativePosition(
                core::rect<s32>(left, height, left + own.getWidth() - 5, height + own.getHeight()));
        }
    }
}

core::rect<s32> CGUIMenu::getHRect(u32 index, const core::rect<s32>& absolute) const
{
    core::rect<s32> title = absolute;
    title.UpperLeftCorner.X += Items[index].PosY;
    title.LowerRightCorner.X = title.UpperLeftCorner.X + Items[index].Dim.Width;
    return title;
}

core::rect<s32> CGUIMenu::getRect(u32 index, const core::rect<s32>& absolute) const
{
    return getHRect(index, absolute);
}

void CGUIMenu::draw()
{
    IGUISkin* skin = Environment->getSkin();
    if (!IsVisible || !skin)
        return;
    IGUIFont* font = refreshFont();
    skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);

    for (u32 i = 0; i < Items.size(); ++i) {
        const SItem& item = Items[i];
        if (item.IsSeparator)
            continue;
        const core::rect<s32> title = getRect(i, AbsoluteRect);
        const bool highlighted = static_cast<s32>(i) == HighLighted;
        if (highlighted && item.Enabled)
            skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_DARK_SHADOW), true, true, title,
                                   &AbsoluteClippingRect);
        E_GUI_DEFAULT_COLOR colour = highlighted ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT;
        if (!item.Enabled)
            colour = EGDC_GRAY_TEXT;
        if (font)
            font->draw(item.Text.c_str(), title, skin->getColor(colour), true, true, &AbsoluteClippingRect);
    }
    IGUIElement::draw();
}

bool CGUIMenu::OnEvent(const SEvent& event)
{
    if (IsEnabled) {
        if (event.EventType == EVENT_GUI) {
            const SEvent::SGUIEvent& gui = event.GUIEvent;
            if (gui.EventType == GUI_EVENT_FOCUS_LOST && gui.Caller == this && !isBelow(gui.Element, this)) {
                closeAllSubMenus();
                HighLighted = -1;
            } else if (gui.EventType == GUI_EVENT_FOCUSED && gui.Caller == this && Parent) {
                Parent->bringToFront(this);
            }
        } else if (event.EventType == EVENT_MOUSE_INPUT) {
            const core::position2d<s32> point(event.MouseInput.X, event.MouseInput.Y);
            if (event.MouseInput.Event == MOUSE_LEFT_PRESSED)
                return onLeftPressed(point);
            if (event.MouseInput.Event == MOUSE_MOVED) {
                if (Environment->hasFocus(this))
                    highlight(point, openSubMenu() != -1);
                return true;
            }
        }
    }
    return IGUIElement::OnEvent(event);
}

bool CGUIMenu::onLeftPressed(const core::position2d<s32>& point)
{
    if (!Environment->hasFocus(this))
        Environment->setFocus(this);
    if (Parent)
        Parent->bringToFront(this);

    bool wasOpen = openSubMenu() != -1;
    if (!AbsoluteClippingRect.isPointInside(point)) {
        wasOpen = false;
        const s32 answer = sendClick(point);
        if ((answer == 0 || answer == 1) && Environment->hasFocus(this))
            Environment->removeFocus(this);
    }
    highlight(point, true);
    if (wasOpen)
        closeAllSubMenus();
    return true;
}

} // namespace gui
} // namespace tarn
