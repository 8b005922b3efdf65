// A movable panel listing the working directory; it answers its parent with the chosen
// file or a cancellation.
#ifndef TARN_GUI_I_GUI_FILE_OPEN_DIALOG_H
#define TARN_GUI_I_GUI_FILE_OPEN_DIALOG_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class IGUIFileOpenDialog : public IGUIElement
{
public:
    IGUIFileOpenDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_FILE_OPEN_DIALOG, environment, parent, id, rectangle)
    {
    }

    // The chosen file's full name, empty while none is chosen.
    virtual const wchar_t* getFileName() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_FILE_OPEN_DIALOG_H
