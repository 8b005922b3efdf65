// The context menu: a pop-up list of items with sub menus opening to the right. One that
// may take the focus closes itself when the focus moves elsewhere. The menu bar reuses
// its item list, highlighting and clicking.
#ifndef TARN_GUI_C_GUI_CONTEXT_MENU_H
#define TARN_GUI_C_GUI_CONTEXT_MENU_H

#include "engine/core/tarnArray.h"
#include "engine/gui/IGUIContextMenu.h"

namespace tarn {
namespace gui {

class IGUIFont;

class CGUIContextMenu : public IGUIContextMenu
{
public:
    CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                    bool getFocus = true, bool allowFocus = true);
    ~CGUIContextMenu() override;

    u32 getItemCount() const override { return Items.size(); }
    u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
                bool checked = false) override;
    void addSeparator() override;
    const wchar_t* getItemText(u32 index) const override;
    void setItemText(u32 index, const wchar_t* text) override;
    bool isItemEnabled(u32 index) const override;
    void setItemEnabled(u32 index, bool enabled) override;
    void setItemChecked(u32 index, bool checked) override;
    bool isItemChecked(u32 index) const override;
    void removeItem(u32 index) override;
    void removeAllItems() override;
    s32 getSelectedItem() const override { return HighLighted; }
    s32 getItemCommandId(u32 index) const override;
    void setItemCommandId(u32 index, s32 id) override;
    IGUIContextMenu* getSubMenu(u32 index) const override;

    // The caller creates menu with this menu as its parent; null leaves the item without one.
    virtual void setSubMenu(u32 index, CGUIContextMenu* menu);
    virtual void recalculateSize();
    // Highlights the item under the point, looking into an open sub menu first; false
    // when no item of this menu or its open sub menu is hit.
    virtual bool highlight(const core::position2d<s32>& point, bool canOpenSubMenu);
    // 0 outside the menu, 1 when an item was chosen, 2 for a click to ignore.
    virtual s32 sendClick(const core::position2d<s32>& point);
    // The item's row; getRect leaves room for the checked icon.
    virtual core::rect<s32> getHRect(u32 index, const core::rect<s32>& absolute) const;
    virtual core::rect<s32> getRect(u32 index, const core::rect<s32>& absolute) const;

    // Receives the item events of this menu and its sub menus while it has no parent.
    void setEventParent(IGUIElement* parent);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void setVisible(bool visible) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    struct SItem
    {
        core::stringw Text;
        bool IsSeparator;
        bool Enabled;
        bool Checked;
        core::dimension2d<s32> Dim;
        s32 PosY;
        CGUIContextMenu* SubMenu;
        s32 CommandId;
    };

    // The index of the first item whose sub menu is open, -1 when none.
    s32 openSubMenu() const;
    void closeAllSubMenus();
    // Takes the skin's menu font, measuring again when it changed; null without one.
    IGUIFont* refreshFont();

    s32 HighLighted;
    core::array<SItem> Items;
    core::position2d<s32> Pos;
    u32 ChangeTime;
    IGUIElement* EventParent;
    bool AllowFocus;
    IGUIFont* LastFont;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_CONTEXT_MENU_H
