// A push button with a caption, images for its up and pressed looks and sprites.
#ifndef TARN_GUI_I_GUI_BUTTON_H
#define TARN_GUI_I_GUI_BUTTON_H

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {
class ITexture;
}
namespace gui {

class IGUIFont;
class IGUISpriteBank;

class IGUIButton : public IGUIElement
{
public:
    IGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_BUTTON, environment, parent, id, rectangle)
    {
    }

    virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
    virtual void setImage(video::ITexture* image, const core::rect<s32>& sourceRect) = 0;
    virtual void setImage(video::ITexture* image = nullptr) = 0;
    virtual void setPressedImage(video::ITexture* image, const core::rect<s32>& sourceRect) = 0;
    virtual void setPressedImage(video::ITexture* image = nullptr) = 0;
    virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
    // States 0 (up) and 1 (pressed) are drawn.
    virtual void setSprite(u32 state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
                           bool loop = false) = 0;
    virtual void setPushButton(bool isPushButton = true) = 0;
    virtual void setPressed(bool pressed = true) = 0;
    virtual bool isPressed() const = 0;
    virtual void setUseAlphaChannel(bool useAlphaChannel = true) = 0;
    virtual bool isAlphaChannelUsed() const = 0;
    virtual bool isPushButton() const = 0;
    virtual void setDrawBorder(bool border = true) = 0;
    virtual bool isBorderDrawn() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_BUTTON_H
