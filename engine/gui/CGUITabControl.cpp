#include "engine/gui/CGUITabControl.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/IAttributes.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace gui {

// ---- tab ------------------------------------------------------------------------------------

CGUITab::CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                 s32 id)
    : IGUITab(environment, parent, id, rectangle), Number(number), DrawBackground(false), BackColor(0),
      TextColor(0xFF000000)
{
    if (IGUISkin* skin = Environment->getSkin())
        TextColor = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITab::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (skin && DrawBackground)
        skin->draw2DRectangle(this, BackColor, AbsoluteRect, &AbsoluteClippingRect);
    IGUIElement::draw();
}

void CGUITab::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUITab::serializeAttributes(out, options);
    out->addInt("TabNumber", Number);
    out->addBool("DrawBackground", DrawBackground);
    out->addColor("BackColor", BackColor);
    out->addColor("TextColor", TextColor);
}

void CGUITab::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUITab::deserializeAttributes(in, options);
    const s32 number = in->getAttributeAsInt("TabNumber");
    setNumber(number >= -1 && number < MaxNumber ? number : -1);
    setDrawBackground(in->getAttributeAsBool("DrawBackground"));
    setBackgroundColor(in->getAttributeAsColor("BackColor"));
    setTextColor(in->getAttributeAsColor("TextColor"));

    if (Parent && Parent->getType() == EGUIET_TAB_CONTROL) {
        CGUITabControl* control = static_cast<CGUITabControl*>(Parent);
        control->addTab(this);
        if (IsVisible)
            control->setActiveTab(this);
    }
}

// ---- tab control ------------------------------------------------------------------------------

CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                               bool fillBackground, bool border, s32 id)
    : IGUITabControl(environment, parent, id, rectangle), ActiveTab(-1), Border(border),
      FillBackground(fillBackground), ScrollControl(false), TabHeight(32), VerticalAlignment(EGUIA_UPPERLEFT),
      UpButton(nullptr), DownButton(nullptr), ButtonAreaWidth(0), CurrentScrollTabIndex(0), TabExtraWidth(20)
{
    if (IGUISkin* skin = Environment->getSkin())
        TabHeight = skin->getSize(EGDS_BUTTON_HEIGHT) + 2;
    UpButton = addScrollButton(EGDI_CURSOR_LEFT);
    DownButton = addScrollButton(EGDI_CURSOR_RIGHT);
    setTabVerticalAlignment(EGUIA_UPPERLEFT);
}

IGUIButton* CGUITabControl::addScrollButton(E_GUI_DEFAULT_ICON icon)
{
    IGUIButton* button = Environment->addButton(core::rect<s32>(0, 0, 10, 10), this, -1, nullptr, nullptr);
    IGUISkin* skin = Environment->getSkin();
    if (skin) {
        button->setSpriteBank(skin->getSpriteBank());
        for (u32 state = 0; state < 2; ++state)
            button->setSprite(state, static_cast<s32>(skin->getIcon(icon)), skin->getColor(EGDC_WINDOW_SYMBOL));
    }
    button->setVisible(false);
    button->setSubElement(true);
    button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    button->setOverrideFont(Environment->getBuiltInFont());
    button->grab();
    return button;
}

CGUITabControl::~CGUITabControl()
{
    for (u32 i = 0; i < Tabs.size(); ++i) {
        if (Tabs[i])
            Tabs[i]->drop();
    }
    UpButton->drop();
    DownButton->drop();
}

IGUITab* CGUITabControl::addTab(const wchar_t* caption, s32 id)
{
    if (!Environment->getSkin())
        return nullptr;
    const s32 width = AbsoluteRect.getWidth();
    const s32 height = AbsoluteRect.getHeight();
    const core::rect<s32> page = VerticalAlignment == EGUIA_UPPERLEFT
                                     ? core::rect<s32>(1, TabHeight, width - 1, height - 1)
                                     : core::rect<s32>(1, 1, width - 1, height - TabHeight);
    CGUITab* tab = new CGUITab(static_cast<s32>(Tabs.size()), Environment, this, page, id);
    tab->setText(caption);
    tab->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    tab->setVisible(false);
    Tabs.push_back(tab);
    if (ActiveTab == -1) {
        ActiveTab = 0;
        tab->setVisible(true);
    }
    recalculateScrollBar();
    return tab;
}

void CGUITabControl::addTab(CGUITab* tab)
{
    if (!tab || Tabs.linear_search(tab) != -1)
        return;
    const s32 number = tab->getNumber();
    if (number < -1 || number >= CGUITab::MaxNumber)
        return;
    tab->grab();
    if (number == -1)
        tab->setNumber(static_cast<s32>(Tabs.size()));
    const u32 index = static_cast<u32>(tab->getNumber());
    while (index >= Tabs.size())
        Tabs.push_back(nullptr);
    if (CGUITab* occupant = Tabs[index]) {
        Tabs.push_back(occupant);
        occupant->setNumber(static_cast<s32>(Tabs.size()) - 1);
    }
    Tabs[index] = tab;

    if (ActiveTab == -1)
        ActiveTab = static_cast<s32>(index);
    if (ActiveTab == static_cast<s32>(index))
        setActiveTab(ActiveTab);
}

IGUITab* CGUITabControl::getTab(s32 index) const
{
    return index >= 0 && index < getTabCount() ? Tabs[static_cast<u32>(index)] : nullptr;
}

bool CGUITabControl::setActiveTab(IGUIElement* tab)
{
    for (u32 i = 0; i < Tabs.size(); ++i) {
        if (Tabs[i] && Tabs[i] == tab)
            return setActiveTab(static_cast<s32>(i));
    }
    return false;
}

bool CGUITabControl::setActiveTab(s32 index)
{
    if (index < 0 || index >= getTabCount())
        return false;
    const bool changed = ActiveTab != index;
    ActiveTab = index;
    for (u32 i = 0; i < Tabs.size(); ++i) {
        if (Tabs[i])
            Tabs[i]->setVisible(static_cast<s32>(i) == ActiveTab);
    }
    if (changed && Parent)
        Parent->OnEvent(makeGUIEvent(this, nullptr, GUI_EVENT_TAB_CHANGED));
    return true;
}

void CGUITabControl::setTabHeight(s32 height)
{
    TabHeight = core::clamp(height, 0, MaxTabHeight);
    ButtonAreaWidth = 2 * TabHeight;
    recalculateScrollBar();
}

void CGUITabControl::setTabExtraWidth(s32 width)
{
    TabExtraWidth = core::max_(width, 0);
    recalculateScrollBar();
}

void CGUITabControl::setTabVerticalAlignment(E_GUI_ALIGNMENT alignment)
{
    VerticalAlignment = alignment;
    IGUISkin* skin = Environment->getSkin();
    const s32 size = skin ? core::min_(skin->getSize(EGDS_WINDOW_BUTTON_WIDTH), TabHeight) : 16;
    ButtonAreaWidth = static_cast<s32>(static_cast<f32>(size) * 2.5f);

    const bool top = VerticalAlignment == EGUIA_UPPERLEFT;
    const s32 y = (top ? TabHeight / 2 : RelativeRect.getHeight() - TabHeight / 2) - size / 2;
    const s32 x = RelativeRect.getWidth() - ButtonAreaWidth - 1;
    const E_GUI_ALIGNMENT vertical = top ? EGUIA_UPPERLEFT : EGUIA_LOWERRIGHT;
    UpButton->setRelativePosition(core::rect<s32>(x, y, x + size, y + size));
    DownButton->setRelativePosition(core::rect<s32>(x + size + 1, y, x + 2 * size + 1, y + size));
    UpButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, vertical, vertical);
    DownButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, vertical, vertical);
    recalculateScrollBar();
}

// ---- scrolling ------------------------------------------------------------------------------

s32 CGUITabControl::tabButtonWidth(s32 index) const
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    const CGUITab* tab = Tabs[static_cast<u32>(index)];
    const s32 caption = font && tab ? font->getDimension(tab->getText()).Width : 0;
    return caption + TabExtraWidth;
}

bool CGUITabControl::needScrollControl(s32 startIndex, bool withScrollControl) const
{
    const s32 count = getTabCount();
    if (startIndex >= count)
        --startIndex;
    startIndex = core::max_(startIndex, 0);
    IGUISkin* skin = Environment->getSkin();
    if (!skin || !skin->getFont(EGDF_DEFAULT) || count == 0 || startIndex >= count)
        return false;
    const s32 right = AbsoluteRect.LowerRightCorner.X - (withScrollControl ? ButtonAreaWidth : 0);
    s32 pos = AbsoluteRect.UpperLeftCorner.X + 2;
    for (s32 i = startIndex; i < count; ++i) {
        pos += tabButtonWidth(i);
        if (pos > right)
            return true;
    }
    return false;
}

void CGUITabControl::recalculateScrollBar()
{
    ScrollControl = needScrollControl(0, false) || CurrentScrollTabIndex > 0;
    UpButton->setVisible(ScrollControl);
    DownButton->setVisible(ScrollControl);
    bringToFront(UpButton);
    bringToFront(DownButton);
}

void CGUITabControl::scrollLeft()
{
    if (CurrentScrollTabIndex > 0)
        --CurrentScrollTabIndex;
    recalculateScrollBar();
}

void CGUITabControl::scrollRight()
{
    if (CurrentScrollTabIndex < getTabCount() - 1 && needScrollControl(CurrentScrollTabIndex, true))
        ++CurrentScrollTabIndex;
    recalculateScrollBar();
}

void CGUITabControl::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    recalculateScrollBar();
}

void CGUITabControl::removeChild(IGUIElement* child)
{
    bool removed = false;
    for (u32 i = 0; i < Tabs.size();) {
        if (Tabs[i] && Tabs[i] == child) {
            Tabs[i]->drop();
            Tabs.erase(i);
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed) {
        for (u32 i = 0; i < Tabs.size(); ++i) {
            if (Tabs[i])
                Tabs[i]->setNumber(static_cast<s32>(i));
        }
    }
    IGUIElement::removeChild(child);
    recalculateScrollBar();
}

// ---- events -------------------------------------------------------------------------------------

s32 CGUITabControl::tabAt(const core::position2d<s32>& point) const
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin || !skin->getFont(EGDF_DEFAULT))
        return -1;
    core::rect<s32> row = AbsoluteRect;
    if (VerticalAlignment == EGUIA_UPPERLEFT) {
        row.UpperLeftCorner.Y += 2;
        row.LowerRightCorner.Y = row.UpperLeftCorner.Y + TabHeight;
    } else {
        row.UpperLeftCorner.Y = row.LowerRightCorner.Y - TabHeight;
    }
    if (!row.isPointInside(point))
        return -1;

    s32 pos = AbsoluteRect.UpperLeftCorner.X + 2;
    for (s32 i = CurrentScrollTabIndex; i < getTabCount(); ++i) {
        if (ScrollControl && pos > AbsoluteRect.LowerRightCorner.X)
            break;
        const s32 width = tabButtonWidth(i);
        if (point.X >= pos && point.X <= pos + width)
            return i;
        pos += width;
    }
    return -1;
}

bool CGUITabControl::OnEvent(const SEvent& event)
{
    if (IsEnabled) {
        if (event.EventType == EVENT_GUI && event.GUIEvent.EventType == GUI_EVENT_BUTTON_CLICKED) {
            if (event.GUIEvent.Caller == UpButton) {
                scrollLeft();
                return true;
            }
            if (event.GUIEvent.Caller == DownButton) {
                scrollRight();
                return true;
            }
        } else if (event.EventType == EVENT_MOUSE_INPUT) {
            if (event.MouseInput.Event == MOUSE_LEFT_PRESSED)
                return true;
            if (event.MouseInput.Event == MOUSE_LEFT_RELEASED) {
                const s32 hit = tabAt(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y));
                if (hit != -1) {
                    setActiveTab(hit);
                    return true;
                }
            }
        }
    }
    return IGUIElement::OnEvent(event);
}

// ---- drawing ----------------------------------------------------------------------------------

void CGUITabControl::fillLine(video::SColor color, const core::rect<s32>& line)
{
    if (video::IVideoDriver* driver = Environment->getVideoDriver())
        driver->draw2DRectangle(color, line, &AbsoluteClippingRect);
}

void CGUITabControl::drawTabButton(s32 index, bool active, const core::rect<s32>& rectangle)
{
    IGUISkin* skin = Environment->getSkin();
    skin->draw3DTabButton(this, active, rectangle, &AbsoluteClippingRect, VerticalAlignment);
    if (const CGUITab* tab = Tabs[static_cast<u32>(index)])
        skin->getFont(EGDF_DEFAULT)->draw(tab->getText(), rectangle, tab->getTextColor(), true, true,
                                          &AbsoluteClippingRect);
}

void CGUITabControl::draw()
{
    IGUISkin* skin = Environment->getSkin();
    if (!IsVisible || !skin)
        return;
    if (Tabs.empty())
        fillLine(skin->getColor(EGDC_3D_HIGH_LIGHT), AbsoluteRect);
    if (!skin->getFont(EGDF_DEFAULT))
        return;

    const bool top = VerticalAlignment == EGUIA_UPPERLEFT;
    const core::rect<s32>& box = AbsoluteRect;
    core::rect<s32> button;
    button.UpperLeftCorner.Y = top ? box.UpperLeftCorner.Y + 2 : box.LowerRightCorner.Y - TabHeight - 1;
    button.LowerRightCorner.Y = top ? box.UpperLeftCorner.Y + 2 + TabHeight : box.LowerRightCorner.Y - 2;
    button.LowerRightCorner.X = box.UpperLeftCorner.X + 2;

    core::rect<s32> active;
    bool activeLaidOut = false;
    for (s32 i = CurrentScrollTabIndex; i < getTabCount(); ++i) {
        button.UpperLeftCorner.X = button.LowerRightCorner.X;
        button.LowerRightCorner.X = button.UpperLeftCorner.X + tabButtonWidth(i);
        if (i == ActiveTab) {
            active = button;
            activeLaidOut = true;
        } else {
            drawTabButton(i, false, button);
        }
    }

    const video::SColor lineColor = skin->getColor(top ? EGDC_3D_HIGH_LIGHT : EGDC_3D_DARK_SHADOW);
    if (activeLaidOut) {
        const s32 left = active.UpperLeftCorner.X;
        const s32 right = active.LowerRightCorner.X;
        active.UpperLeftCorner.X -= 2;
        active.LowerRightCorner.X += 2;
        if (top)
            active.UpperLeftCorner.Y -= 2;
        else
            active.LowerRightCorner.Y += 2;
        drawTabButton(ActiveTab, true, active);
        const s32 edge = top ? active.LowerRightCorner.Y : active.UpperLeftCorner.Y;
        fillLine(lineColor, core::rect<s32>(box.UpperLeftCorner.X, edge - 1, left - 1, edge));
        fillLine(lineColor, core::rect<s32>(right, edge - 1, box.LowerRightCorner.X, edge));
    } else if (top) {
        const s32 edge = button.LowerRightCorner.Y;
        fillLine(lineColor, core::rect<s32>(box.UpperLeftCorner.X, edge - 1, box.LowerRightCorner.X, edge));
    } else {
        const s32 edge = button.UpperLeftCorner.Y;
        fillLine(lineColor, core::rect<s32>(box.UpperLeftCorner.X, edge - 1, 1000, edge));
    }

    skin->draw3DTabBody(this, Border, FillBackground, AbsoluteRect, &AbsoluteClippingRect, TabHeight,
                        VerticalAlignment);
    IGUIElement::draw();
}

// ---- attributes -------------------------------------------------------------------------------

void CGUITabControl::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUITabControl::serializeAttributes(out, options);
    out->addInt("ActiveTab", ActiveTab);
    out->addBool("Border", Border);
    out->addBool("FillBackground", FillBackground);
    out->addInt("TabHeight", TabHeight);
    out->addEnum("TabVerticalAlignment", VerticalAlignment, GUIAlignmentNames);
}

void CGUITabControl::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    Border = in->getAttributeAsBool("Border");
    FillBackground = in->getAttributeAsBool("FillBackground");
    ActiveTab = -1;
    setTabHeight(in->getAttributeAsInt("TabHeight"));
    IGUITabControl::deserializeAttributes(in, options);
    setActiveTab(in->getAttributeAsInt("ActiveTab"));
    setTabVerticalAlignment(
        static_cast<E_GUI_ALIGNMENT>(in->getAttributeAsEnumeration("TabVerticalAlignment", GUIAlignmentNames)));
}

} // namespace gui
} // namespace tarn
