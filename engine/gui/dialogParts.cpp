#include "engine/gui/dialogParts.h"

#include "engine/gui/CGUIWindow.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"

namespace tarn {
namespace gui {

namespace {

IGUIButton* addAnswerButton(IGUIEnvironment* environment, IGUIElement* dialog, s32 top, E_GUI_DEFAULT_TEXT text,
                            const wchar_t* fallback)
{
    const s32 width = dialog->getRelativePosition().getWidth();
    IGUISkin* skin = environment->getSkin();
    IGUIButton* button = environment->addButton(core::rect<s32>(width - 80, top, width - 10, top + 20), dialog, -1,
                                                skin ? skin->getDefaultText(text) : fallback);
    button->setSubElement(true);
    button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    button->grab();
    return button;
}

} // namespace

core::rect<s32> centredDialogRect(const IGUIElement* parent, s32 width, s32 height)
{
    const core::rect<s32>& area = parent->getAbsolutePosition();
    const core::position2d<s32> corner((area.getWidth() - width) / 2, (area.getHeight() - height) / 2);
    return core::rect<s32>(corner, core::dimension2d<s32>(width, height));
}

SDialogButtons addDialogButtons(IGUIEnvironment* environment, IGUIElement* dialog)
{
    const s32 size = CGUIWindow::windowButtonWidth(environment);
    const s32 x = dialog->getRelativePosition().getWidth() - size - 4;
    SDialogButtons buttons;
    buttons.Close = CGUIWindow::addTitleBarButton(environment, dialog, x, size, EGDT_WINDOW_CLOSE, L"Close",
                                                  EGDI_WINDOW_CLOSE);
    buttons.OK = addAnswerButton(environment, dialog, 30, EGDT_MSG_BOX_OK, L"OK");
    buttons.Cancel = addAnswerButton(environment, dialog, 55, EGDT_MSG_BOX_CANCEL, L"Cancel");
    return buttons;
}

void dropDialogButtons(const SDialogButtons& buttons)
{
    buttons.Close->drop();
    buttons.OK->drop();
    buttons.Cancel->drop();
}

bool answerParent(IGUIElement* dialog, E_GUI_EVENT_TYPE kind)
{
    if (IGUIElement* parent = dialog->getParent())
        parent->OnEvent(makeGUIEvent(dialog, nullptr, kind));
    dialog->remove();
    return true;
}

bool answerButtonClick(IGUIElement* dialog, const SDialogButtons& buttons, const IGUIElement* caller, bool okSelects)
{
    if (caller == buttons.Close || caller == buttons.Cancel)
        return answerParent(dialog, GUI_EVENT_FILE_DIALOG_CANCELLED);
    if (caller == buttons.OK && okSelects)
        return answerParent(dialog, GUI_EVENT_FILE_SELECTED);
    return false;
}

void drawDialogFrame(IGUIElement* dialog)
{
    const s32 rightInset = CGUIWindow::windowButtonWidth(dialog->getEnvironment()) + 5;
    CGUIWindow::drawTitledFrame(dialog, core::position2d<s32>(2, 0), rightInset);
}

bool SDialogDrag::onMouse(IGUIElement* dialog, const SEvent::SMouseInput& mouse, bool releaseFocus)
{
    const core::position2d<s32> pointer(mouse.X, mouse.Y);
    switch (mouse.Event) {
    case MOUSE_LEFT_PRESSED:
        Start = pointer;
        Dragging = true;
        dialog->getEnvironment()->setFocus(dialog);
        return true;
    case MOUSE_LEFT_RELEASED:
        Dragging = false;
        if (releaseFocus)
            dialog->getEnvironment()->removeFocus(dialog);
        return true;
    case MOUSE_MOVED:
        if (!Dragging)
            return false;
        CGUIWindow::dragStep(dialog, Start, pointer);
        return true;
    default:
        return false;
    }
}

} // namespace gui
} // namespace tarn
