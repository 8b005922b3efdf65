// A square box with a checked state and a caption to its right.
#ifndef TARN_GUI_I_GUI_CHECK_BOX_H
#define TARN_GUI_I_GUI_CHECK_BOX_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class IGUICheckBox : public IGUIElement
{
public:
    IGUICheckBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_CHECK_BOX, environment, parent, id, rectangle)
    {
    }

    // Neither sends an event.
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_CHECK_BOX_H
