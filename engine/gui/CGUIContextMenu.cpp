#include "engine/gui/CGUIContextMenu.h"

#include "engine/core/tarnTimer.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/gui/heldReference.h"
#include "engine/gui/isBelow.h"
#include "engine/io/IAttributes.h"

namespace tarn {
namespace gui {

namespace {

core::stringc numberedName(const c8* key, u32 index)
{
    core::stringc name(key);
    name += static_cast<int>(index);
    return name;
}

bool isMenu(const IGUIElement* element)
{
    return element && (element->getType() == EGUIET_CONTEXT_MENU || element->getType() == EGUIET_MENU);
}

// Width of the strips beside an item's text that hold its icons.
const s32 IconStrip = 15;

} // namespace

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                                 const core::rect<s32>& rectangle, bool getFocus, bool allowFocus)
    : IGUIContextMenu(environment, parent, id, rectangle), HighLighted(-1), Pos(rectangle.UpperLeftCorner),
      ChangeTime(0), EventParent(nullptr), AllowFocus(allowFocus), LastFont(nullptr)
{
    recalculateSize();
    if (getFocus)
        Environment->setFocus(this);
    setNotClipped(true);
}

CGUIContextMenu::~CGUIContextMenu()
{
    for (u32 i = 0; i < Items.size(); ++i) {
        if (Items[i].SubMenu)
            Items[i].SubMenu->drop();
    }
    if (LastFont)
        LastFont->drop();
}

// ---- items ----------------------------------------------------------------------------------

u32 CGUIContextMenu::addItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked)
{
    SItem item;
    item.Text = text ? text : L"";
    item.IsSeparator = text == nullptr;
    item.Enabled = enabled;
    item.Checked = checked;
    item.Dim = core::dimension2d<s32>(0, 0);
    item.PosY = 0;
    item.SubMenu = nullptr;
    item.CommandId = commandId;
    if (hasSubMenu) {
        item.SubMenu = new CGUIContextMenu(Environment, this, commandId, core::rect<s32>(0, 0, 100, 100), false,
                                           false);
        item.SubMenu->setVisible(false);
    }
    Items.push_back(item);
    recalculateSize();
    return Items.size() - 1;
}

void CGUIContextMenu::addSeparator()
{
    addItem(nullptr, -1, true, false, false);
}

const wchar_t* CGUIContextMenu::getItemText(u32 index) const
{
    return index < Items.size() ? Items[index].Text.c_str() : nullptr;
}

void CGUIContextMenu::setItemText(u32 index, const wchar_t* text)
{
    if (index >= Items.size())
        return;
    Items[index].Text = text ? text : L"";
    recalculateSize();
}

bool CGUIContextMenu::isItemEnabled(u32 index) const
{
    return index < Items.size() && Items[index].Enabled;
}

void CGUIContextMenu::setItemEnabled(u32 index, bool enabled)
{
    if (index < Items.size())
        Items[index].Enabled = enabled;
}

void CGUIContextMenu::setItemChecked(u32 index, bool checked)
{
    if (index < Items.size())
        Items[index].Checked = checked;
}

bool CGUIContextMenu::isItemChecked(u32 index) const
{
    return index < Items.size() && Items[index].Checked;
}

void CGUIContextMenu::removeItem(u32 index)
{
    if (index >= Items.size())
        return;
    if (Items[index].SubMenu)
        Items[index].SubMenu->drop();
    Items.erase(index);
    recalculateSize();
}

void CGUIContextMenu::removeAllItems()
{
    for (u32 i = 0; i < Items.size(); ++i) {
        if (Items[i].SubMenu)
            Items[i].SubMenu->drop();
    }
    Items.clear();
    recalculateSize();
}

s32 CGUIContextMenu::getItemCommandId(u32 index) const
{
    return index < Items.size() ? Items[index].CommandId : -1;
}

void CGUIContextMenu::setItemCommandId(u32 index, s32 id)
{
    if (index < Items.size())
        Items[index].CommandId = id;
}

IGUIContextMenu* CGUIContextMenu::getSubMenu(u32 index) const
{
    return index < Items.size() ? Items[index].SubMenu : nullptr;
}

void CGUIContextMenu::setSubMenu(u32 index, CGUIContextMenu* menu)
{
    if (index >= Items.size())
        return;
    hold(Items[index].SubMenu, menu);
    if (menu) {
        menu->setVisible(false);
        menu->AllowFocus = false;
        if (Environment->hasFocus(menu))
            Environment->setFocus(this);
    }
    recalculateSize();
}

void CGUIContextMenu::setEventParent(IGUIElement* parent)
{
    EventParent = parent;
    for (u32 i = 0; i < Items.size(); ++i) {
        if (Items[i].SubMenu)
            Items[i].SubMenu->setEventParent(parent);
    }
}

// ---- layout and highlighting ------------------------------------------------------------------

void CGUIContextMenu::recalculateSize()
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
    if (!font)
        return;

    s32 width = 100;
    s32 height = 3;
    for (u32 i = 0; i < Items.size(); ++i) {
        SItem& item = Items[i];
        if (item.IsSeparator) {
            item.Dim = core::dimension2d<s32>(100, 10);
        } else {
            item.Dim = font->getDimension(item.Text.c_str());
            item.Dim.Width += 40;
            width = core::max_(width, item.Dim.Width);
        }
        item.PosY = height;
        height += item.Dim.Height;
    }
    height = core::max_(height + 5, 10);

    const core::position2d<s32> corner = RelativeRect.UpperLeftCorner;
    setRelativePosition(core::rect<s32>(corner, core::dimension2d<s32>(width, height)));

    for (u32 i = 0; i < Items.size(); ++i) {
        if (CGUIContextMenu* sub = Items[i].SubMenu) {
            const core::rect<s32>& own = sub->getRelativePosition();
            const core::position2d<s32> subCorner(width - 5, Items[i].PosY);
            sub->setRelativePosition(
                core::rect<s32>(subCorner, core::dimension2d<s32>(own.getWidth(), own.getHeight())));
        }
    }
}

core::rect<s32> CGUIContextMenu::getHRect(u32 index, const core::rect<s32>& absolute) const
{
    core::rect<s32> row = absolute;
    row.UpperLeftCorner.Y += Items[index].PosY;
    row.LowerRightCorner.Y = row.UpperLeftCorner.Y + Items[index].Dim.Height;
    return row;
}

core::rect<s32> CGUIContextMenu::getRect(u32 index, const core::rect<s32>& absolute) const
{
    core::rect<s32> text = getHRect(index, absolute);
    text.UpperLeftCorner.X += 20;
    return text;
}

s32 CGUIContextMenu::openSubMenu() const
{
    for (u32 i = 0; i < Items.size(); ++i) {
        if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
            return static_cast<s32>(i);
    }
    return -1;
}

void CGUIContextMenu::closeAllSubMenus()
{
    for (u32 i = 0; i < Items.size(); ++i) {
        if (Items[i].SubMenu)
            Items[i].SubMenu->setVisible(false);
    }
}

bool CGUIContextMenu::highlight(const core::position2d<s32>& point, bool canOpenSubMenu)
{
    const s32 open = openSubMenu();
    if (open != -1 && Items[static_cast<u32>(open)].SubMenu->highlight(point, canOpenSubMenu)) {
        HighLighted = open;
        ChangeTime = getVirtualTime();
        return true;
    }

    for (u32 i = 0; i < Items.size(); ++i) {
        if (!getHRect(i, AbsoluteRect).isPointInside(point))
            continue;
        HighLighted = static_cast<s32>(i);
        ChangeTime = getVirtualTime();
        for (u32 j = 0; j < Items.size(); ++j) {
            CGUIContextMenu* sub = Items[j].SubMenu;
            if (!sub)
                continue;
            if (j != i)
                sub->setVisible(false);
            else if (canOpenSubMenu && Items[j].Enabled)
                sub->setVisible(true);
        }
        return true;
    }
    HighLighted = open;
    return false;
}

s32 CGUIContextMenu::sendClick(const core::position2d<s32>& point)
{
    const s32 open = openSubMenu();
    if (open != -1) {
        const s32 answer = Items[static_cast<u32>(open)].SubMenu->sendClick(point);
        if (answer != 0)
            return answer;
    }
    if (!isPointInside(point) || HighLighted < 0 || HighLighted >= static_cast<s32>(Items.size()))
        return 0;
    const SItem& item = Items[static_cast<u32>(HighLighted)];
    if (!item.Enabled || item.IsSeparator || item.SubMenu)
        return 2;

    const SEvent event = makeGUIEvent(this, nullptr, GUI_EVENT_MENU_ITEM_SELECTED);
    if (Parent)
        Parent->OnEvent(event);
    else if (EventParent)
        EventParent->OnEvent(event);
    return 1;
}

void CGUIContextMenu::setVisible(bool visible)
{
    HighLighted = -1;
    ChangeTime = getVirtualTime();
    closeAllSubMenus();
    IGUIElement::setVisible(visible);
}

// ---- events -------------------------------------------------------------------------------------

bool CGUIContextMenu::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    if (event.EventType == EVENT_GUI) {
        const SEvent::SGUIEvent& gui = event.GUIEvent;
        if (gui.EventType == GUI_EVENT_FOCUS_LOST && gui.Caller == this && !isBelow(gui.Element, this) && AllowFocus) {
            setEventParent(Parent);
            remove();
            return false;
        }
        if (gui.EventType == GUI_EVENT_FOCUSED && gui.Caller == this && !AllowFocus)
            return true;
    } else if (event.EventType == EVENT_MOUSE_INPUT) {
        const core::position2d<s32> point(event.MouseInput.X, event.MouseInput.Y);
        switch (event.MouseInput.Event) {
        case MOUSE_LEFT_PRESSED:
            return true;
        case MOUSE_LEFT_RELEASED: {
            grab();
            const s32 answer = sendClick(point);
            if ((answer == 0 || answer == 1) && Environment->hasFocus(this))
                Environment->removeFocus(this);
            drop();
            return true;
        }
        case MOUSE_MOVED:
            if (Environment->hasFocus(this))
                highlight(point, true);
            return true;
        default:
            break;
        }
    }
    return IGUIElement::OnEvent(event);
}

// ---- drawing ------------------------------------------------------------------------------------

IGUIFont* CGUIContextMenu::refreshFont()
{
    IGUIFont* font = Environment->getSkin()->getFont(EGDF_MENU);
    if (font != LastFont) {
        hold(LastFont, font);
        recalculateSize();
    }
    return font;
}

void CGUIContextMenu::draw()
{
    IGUISkin* skin = Environment->getSkin();
    if (!IsVisible || !skin)
        return;
    IGUIFont* font = refreshFont();
    IGUISpriteBank* sprites = skin->getSpriteBank();
    skin->draw3DMenuPane(this, AbsoluteRect, nullptr);

    const u32 now = getVirtualTime();
    const s32 left = AbsoluteRect.UpperLeftCorner.X + 5;
    const s32 right = AbsoluteRect.LowerRightCorner.X - 5;
    for (u32 i = 0; i < Items.size(); ++i) {
        const SItem& item = Items[i];
        if (item.IsSeparator) {
            const s32 y = AbsoluteRect.UpperLeftCorner.Y + item.PosY + 3;
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), core::rect<s32>(left, y, right, y + 1));
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT),
                                  core::rect<s32>(left, y + 1, right, y + 2));
            continue;
        }
        const core::rect<s32> text = getRect(i, AbsoluteRect);
        const bool highlighted = static_cast<s32>(i) == HighLighted;
        if (highlighted && item.Enabled)
            skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT),
                                  core::rect<s32>(left, text.UpperLeftCorner.Y, right, text.LowerRightCorner.Y));
        E_GUI_DEFAULT_COLOR colour = highlighted ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT;
        if (!item.Enabled)
            colour = EGDC_GRAY_TEXT;
        if (font)
            font->draw(item.Text.c_str(), text, skin->getColor(colour), false, true);
        if (!sprites)
            continue;

        const u32 start = highlighted ? ChangeTime : 0;
        const u32 current = highlighted ? now : 0;
        const s32 middleY = (text.UpperLeftCorner.Y + text.LowerRightCorner.Y) / 2;
        if (item.SubMenu)
            sprites->draw2DSprite(skin->getIcon(EGDI_CURSOR_RIGHT),
                                  core::position2d<s32>(text.LowerRightCorner.X - IconStrip + IconStrip / 2, middleY),
                                  nullptr, skin->getColor(colour), start, current, highlighted, true);
        if (item.Checked)
            sprites->draw2DSprite(skin->getIcon(EGDI_CHECK_BOX_CHECKED),
                                  core::position2d<s32>(text.UpperLeftCorner.X - IconStrip + IconStrip / 2, middleY),
                                  nullptr, skin->getColor(colour), start, current, highlighted, true);
    }
    IGUIElement::draw();
}

// ---- attributes -------------------------------------------------------------------------------

void CGUIContextMenu::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIContextMenu::serializeAttributes(out, options);
    out->addPosition2d("Position", Pos);
    if (isMenu(Parent)) {
        const CGUIContextMenu* parent = static_cast<const CGUIContextMenu*>(Parent);
        u32 parentItem = parent->Items.size();
        for (u32 i = 0; i < parent->Items.size(); ++i) {
            if (parent->Items[i].SubMenu == this) {
                parentItem = i;
                break;
            }
        }
        out->addInt("ParentItem", static_cast<s32>(parentItem));
    }
    out->addInt("ItemCount", static_cast<s32>(Items.size()));
    for (u32 i = 0; i < Items.size(); ++i) {
        const SItem& item = Items[i];
        out->addBool(numberedName("IsSeparator", i).c_str(), item.IsSeparator);
        if (item.IsSeparator)
            continue;
        out->addString(numberedName("Text", i).c_str(), item.Text.c_str());
        out->addInt(numberedName("CommandID", i).c_str(), item.CommandId);
        out->addBool(numberedName("Enabled", i).c_str(), item.Enabled);
    }
}

void CGUIContextMenu::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIContextMenu::deserializeAttributes(in, options);
    Pos = in->getAttributeAsPosition2d("Position");
    if (isMenu(Parent))
        static_cast<CGUIContextMenu*>(Parent)->setSubMenu(static_cast<u32>(in->getAttributeAsInt("ParentItem")),
                                                         this);
    removeAllItems();

    // Every item has at least one attribute: a larger count is refused, a negative one reads nothing.
    const s32 count = in->getAttributeAsInt("ItemCount");
    if (count > 0 && static_cast<u32>(count) <= in->getAttributeCount()) {
        for (u32 i = 0; i < static_cast<u32>(count); ++i) {
            if (in->getAttributeAsBool(numberedName("IsSeparator", i).c_str()))
                addSeparator();
            else
                addItem(in->getAttributeAsStringW(numberedName("Text", i).c_str()).c_str(),
                        in->getAttributeAsInt(numberedName("CommandID", i).c_str()),
                        in->getAttributeAsBool(numberedName("Enabled", i).c_str()), false,
                        in->getAttributeAsBool(numberedName("Checked", i).c_str()));
        }
    }
    recalculateSize();
}

} // namespace gui
} // namespace tarn
