#include "engine/gui/CGUIWindow.h"

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/isBelow.h"

namespace tarn {
namespace gui {

s32 CGUIWindow::windowButtonWidth(IGUIEnvironment* environment)
{
    IGUISkin* skin = environment->getSkin();
    return skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
}

IGUIButton* CGUIWindow::addTitleBarButton(IGUIEnvironment* environment, IGUIElement* parent, s32 x, s32 size,
                                          E_GUI_DEFAULT_TEXT toolTip, const wchar_t* fallbackToolTip,
                                          E_GUI_DEFAULT_ICON icon)
{
    IGUISkin* skin = environment->getSkin();
    IGUIButton* button = environment->addButton(core::rect<s32>(x, 3, x + size, 3 + size), parent, -1, L"",
                                                skin ? skin->getDefaultText(toolTip) : fallbackToolTip);
    button->setSubElement(true);
    button->setTabStop(false);
    button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    if (skin && skin->getSpriteBank()) {
        button->setSpriteBank(skin->getSpriteBank());
        for (u32 state = 0; state < 2; ++state)
            button->setSprite(state, static_cast<s32>(skin->getIcon(icon)), skin->getColor(EGDC_WINDOW_SYMBOL));
    }
    button->grab();
    return button;
}

core::rect<s32> CGUIWindow::drawTitledFrame(IGUIElement* element, const core::position2d<s32>& titleInset,
                                            s32 titleRightInset)
{
    IGUISkin* skin = element->getEnvironment()->getSkin();
    core::rect<s32> title = element->getAbsolutePosition();
    if (!skin)
        return title;
    const core::rect<s32>& clip = element->getAbsoluteClippingRect();
    title = skin->draw3DWindowBackground(element, true, skin->getColor(EGDC_ACTIVE_BORDER),
                                         element->getAbsolutePosition(), &clip);
    const wchar_t* text = element->getText();
    if (text && *text) {
        title.UpperLeftCorner += titleInset;
        title.LowerRightCorner.X -= titleRightInset;
        if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
            font->draw(text, title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &clip);
    }
    return title;
}

void CGUIWindow::dragStep(IGUIElement* element, core::position2d<s32>& dragStart,
                          const core::position2d<s32>& pointer)
{
    if (IGUIElement* parent = element->getParent()) {
        const core::rect<s32>& bounds = parent->getAbsolutePosition();
        if (pointer.X <= bounds.UpperLeftCorner.X || pointer.Y <= bounds.UpperLeftCorner.Y ||
            pointer.X >= bounds.LowerRightCorner.X || pointer.Y >= bounds.LowerRightCorner.Y)
            return;
    }
    element->move(pointer - dragStart);
    dragStart = pointer;
}

CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIWindow(environment, parent, id, rectangle), DragStart(0, 0), Dragging(false)
{
    const s32 size = windowButtonWidth(Environment);
    s32 x = RelativeRect.getWidth() - size - 4;
    CloseButton = addTitleBarButton(Environment, this, x, size, EGDT_WINDOW_CLOSE, L"Close", EGDI_WINDOW_CLOSE);
    x -= size + 2;
    RestoreButton =
        addTitleBarButton(Environment, this, x, size, EGDT_WINDOW_RESTORE, L"Restore", EGDI_WINDOW_RESTORE);
    RestoreButton->setVisible(false);
    x -= size + 2;
    MinButton =
        addTitleBarButton(Environment, this, x, size, EGDT_WINDOW_MINIMIZE, L"Minimize", EGDI_WINDOW_MINIMIZE);
    MinButton->setVisible(false);

    setTabGroup(true);
    setTabStop(true);
    setTabOrder(-1);
}

CGUIWindow::~CGUIWindow()
{
    MinButton->drop();
    RestoreButton->drop();
    CloseButton->drop();
}

void CGUIWindow::draw()
{
    if (!IsVisible)
        return;
    if (IGUISkin* skin = Environment->getSkin()) {
        const core::position2d<s32> inset(skin->getSize(EGDS_TEXT_DISTANCE_X), skin->getSize(EGDS_TEXT_DISTANCE_Y));
        drawTitledFrame(this, inset, skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5);
    }
    IGUIElement::draw();
}

bool CGUIWindow::OnEvent(const SEvent& event)
{
    return onWindowEvent(event);
}

bool CGUIWindow::onWindowEvent(const SEvent& event)
{
    if (IsEnabled) {
        if (event.EventType == EVENT_GUI) {
            const SEvent::SGUIEvent& gui = event.GUIEvent;
            if (gui.EventType == GUI_EVENT_FOCUS_LOST) {
                Dragging = false;
            } else if (gui.EventType == GUI_EVENT_FOCUSED) {
                if (Parent && isBelow(gui.Caller, this))
                    Parent->bringToFront(this);
            } else if (gui.EventType == GUI_EVENT_BUTTON_CLICKED && gui.Caller == CloseButton) {
                if (!Parent || !Parent->OnEvent(makeGUIEvent(this, nullptr, GUI_EVENT_CLOSED)))
                    remove();
                return true;
            }
        } else if (event.EventType == EVENT_MOUSE_INPUT && onMouse(event.MouseInput)) {
            return true;
        }
    }
    return IGUIElement::OnEvent(event);
}

bool CGUIWindow::onMouse(const SEvent::SMouseInput& mouse)
{
    const core::position2d<s32> pointer(mouse.X, mouse.Y);
    switch (mouse.Event) {
    case MOUSE_LEFT_PRESSED:
        DragStart = pointer;
        Dragging = true;
        if (Parent)
            Parent->bringToFront(this);
        return true;
    case MOUSE_LEFT_RELEASED:
        Dragging = false;
        return true;
    case MOUSE_MOVED:
        if (!Dragging)
            return false;
        dragStep(this, DragStart, pointer);
        return true;
    default:
        return false;
    }
}

} // namespace gui
} // namespace tarn
