// The button: an ordinary button reports a click on release, a push button toggles.
#ifndef TARN_GUI_C_GUI_BUTTON_H
#define TARN_GUI_C_GUI_BUTTON_H

#include "engine/gui/IGUIButton.h"

namespace tarn {
namespace gui {

class CGUIButton : public IGUIButton
{
public:
    CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
               bool noClip = false);
    ~CGUIButton() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    void setOverrideFont(IGUIFont* font = nullptr) override;
    void setImage(video::ITexture* image, const core::rect<s32>& sourceRect) override;
    void setImage(video::ITexture* image = nullptr) override;
    void setPressedImage(video::ITexture* image, const core::rect<s32>& sourceRect) override;
    void setPressedImage(video::ITexture* image = nullptr) override;
    void setSpriteBank(IGUISpriteBank* bank) override;
    void setSprite(u32 state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
                   bool loop = false) override;
    void setPushButton(bool isPushButton = true) override { IsPushButton = isPushButton; }
    void setPressed(bool pressed = true) override;
    bool isPressed() const override { return Pressed; }
    void setUseAlphaChannel(bool useAlphaChannel = true) override { UseAlphaChannel = useAlphaChannel; }
    bool isAlphaChannelUsed() const override { return UseAlphaChannel; }
    bool isPushButton() const override { return IsPushButton; }
    void setDrawBorder(bool border = true) override { Border = border; }
    bool isBorderDrawn() const override { return Border; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    struct SButtonSprite
    {
        s32 Index;
        video::SColor Color;
        bool Loop;
    };
    static const u32 SpriteStates = 6;

    CGUIButton(const CGUIButton&) = delete;
    CGUIButton& operator=(const CGUIButton&) = delete;

    void sendClick();
    // An ordinary button unpresses, a push button toggles.
    void release(bool wasPressed);
    void drawLook(bool pressed, const core::position2d<s32>& spritePos);
    void drawImage(video::ITexture* image, const core::rect<s32>& source, core::position2d<s32> offset);

    bool Pressed;
    bool IsPushButton;
    bool UseAlphaChannel;
    bool Border;
    u32 ClickTime;
    IGUISpriteBank* SpriteBank;
    IGUIFont* OverrideFont;
    SButtonSprite ButtonSprites[SpriteStates];
    video::ITexture* Image;
    video::ITexture* PressedImage;
    core::rect<s32> ImageRect;
    core::rect<s32> PressedImageRect;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_BUTTON_H
