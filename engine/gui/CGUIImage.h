// The image element; without a texture it shows a dark rectangle.
#ifndef TARN_GUI_C_GUI_IMAGE_H
#define TARN_GUI_C_GUI_IMAGE_H

#include "engine/gui/IGUIImage.h"

namespace tarn {
namespace gui {

class CGUIImage : public IGUIImage
{
public:
    CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIImage() override;

    void draw() override;

    void setImage(video::ITexture* image) override;
    void setColor(video::SColor color) override { Color = color; }
    void setScaleImage(bool scale) override { ScaleImage = scale; }
    void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
    bool isImageScaled() const override { return ScaleImage; }
    bool isAlphaChannelUsed() const override { return UseAlphaChannel; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    CGUIImage(const CGUIImage&) = delete;
    CGUIImage& operator=(const CGUIImage&) = delete;

    video::SColor Color;
    video::ITexture* Texture;
    bool UseAlphaChannel;
    bool ScaleImage;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_IMAGE_H
