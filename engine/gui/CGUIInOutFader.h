// The in/out fader over the virtual clock.
#ifndef TARN_GUI_C_GUI_IN_OUT_FADER_H
#define TARN_GUI_C_GUI_IN_OUT_FADER_H

#include "engine/gui/IGUIInOutFader.h"

namespace tarn {
namespace gui {

class CGUIInOutFader : public IGUIInOutFader
{
public:
    CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    void draw() override;

    video::SColor getColor() const override { return TransColor; }
    void setColor(video::SColor fullColor, video::SColor transparentColor) override;
    void setColor(video::SColor color) override;
    void fadeIn(u32 time) override;
    void fadeOut(u32 time) override;
    bool isReady() const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    enum EFadeAction
    {
        EFA_NOTHING = 0,
        EFA_FADE_IN,
        EFA_FADE_OUT
    };

    void start(EFadeAction action, u32 time);
    // 1 at the start of the fade, 0 from its end on.
    f32 remainingFraction(u32 now) const;

    u32 StartTime;
    u32 EndTime;
    EFadeAction Action;
    video::SColor FullColor;
    video::SColor TransColor;
    video::SColor FromColor;
    video::SColor ToColor;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_IN_OUT_FADER_H
