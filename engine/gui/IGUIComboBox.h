// A one-line field that shows the selected entry of a list of texts and opens the list
// below itself.
#ifndef TARN_GUI_I_GUI_COMBO_BOX_H
#define TARN_GUI_I_GUI_COMBO_BOX_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class IGUIComboBox : public IGUIElement
{
public:
    IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_COMBO_BOX, environment, parent, id, rectangle)
    {
    }

    virtual u32 getItemCount() const = 0;
    // Null for an index out of range.
    virtual const wchar_t* getItem(u32 index) const = 0;
    // The first item becomes the selection.
    virtual u32 addItem(const wchar_t* text) = 0;
    virtual void removeItem(u32 index) = 0;
    virtual void clear() = 0;
    virtual s32 getSelected() const = 0;
    // -1 selects nothing; sends no event.
    virtual void setSelected(s32 index) = 0;
    virtual void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_COMBO_BOX_H
