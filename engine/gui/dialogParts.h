// What the file-open and colour-select dialogs share: their place, their close, OK and
// Cancel buttons, their title bar and their dragging.
#ifndef TARN_GUI_DIALOG_PARTS_H
#define TARN_GUI_DIALOG_PARTS_H

#include "engine/core/SEvent.h"
#include "engine/core/rect.h"
#include "engine/gui/EGUIEventTypes.h"

namespace tarn {
namespace gui {

class IGUIButton;
class IGUIElement;
class IGUIEnvironment;

// A width x height rectangle centred in the parent's absolute size.
core::rect<s32> centredDialogRect(const IGUIElement* parent, s32 width, s32 height);

struct SDialogButtons
{
    IGUIButton* Close;
    IGUIButton* OK;
    IGUIButton* Cancel;
};

// The three buttons, each held with a reference of the dialog's.
SDialogButtons addDialogButtons(IGUIEnvironment* environment, IGUIElement* dialog);
void dropDialogButtons(const SDialogButtons& buttons);

// Sends the answer to the dialog's parent, then removes the dialog; true.
bool answerParent(IGUIElement* dialog, E_GUI_EVENT_TYPE kind);

// Answers a click on the close or Cancel button with a cancellation and one on OK, when
// okSelects, with a selection; false for any other click.
bool answerButtonClick(IGUIElement* dialog, const SDialogButtons& buttons, const IGUIElement* caller, bool okSelects);

// The window frame with the dialog's title.
void drawDialogFrame(IGUIElement* dialog);

// Pressing, releasing and dragging with the left button: true when the event is one of them.
struct SDialogDrag
{
    core::position2d<s32> Start{0, 0};
    bool Dragging = false;

    bool onMouse(IGUIElement* dialog, const SEvent::SMouseInput& mouse, bool releaseFocus);
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_DIALOG_PARTS_H
