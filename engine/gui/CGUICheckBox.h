// The check box: a completed click or an Enter/Space key toggles it and tells the parent.
#ifndef TARN_GUI_C_GUI_CHECK_BOX_H
#define TARN_GUI_C_GUI_CHECK_BOX_H

#include "engine/gui/IGUICheckBox.h"

namespace tarn {
namespace gui {

class CGUICheckBox : public IGUICheckBox
{
public:
    CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                 const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    void setChecked(bool checked) override { Checked = checked; }
    bool isChecked() const override { return Checked; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    bool onMouse(const SEvent::SMouseInput& mouse);
    bool onKey(const SEvent::SKeyInput& key);
    // Toggles and tells the parent; nothing without a parent.
    void toggle();

    bool Pressed;
    bool Checked;
    u32 CheckTime;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_CHECK_BOX_H
