// The spin box: its value lives only as the text of its edit box.
#ifndef TARN_GUI_C_GUI_SPIN_BOX_H
#define TARN_GUI_C_GUI_SPIN_BOX_H

#include "engine/core/tarnString.h"
#include "engine/gui/IGUISpinBox.h"

namespace tarn {
namespace gui {

class IGUIButton;

class CGUISpinBox : public IGUISpinBox
{
public:
    CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    ~CGUISpinBox() override;

    bool OnEvent(const SEvent& event) override;
    void setText(const wchar_t* text) override;
    const wchar_t* getText() const override;

    IGUIEditBox* getEditBox() const override { return EditBox; }
    void setValue(f32 value) override;
    f32 getValue() const override;
    void setRange(f32 min, f32 max) override;
    f32 getMin() const override { return RangeMin; }
    f32 getMax() const override { return RangeMax; }
    void setStepSize(f32 step = 1.0f) override { StepSize = step; }
    void setDecimalPlaces(s32 places) override;
    f32 getStepSize() const override { return StepSize; }

    // Moves a value outside the range onto its nearer end.
    virtual void verifyValueRange();

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    CGUISpinBox(const CGUISpinBox&) = delete;
    CGUISpinBox& operator=(const CGUISpinBox&) = delete;

    // Formats the value into the edit box without looking at the range.
    void writeValue(f32 value);
    IGUIButton* addArrowButton(const core::rect<s32>& rectangle, E_GUI_ALIGNMENT top, E_GUI_ALIGNMENT bottom);
    // True when the event changed the value (or tried to).
    bool changesValue(const SEvent::SGUIEvent& event);

    IGUIEditBox* EditBox;
    IGUIButton* ButtonSpinUp;
    IGUIButton* ButtonSpinDown;
    f32 StepSize;
    f32 RangeMin;
    f32 RangeMax;
    core::stringw FormatString;
    s32 DecimalPlaces;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_SPIN_BOX_H
