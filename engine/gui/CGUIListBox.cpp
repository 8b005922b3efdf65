#include "engine/gui/CGUIListBox.h"

#include "engine/core/tarnMath.h"
#include "engine/core/tarnTimer.h"
#include "engine/gui/CGUIScrollBar.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/io/IAttributes.h"

namespace tarn {
namespace gui {

namespace {

const u32 RepeatWindowMs = 500;

// Attribute name stems of the four colour kinds.
const c8* const UseColorNames[EGUI_LBC_COUNT] = {"UseColText", "UseColTextHl", "UseColIcon", "UseColIconHl"};
const c8* const ColorNames[EGUI_LBC_COUNT] = {"ColText", "ColTextHl", "ColIcon", "ColIconHl"};

core::stringc indexed(const c8* name, u32 index)
{
    core::stringc text(name);
    text += static_cast<int>(index);
    return text;
}

bool startsWithIgnoringCase(const core::stringw& text, const core::stringw& start)
{
    if (text.size() < start.size())
        return false;
    for (u32 i = 0; i < start.size(); ++i) {
        if (core::lowerAscii(text[i]) != core::lowerAscii(start[i]))
            return false;
    }
    return true;
}

} // namespace

CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle, bool clip, bool drawBack, bool moveOverSelect)
    : IGUIListBox(environment, parent, id, rectangle), Selected(-1), ItemHeight(0), TotalItemHeight(0),
      ItemsIconWidth(0), Font(nullptr), IconBank(nullptr), ScrollBar(nullptr), Selecting(false), DrawBack(drawBack),
      MoveOverSelect(moveOverSelect), selectTime(0), AutoScroll(true), LastKeyTime(0),
      HighlightWhenNotFocused(true)
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;
    const s32 width = rectangle.getWidth();
    ScrollBar = new CGUIScrollBar(false, Environment, this, -1,
                                  core::rect<s32>(width - s, 0, width, rectangle.getHeight()), !clip);
    ScrollBar->setSubElement(true);
    ScrollBar->setTabStop(false);
    ScrollBar->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    ScrollBar->setVisible(false);
    ScrollBar->setPos(0);

    setNotClipped(!clip);
    setTabStop(true);
    setTabOrder(-1);
    updateAbsolutePosition();
}

CGUIListBox::~CGUIListBox()
{
    ScrollBar->drop();
    if (Font)
        Font->drop();
    if (IconBank)
        IconBank->drop();
}

// ---- items --------------------------------------------------------------------------------

const wchar_t* CGUIListBox::getListItem(u32 index) const
{
    return index < Items.size() ? Items[index].text.c_str() : nullptr;
}

s32 CGUIListBox::getIcon(u32 index) const
{
    return index < Items.size() ? Items[index].icon : -1;
}

u32 CGUIListBox::addItem(const wchar_t* text, s32 icon)
{
    return insertItem(getItemCount(), text, icon);
}

u32 CGUIListBox::insertItem(u32 index, const wchar_t* text, s32 icon)
{
    if (index > Items.size())
        index = getItemCount();
    ListItem item;
    item.text = text ? text : L"";
    item.icon = icon;
    Items.insert(Items.begin() + index, item);
    recalculateItemHeight();
    recalculateIconWidth(icon);
    return index;
}

void CGUIListBox::setItem(u32 index, const wchar_t* text, s32 icon)
{
    if (index >= Items.size())
        return;
    Items[index].text = text ? text : L"";
    Items[index].icon = icon;
    recalculateItemHeight();
    recalculateIconWidth(icon);
}

void CGUIListBox::removeItem(u32 index)
{
    if (index >= Items.size())
        return;
    if (static_cast<s32>(index) == Selected) {
        Selected = -1;
    } else if (static_cast<s32>(index) < Selected) {
        --Selected;
        selectTime = getVirtualTime();
    }
    Items.erase(Items.begin() + index);
    recalculateItemHeight();
}

void CGUIListBox::swapItems(u32 index1, u32 index2)
{
    if (index1 >= Items.size() || index2 >= Items.size())
        return;
    const ListItem first = Items[index1];
    Items[index1] = Items[index2];
    Items[index2] = first;
}

void CGUIListBox::clearList()
{
    Items.clear();
    ItemsIconWidth = 0;
    Selected = -1;
    ScrollBar->setPos(0);
    recalculateItemHeight();
}

void CGUIListBox::setSpriteBank(IGUISpriteBank* bank)
{
    if (bank)
        bank->grab();
    if (IconBank)
        IconBank->drop();
    IconBank = bank;
}

void CGUIListBox::setSelected(s32 index)
{
    Selected = index >= 0 && static_cast<u32>(index) < Items.size() ? index : -1;
    selectTime = getVirtualTime();
    recalculateScrollPosition();
}

// ---- colours ------------------------------------------------------------------------------

void CGUIListBox::setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, video::SColor color)
{
    if (!validItem(index, colorType))
        return;
    Items[index].OverrideColors[colorType].Use = true;
    Items[index].OverrideColors[colorType].Color = color;
}

void CGUIListBox::setItemOverrideColor(u32 index, video::SColor color)
{
    for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        setItemOverrideColor(index, static_cast<EGUI_LISTBOX_COLOR>(kind), color);
}

void CGUIListBox::clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType)
{
    if (validItem(index, colorType))
        Items[index].OverrideColors[colorType].Use = false;
}

void CGUIListBox::clearItemOverrideColor(u32 index)
{
    for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        clearItemOverrideColor(index, static_cast<EGUI_LISTBOX_COLOR>(kind));
}

bool CGUIListBox::hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
    return validItem(index, colorType) && Items[index].OverrideColors[colorType].Use;
}

video::SColor CGUIListBox::getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
    return validItem(index, colorType) ? Items[index].OverrideColors[colorType].Color : video::SColor(0);
}

video::SColor CGUIListBox::getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (!skin)
        return video::SColor(0);
    switch (colorType) {
    case EGUI_LBC_TEXT: return skin->getColor(EGDC_BUTTON_TEXT);
    case EGUI_LBC_TEXT_HIGHLIGHT: return skin->getColor(EGDC_HIGH_LIGHT_TEXT);
    case EGUI_LBC_ICON: return skin->getColor(EGDC_ICON);
    case EGUI_LBC_ICON_HIGHLIGHT: return skin->getColor(EGDC_ICON_HIGH_LIGHT);
    default: return video::SColor(0);
    }
}

video::SColor CGUIListBox::itemColor(const ListItem& item, EGUI_LISTBOX_COLOR kind) const
{
    return item.OverrideColors[kind].Use ? item.OverrideColors[kind].Color : getItemDefaultColor(kind);
}

// ---- layout -------------------------------------------------------------------------------

void CGUIListBox::recalculateItemHeight()
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (font != Font) {
        if (font)
            font->grab();
        if (Font)
            Font->drop();
        Font = font;
        ItemHeight = Font ? Font->getDimension(L"A").Height + 4 : 0;
    }
    TotalItemHeight = ItemHeight * static_cast<s32>(Items.size());
    const s32 height = AbsoluteRect.getHeight();
    ScrollBar->setMax(TotalItemHeight - height);
    ScrollBar->setVisible(TotalItemHeight > height);
}

void CGUIListBox::recalculateIconWidth(s32 icon)
{
    const IGUISpriteBank* bank = IconBank;
    if (!bank || icon < 0 || static_cast<u32>(icon) >= bank->getSprites().size())
        return;
    const SGUISprite& sprite = bank->getSprites()[static_cast<u32>(icon)];
    if (sprite.Frames.size() == 0 || sprite.Frames[0].rectNumber >= bank->getPositions().size())
        return;
    ItemsIconWidth = core::max_(ItemsIconWidth, bank->getPositions()[sprite.Frames[0].rectNumber].getWidth());
}

void CGUIListBox::recalculateScrollPosition()
{
    if (!AutoScroll)
        return;
    const s32 selPos = (Selected == -1 ? TotalItemHeight : Selected * ItemHeight) - ScrollBar->getPos();
    const s32 height = AbsoluteRect.getHeight();
    if (selPos < 0)
        ScrollBar->setPos(ScrollBar->getPos() + selPos);
    else if (selPos > height - ItemHeight)
        ScrollBar->setPos(ScrollBar->getPos() + selPos - height + ItemHeight);
}

void CGUIListBox::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    if (ScrollBar)
        recalculateItemHeight();
}

// ---- input --------------------------------------------------------------------------------

void CGUIListBox::sendEvent(E_GUI_EVENT_TYPE kind)
{
    if (Parent)
        Parent->OnEvent(makeGUIEvent(this, nullptr, kind));
}

void CGUIListBox::selectNew(s32 ypos, bool onlyHover)
{
    const u32 now = getVirtualTime();
    const s32 oldSelected = Selected;
    if (ItemHeight != 0)
        Selected = (ScrollBar->getPos() + ypos - AbsoluteRect.UpperLeftCorner.Y - 1) / ItemHeight;
    if (Selected >= static_cast<s32>(Items.size()))
        Selected = static_cast<s32>(Items.size()) - 1;
    else if (Selected < 0)
        Selected = Items.size() ? 0 : -1;
    recalculateScrollPosition();

    if (!onlyHover && Parent) {
        const bool again = Selected == oldSelected && now - selectTime < RepeatWindowMs;
        sendEvent(again ? GUI_EVENT_LIST_BOX_SELECTED_AGAIN : GUI_EVENT_LIST_BOX_CHANGED);
    }
    selectTime = now;
}

bool CGUIListBox::OnEvent(const SEvent& event)
{
    // A parent may remove this list box while it handles one of its events (a combo box
    // closes its pop-up on a choice): it stays alive until the handling ends.
    grab();
    const bool absorbed = handleEvent(event);
    drop();
    return absorbed;
}

bool CGUIListBox::handleEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);

    if (event.EventType == EVENT_GUI) {
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && event.GUIEvent.Caller == this)
            Selecting = false;
        if (event.GUIEvent.EventType == GUI_EVENT_SCROLL_BAR_CHANGED && event.GUIEvent.Caller == ScrollBar)
            return true;
    } else if (event.EventType == EVENT_MOUSE_INPUT) {
        const core::position2d<s32> point(event.MouseInput.X, event.MouseInput.Y);
        switch (event.MouseInput.Event) {
        case MOUSE_WHEEL:
            ScrollBar->setPos(ScrollBar->getPos() - core::truncateToS32(static_cast<f64>(event.MouseInput.Wheel)) * 10);
            return true;
        case MOUSE_LEFT_PRESSED:
            Selecting = true;
            return true;
        case MOUSE_LEFT_RELEASED:
            Selecting = false;
            if (isPointInside(point))
                selectNew(event.MouseInput.Y);
            return true;
        case MOUSE_MOVED:
            if ((Selecting || MoveOverSelect) && isPointInside(point)) {
                selectNew(event.MouseInput.Y, true);
                return true;
            }
            break;
        default:
            break;
        }
    } else if (event.EventType == EVENT_KEY_INPUT) {
        if (onKeyPressed(event.KeyInput))
            return true;
    }
    return IGUIElement::OnEvent(event);
}

bool CGUIListBox::onKeyPressed(const SEvent::SKeyInput& key)
{
    const s32 count = static_cast<s32>(Items.size());
    if (key.PressedDown && key.Key >= 33 && key.Key <= 40 && key.Key != 37 && key.Key != 39) {
        const s32 old = Selected;
        const s32 page = ItemHeight ? AbsoluteRect.getHeight() / ItemHeight : 0;
        switch (key.Key) {
        case 40: ++Selected; break;
        case 38: --Selected; break;
        case 36: Selected = 0; break;
        case 35: Selected = count - 1; break;
        case 34: Selected += page; break;
        default: Selected -= page; break;
        }
        // Never an index past the items, and -1 only for an empty list.
        if (Selected >= count)
            Selected = count - 1;
        else if (Selected < 0)
            Selected = 0;
        recalculateScrollPosition();
        if (Selected != old && !Selecting && !MoveOverSelect)
            sendEvent(GUI_EVENT_LIST_BOX_CHANGED);
        return true;
    }
    if (!key.PressedDown && (key.Key == KEY_RETURN || key.Key == KEY_SPACE)) {
        sendEvent(GUI_EVENT_LIST_BOX_SELECTED_AGAIN);
        return true;
    }
    if (!key.PressedDown || key.Char == 0)
        return false;

    const u32 now = getVirtualTime();
    const wchar_t c = static_cast<wchar_t>(key.Char);
    if (now - LastKeyTime < RepeatWindowMs) {
        if (!(KeyBuffer.size() == 1 && KeyBuffer[0] == c))
            KeyBuffer += c;
    } else {
        KeyBuffer = L"";
        KeyBuffer += c;
    }
    LastKeyTime = now;

    if (Selected != -1 && KeyBuffer.size() > 1 && beginsWithKeyBuffer(static_cast<u32>(Selected)))
        return true;
    if (searchFrom(static_cast<u32>(Selected + 1), getItemCount(), false))
        return true;
    if (Selected != -1)
        searchFrom(0, static_cast<u32>(Selected) + 1, true);
    return true;
}

bool CGUIListBox::beginsWithKeyBuffer(u32 index) const
{
    return startsWithIgnoringCase(Items[index].text, KeyBuffer);
}

bool CGUIListBox::searchFrom(u32 first, u32 last, bool selectBeforeTelling)
{
    for (u32 i = first; i < last; ++i) {
        if (!beginsWithKeyBuffer(i))
            continue;
        const s32 found = static_cast<s32>(i);
        if (found != Selected && !Selecting && !MoveOverSelect) {
            if (selectBeforeTelling)
                Selected = found;
            sendEvent(GUI_EVENT_LIST_BOX_CHANGED);
        }
        setSelected(found);
        return true;
    }
    return false;
}

// ---- drawing ------------------------------------------------------------------------------

void CGUIListBox::drawItem(const ListItem& item, bool highlighted, bool selected, const core::rect<s32>& frame,
                           const core::rect<s32>& clip)
{
    if (IconBank && item.icon >= 0) {
        const core::position2d<s32> iconPos(frame.UpperLeftCorner.X + 3 + ItemsIconWidth / 2,
                                            frame.UpperLeftCorner.Y + frame.getHeight() / 2);
        const u32 now = getVirtualTime();
        if (highlighted)
            IconBank->draw2DSprite(static_cast<u32>(item.icon), iconPos, &clip,
                                   itemColor(item, EGUI_LBC_ICON_HIGHLIGHT), selectTime, now, false, true);
        else
            IconBank->draw2DSprite(static_cast<u32>(item.icon), iconPos, &clip, itemColor(item, EGUI_LBC_ICON), 0,
                                   selected ? now : 0, false, true);
    }
    core::rect<s32> textRect = frame;
    textRect.UpperLeftCorner.X += 3 + ItemsIconWidth + 3;
    Font->draw(item.text.c_str(), textRect, itemColor(item, highlighted ? EGUI_LBC_TEXT_HIGHLIGHT : EGUI_LBC_TEXT),
               false, true, &clip);
}

void CGUIListBox::draw()
{
    if (!IsVisible)
        return;
    recalculateItemHeight();
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;

    const s32 scrollBarSize = ScrollBar->isVisible() ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;
    core::rect<s32> clientClip(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y + 1,
                               AbsoluteRect.LowerRightCorner.X - scrollBarSize, AbsoluteRect.LowerRightCorner.Y - 1);
    clientClip.clipAgainst(AbsoluteClippingRect);
    skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect, &clientClip);

    core::rect<s32> frame(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y,
                          AbsoluteRect.LowerRightCorner.X - scrollBarSize,
                          AbsoluteRect.UpperLeftCorner.Y + ItemHeight);
    frame.UpperLeftCorner.Y -= ScrollBar->getPos();
    frame.LowerRightCorner.Y -= ScrollBar->getPos();
    const bool highlight =
        HighlightWhenNotFocused || Environment->hasFocus(this) || Environment->hasFocus(ScrollBar);

    for (u32 i = 0; i < Items.size(); ++i) {
        if (frame.LowerRightCorner.Y >= AbsoluteRect.UpperLeftCorner.Y
            && frame.UpperLeftCorner.Y <= AbsoluteRect.LowerRightCorner.Y) {
            const bool selected = static_cast<s32>(i) == Selected;
            if (selected && highlight)
                skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), frame, &clientClip);
            if (Font)
                drawItem(Items[i], selected && highlight, selected, frame, clientClip);
        }
        frame.UpperLeftCorner.Y += ItemHeight;
        frame.LowerRightCorner.Y += ItemHeight;
    }
    IGUIElement::draw();
}

// ---- attributes -----------------------------------------------------------------------------

void CGUIListBox::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("DrawBack", DrawBack);
    out->addBool("MoveOverSelect", MoveOverSelect);
    out->addBool("AutoScroll", AutoScroll);
    out->addInt("ItemCount", static_cast<s32>(Items.size()));
    for (u32 i = 0; i < Items.size(); ++i) {
        out->addString(indexed("text", i).c_str(), Items[i].text.c_str());
        for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind) {
            const ListItem::SOverrideColor& color = Items[i].OverrideColors[kind];
            out->addBool(indexed(UseColorNames[kind], i).c_str(), color.Use);
            if (color.Use)
                out->addColor(indexed(ColorNames[kind], i).c_str(), color.Color);
        }
    }
}

void CGUIListBox::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    clearList();
    DrawBack = in->getAttributeAsBool("DrawBack");
    MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
    AutoScroll = in->getAttributeAsBool("AutoScroll");
    IGUIElement::deserializeAttributes(in, options);

    // Every item has at least its text attribute: a larger count is refused.
    const s32 count = in->getAttributeAsInt("ItemCount");
    if (count < 0 || static_cast<u32>(count) > in->getAttributeCount())
        return;
    for (u32 i = 0; i < static_cast<u32>(count); ++i) {
        addItem(in->getAttributeAsStringW(indexed("text", i).c_str()).c_str(), -1);
        for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind) {
            ListItem::SOverrideColor& color = Items[i].OverrideColors[kind];
            color.Use = in->getAttributeAsBool(indexed(UseColorNames[kind], i).c_str());
            if (color.Use)
                color.Color = in->getAttributeAsColor(indexed(ColorNames[kind], i).c_str());
        }
    }
}

} // namespace gui
} // namespace tarn
