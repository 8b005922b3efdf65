// The scroll bar: a slider in a tray between two arrow buttons.
#ifndef TARN_GUI_C_GUI_SCROLL_BAR_H
#define TARN_GUI_C_GUI_SCROLL_BAR_H

#include "engine/gui/IGUIScrollBar.h"

namespace tarn {
namespace gui {

class CGUIButton;

class CGUIScrollBar : public IGUIScrollBar
{
public:
    CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                  const core::rect<s32>& rectangle, bool noClip = false);
    ~CGUIScrollBar() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void updateAbsolutePosition() override;

    s32 getMax() const override { return Max; }
    void setMax(s32 max) override;
    s32 getSmallStep() const override { return SmallStep; }
    void setSmallStep(s32 step) override { SmallStep = step > 0 ? step : 10; }
    s32 getLargeStep() const override { return LargeStep; }
    void setLargeStep(s32 step) override { LargeStep = step > 0 ? step : 50; }
    s32 getPos() const override { return Pos; }
    void setPos(s32 pos) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    CGUIScrollBar(const CGUIScrollBar&) = delete;
    CGUIScrollBar& operator=(const CGUIScrollBar&) = delete;

    s32 side() const;
    s32 length() const;
    // The position under the mouse, not clamped.
    s32 getPosFromMousePos(s32 x, s32 y) const;
    void refreshControls();
    void updateSlider();
    void report();
    void repeatTrayStep();
    bool onMouse(const SEvent::SMouseInput& mouse);
    bool onKey(const SEvent::SKeyInput& key);

    CGUIButton* UpButton;
    CGUIButton* DownButton;
    core::rect<s32> SliderRect;
    bool Dragging;
    bool Horizontal;
    bool DraggedBySlider;
    bool TrayClick;
    s32 Pos;
    s32 DrawPos;
    s32 DrawHeight;
    s32 Max;
    s32 SmallStep;
    s32 LargeStep;
    s32 DesiredPos;
    u32 LastChange;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_SCROLL_BAR_H
