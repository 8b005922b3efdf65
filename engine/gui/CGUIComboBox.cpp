#include "engine/gui/CGUIComboBox.h"

#include "engine/gui/CGUIListBox.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/isBelow.h"
#include "engine/io/IAttributes.h"

namespace tarn {
namespace gui {

namespace {

const u32 MaxPopUpRows = 5;

core::stringc itemAttributeName(u32 index)
{
    core::stringc name("Item");
    name += static_cast<int>(index);
    name += "Text";
    return name;
}

} // namespace

CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                           const core::rect<s32>& rectangle)
    : IGUIComboBox(environment, parent, id, rectangle), ListButton(nullptr), SelectedText(nullptr),
      ListBox(nullptr), Selected(-1), HasFocus(false), LastFocus(nullptr), HAlign(EGUIA_UPPERLEFT),
      VAlign(EGUIA_CENTER)
{
    IGUISkin* skin = Environment->getSkin();
    const s32 buttonWidth = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
    const s32 width = rectangle.getWidth();
    const s32 height = rectangle.getHeight();

    ListButton = Environment->addButton(core::rect<s32>(width - buttonWidth - 2, 2, width - 2, height - 2), this, -1,
                                        L"", nullptr);
    if (skin && skin->getSpriteBank()) {
        ListButton->setSpriteBank(skin->getSpriteBank());
        for (u32 state = 0; state < 2; ++state)
            ListButton->setSprite(state, static_cast<s32>(skin->getIcon(EGDI_CURSOR_DOWN)),
                                  skin->getColor(EGDC_WINDOW_SYMBOL));
    }
    ListButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    ListButton->setSubElement(true);
    ListButton->setTabStop(false);

    const s32 textRight = width - ListButton->getAbsolutePosition().getWidth() - 2;
    SelectedText = Environment->addStaticText(L"", core::rect<s32>(2, 2, textRight, height - 2), false, false, this,
                                              -1, false);
    SelectedText->setSubElement(true);
    SelectedText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    SelectedText->setTextAlignment(EGUIA_UPPERLEFT, EGUIA_CENTER);
    SelectedText->enableOverrideColor(true);

    setNotClipped(true);
    setTabStop(true);
    setTabOrder(-1);
}

// ---- items ------------------------------------------------------------------------------------

const wchar_t* CGUIComboBox::getItem(u32 index) const
{
    return index < Items.size() ? Items[index].c_str() : nullptr;
}

const wchar_t* CGUIComboBox::getText() const
{
    return getItem(static_cast<u32>(Selected));
}

u32 CGUIComboBox::addItem(const wchar_t* text)
{
    Items.push_back(core::stringw(text ? text : L""));
    if (Selected == -1)
        setSelected(0);
    return Items.size() - 1;
}

void CGUIComboBox::removeItem(u32 index)
{
    if (index >= Items.size())
        return;
    if (static_cast<s32>(index) == Selected)
        setSelected(-1);
    Items.erase(index);
}

void CGUIComboBox::clear()
{
    Items.clear();
    setSelected(-1);
}

void CGUIComboBox::setSelected(s32 index)
{
    if (index < -1 || index >= static_cast<s32>(Items.size()))
        return;
    Selected = index;
    SelectedText->setText(Selected == -1 ? L"" : Items[static_cast<u32>(Selected)].c_str());
}

void CGUIComboBox::setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
    SelectedText->setTextAlignment(horizontal, vertical);
}

// ---- the pop-up list --------------------------------------------------------------------------

void CGUIComboBox::openCloseMenu()
{
    if (ListBox) {
        Environment->setFocus(this);
        ListBox->remove();
        ListBox = nullptr;
        return;
    }
    if (Parent)
        Parent->bringToFront(this);

    s32 height = static_cast<s32>(core::clamp(Items.size(), 1u, MaxPopUpRows));
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (font)
        height *= font->getDimension(L"A").Height + 4;
    const s32 top = AbsoluteRect.getHeight();
    ListBox = new CGUIListBox(Environment, this, -1, core::rect<s32>(0, top, AbsoluteRect.getWidth(), top + height),
                              false, true, true);
    ListBox->setSubElement(true);
    ListBox->drop();
    for (u32 i = 0; i < Items.size(); ++i)
        ListBox->addItem(Items[i].c_str());
    ListBox->setSelected(Selected);
    Environment->setFocus(ListBox);
}

bool CGUIComboBox::isInsideList(const IGUIElement* element) const
{
    return ListBox && isBelow(element, ListBox);
}

// ---- input ------------------------------------------------------------------------------------

void CGUIComboBox::sendSelectionChanged()
{
    if (Parent)
        Parent->OnEvent(makeGUIEvent(this, nullptr, GUI_EVENT_COMBO_BOX_CHANGED));
}

void CGUIComboBox::limitSelection(s32 old)
{
    if (Selected < 0)
        setSelected(0);
    if (Selected >= static_cast<s32>(Items.size()))
        setSelected(static_cast<s32>(Items.size()) - 1);
    if (Selected != old)
        sendSelectionChanged();
}

bool CGUIComboBox::onKey(const SEvent::SKeyInput& key)
{
    if (key.PressedDown && key.Key == KEY_ESCAPE && ListBox) {
        openCloseMenu();
        return true;
    }
    if (key.Key == KEY_RETURN || key.Key == KEY_SPACE) {
        if (!key.PressedDown)
            openCloseMenu();
        ListButton->setPressed(ListBox == nullptr);
        return true;
    }
    if (!key.PressedDown || key.Key < KEY_PRIOR || key.Key > KEY_DOWN)
        return false;

    const s32 old = Selected;
    switch (key.Key) {
    case KEY_PRIOR:
    case KEY_HOME:
        setSelected(0);
        break;
    case KEY_NEXT:
    case KEY_END:
        setSelected(static_cast<s32>(Items.size()) - 1);
        break;
    case KEY_UP:
        setSelected(Selected - 1);
        break;
    case KEY_DOWN:
        setSelected(Selected + 1);
        break;
    default:
        break;
    }
    limitSelection(old);
    return key.Key != KEY_LEFT && key.Key != KEY_RIGHT;
}

bool CGUIComboBox::onMouse(const SEvent& event)
{
    const SEvent::SMouseInput& mouse = event.MouseInput;
    const core::position2d<s32> point(mouse.X, mouse.Y);
    switch (mouse.Event) {
    case MOUSE_LEFT_PRESSED:
        if (ListBox && ListBox->isPointInside(point))
            ListBox->OnEvent(event);
        return true;
    case MOUSE_LEFT_RELEASED:
        if (!(ListBox && ListBox->getAbsolutePosition().isPointInside(point) && ListBox->OnEvent(event)))
            openCloseMenu();
        return true;
    case MOUSE_WHEEL: {
        const s32 old = Selected;
        setSelected(mouse.Wheel < 0 ? Selected + 1 : Selected - 1);
        limitSelection(old);
        return false;
    }
    default:
        return false;
    }
}

bool CGUIComboBox::onGUIEvent(const SEvent::SGUIEvent& event)
{
    switch (event.EventType) {
    case GUI_EVENT_FOCUS_LOST:
        if (ListBox && (Environment->hasFocus(ListBox) || isInsideList(event.Caller)) && event.Element != this
            && event.Element != ListButton && !isInsideList(event.Element))
            openCloseMenu();
        return false;
    case GUI_EVENT_BUTTON_CLICKED:
        if (event.Caller != ListButton)
            return false;
        openCloseMenu();
        return true;
    case GUI_EVENT_LIST_BOX_CHANGED:
    case GUI_EVENT_LIST_BOX_SELECTED_AGAIN:
        if (ListBox && event.Caller == ListBox) {
            setSelected(ListBox->getSelected());
            if (Selected < 0 || Selected >= static_cast<s32>(Items.size()))
                setSelected(-1);
            openCloseMenu();
            sendSelectionChanged();
        }
        return true;
    default:
        return false;
    }
}

bool CGUIComboBox::OnEvent(const SEvent& event)
{
    if (isEnabled()) {
        if (event.EventType == EVENT_KEY_INPUT && onKey(event.KeyInput))
            return true;
        if (event.EventType == EVENT_MOUSE_INPUT && onMouse(event))
            return true;
        if (event.EventType == EVENT_GUI && onGUIEvent(event.GUIEvent))
            return true;
    }
    return IGUIElement::OnEvent(event);
}

// ---- drawing ----------------------------------------------------------------------------------

void CGUIComboBox::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    IGUIElement* focus = Environment->getFocus();
    if (skin && focus != LastFocus) {
        HasFocus = isBelow(focus, this);
        LastFocus = focus;
        SelectedText->setBackgroundColor(skin->getColor(EGDC_HIGH_LIGHT));
        SelectedText->setDrawBackground(HasFocus);
        SelectedText->setOverrideColor(skin->getColor(HasFocus ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT));
    }
    if (skin)
        skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, AbsoluteRect,
                               &AbsoluteClippingRect);
    IGUIElement::draw();
}

// ---- attributes -------------------------------------------------------------------------------

void CGUIComboBox::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
    out->addInt("Selected", Selected);
    out->addInt("ItemCount", static_cast<s32>(Items.size()));
    for (u32 i = 0; i < Items.size(); ++i)
        out->addString(itemAttributeName(i).c_str(), Items[i].c_str());
}

void CGUIComboBox::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    setTextAlignment(static_cast<E_GUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
                     static_cast<E_GUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
    clear();
    // Every item has its text attribute: a larger count is refused, a negative one reads nothing.
    const s32 count = in->getAttributeAsInt("ItemCount");
    if (count > 0 && static_cast<u32>(count) <= in->getAttributeCount()) {
        for (u32 i = 0; i < static_cast<u32>(count); ++i)
            addItem(in->getAttributeAsStringW(itemAttributeName(i).c_str()).c_str());
    }
    setSelected(in->getAttributeAsInt("Selected"));
}

} // namespace gui
} // namespace tarn
