// Shows a texture at its own size or scaled into the element.
#ifndef TARN_GUI_I_GUI_IMAGE_H
#define TARN_GUI_I_GUI_IMAGE_H

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {
class ITexture;
}
namespace gui {

class IGUIImage : public IGUIElement
{
public:
    IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_IMAGE, environment, parent, id, rectangle)
    {
    }

    virtual void setImage(video::ITexture* image) = 0;
    virtual void setColor(video::SColor color) = 0;
    virtual void setScaleImage(bool scale) = 0;
    virtual void setUseAlphaChannel(bool use) = 0;
    virtual bool isImageScaled() const = 0;
    virtual bool isAlphaChannelUsed() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_IMAGE_H
