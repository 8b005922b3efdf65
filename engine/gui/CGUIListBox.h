// The list box: the debug console and the combo box's drop-down list.
#ifndef TARN_GUI_C_GUI_LIST_BOX_H
#define TARN_GUI_C_GUI_LIST_BOX_H

#include "engine/core/tarnString.h"
#include "engine/gui/IGUIListBox.h"

#include <deque>

namespace tarn {
namespace gui {

class IGUIFont;
class IGUIScrollBar;

class CGUIListBox : public IGUIListBox
{
public:
    CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                bool clip = true, bool drawBack = false, bool moveOverSelect = false);
    ~CGUIListBox() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void updateAbsolutePosition() override;

    u32 getItemCount() const override { return static_cast<u32>(Items.size()); }
    const wchar_t* getListItem(u32 index) const override;
    u32 addItem(const wchar_t* text, s32 icon) override;
    u32 addItem(const wchar_t* text) override { return addItem(text, -1); }
    void removeItem(u32 index) override;
    s32 getIcon(u32 index) const override;
    void setSpriteBank(IGUISpriteBank* bank) override;
    void clearList() override;
    s32 getSelected() const override { return Selected; }
    void setSelected(s32 index) override;
    void setAutoScrollEnabled(bool scroll) override { AutoScroll = scroll; }
    bool isAutoScrollEnabled() const override { return AutoScroll; }
    void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, video::SColor color) override;
    void setItemOverrideColor(u32 index, video::SColor color) override;
    void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) override;
    void clearItemOverrideColor(u32 index) override;
    bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
    video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
    video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const override;
    void setItem(u32 index, const wchar_t* text, s32 icon) override;
    u32 insertItem(u32 index, const wchar_t* text, s32 icon) override;
    void swapItems(u32 index1, u32 index2) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    struct ListItem
    {
        struct SOverrideColor
        {
            bool Use = false;
            video::SColor Color = video::SColor(0);
        };
        core::stringw text;
        s32 icon = -1;
        SOverrideColor OverrideColors[EGUI_LBC_COUNT];
    };

    CGUIListBox(const CGUIListBox&) = delete;
    CGUIListBox& operator=(const CGUIListBox&) = delete;

    bool validItem(u32 index, s32 colorType = 0) const
    {
        return index < Items.size() && colorType >= 0 && colorType < EGUI_LBC_COUNT;
    }
    void recalculateItemHeight();
    void recalculateIconWidth(s32 icon);
    void recalculateScrollPosition();
    void selectNew(s32 ypos, bool onlyHover = false);
    void sendEvent(E_GUI_EVENT_TYPE kind);
    bool handleEvent(const SEvent& event);
    bool onKeyPressed(const SEvent::SKeyInput& key);
    bool searchFrom(u32 first, u32 last, bool selectBeforeTelling);
    bool beginsWithKeyBuffer(u32 index) const;
    video::SColor itemColor(const ListItem& item, EGUI_LISTBOX_COLOR kind) const;
    void drawItem(const ListItem& item, bool highlighted, bool selected, const core::rect<s32>& frame,
                  const core::rect<s32>& clip);

    // The debug console appends lines and drops the first: each in constant time here.
    std::deque<ListItem> Items;
    s32 Selected;
    s32 ItemHeight;
    s32 TotalItemHeight;
    s32 ItemsIconWidth;
    IGUIFont* Font;
    IGUISpriteBank* IconBank;
    IGUIScrollBar* ScrollBar;
    bool Selecting;
    bool DrawBack;
    bool MoveOverSelect;
    u32 selectTime;
    bool AutoScroll;
    core::stringw KeyBuffer;
    u32 LastKeyTime;
    bool HighlightWhenNotFocused;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_LIST_BOX_H
