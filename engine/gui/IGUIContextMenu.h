// A vertical list of text items shown as a pop-up panel; items may be separators, be
// disabled or checked, carry a command id and own a sub menu.
#ifndef TARN_GUI_I_GUI_CONTEXT_MENU_H
#define TARN_GUI_I_GUI_CONTEXT_MENU_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class IGUIContextMenu : public IGUIElement
{
public:
    IGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_CONTEXT_MENU, environment, parent, id, rectangle)
    {
    }

    virtual u32 getItemCount() const = 0;
    // A null text adds a separator. Returns the new item's index.
    virtual u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
                        bool checked = false) = 0;
    virtual void addSeparator() = 0;
    // Getters answer null, false or -1 for an index out of range; setters ignore it.
    virtual const wchar_t* getItemText(u32 index) const = 0;
    virtual void setItemText(u32 index, const wchar_t* text) = 0;
    virtual bool isItemEnabled(u32 index) const = 0;
    virtual void setItemEnabled(u32 index, bool enabled) = 0;
    virtual void setItemChecked(u32 index, bool checked) = 0;
    virtual bool isItemChecked(u32 index) const = 0;
    virtual void removeItem(u32 index) = 0;
    virtual void removeAllItems() = 0;
    // The highlighted item, -1 when none.
    virtual s32 getSelectedItem() const = 0;
    virtual s32 getItemCommandId(u32 index) const = 0;
    virtual void setItemCommandId(u32 index, s32 id) = 0;
    virtual IGUIContextMenu* getSubMenu(u32 index) const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_CONTEXT_MENU_H
