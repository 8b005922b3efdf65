// A numeric field: an edit box with two small buttons that step its value within a range.
#ifndef TARN_GUI_I_GUI_SPIN_BOX_H
#define TARN_GUI_I_GUI_SPIN_BOX_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class IGUIEditBox;

class IGUISpinBox : public IGUIElement
{
public:
    IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_SPIN_BOX, environment, parent, id, rectangle)
    {
    }

    virtual IGUIEditBox* getEditBox() const = 0;
    // Writes the value into the edit box, then keeps it within the range.
    virtual void setValue(f32 value) = 0;
    // The edit box's text as a number; 0 for an empty text.
    virtual f32 getValue() const = 0;
    virtual void setRange(f32 min, f32 max) = 0;
    virtual f32 getMin() const = 0;
    virtual f32 getMax() const = 0;
    virtual void setStepSize(f32 step = 1.0f) = 0;
    // -1 writes as many places as "%f" does.
    virtual void setDecimalPlaces(s32 places) = 0;
    virtual f32 getStepSize() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_SPIN_BOX_H
