// The combo box: a field, a drop-down button and, while open, a pop-up list box.
#ifndef TARN_GUI_C_GUI_COMBO_BOX_H
#define TARN_GUI_C_GUI_COMBO_BOX_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/gui/IGUIComboBox.h"

namespace tarn {
namespace gui {

class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

class CGUIComboBox : public IGUIComboBox
{
public:
    CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    const wchar_t* getText() const override;

    u32 getItemCount() const override { return Items.size(); }
    const wchar_t* getItem(u32 index) const override;
    u32 addItem(const wchar_t* text) override;
    void removeItem(u32 index) override;
    void clear() override;
    s32 getSelected() const override { return Selected; }
    void setSelected(s32 index) override;
    void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    // The open pop-up list, null while closed.
    IGUIListBox* getListBox() const { return ListBox; }

private:
    void openCloseMenu();
    void sendSelectionChanged();
    // Keeps the selection on an item after a step, telling the parent when it moved.
    void limitSelection(s32 old);
    bool onKey(const SEvent::SKeyInput& key);
    bool onMouse(const SEvent& event);
    bool onGUIEvent(const SEvent::SGUIEvent& event);
    bool isInsideList(const IGUIElement* element) const;

    IGUIButton* ListButton;
    IGUIStaticText* SelectedText;
    IGUIListBox* ListBox;
    core::array<core::stringw> Items;
    s32 Selected;
    bool HasFocus;
    IGUIElement* LastFocus;
    E_GUI_ALIGNMENT HAlign;
    E_GUI_ALIGNMENT VAlign;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_COMBO_BOX_H
