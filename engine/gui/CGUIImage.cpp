#include "engine/gui/CGUIImage.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/heldReference.h"
#include "engine/io/IAttributes.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace gui {

CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIImage(environment, parent, id, rectangle), Color(0xFFFFFFFF), Texture(nullptr), UseAlphaChannel(false),
      ScaleImage(false)
{
}

CGUIImage::~CGUIImage()
{
    hold<video::ITexture>(Texture, nullptr);
}

void CGUIImage::setImage(video::ITexture* image)
{
    hold(Texture, image);
}

void CGUIImage::draw()
{
    if (!IsVisible)
        return;
    video::IVideoDriver* driver = Environment->getVideoDriver();
    IGUISkin* skin = Environment->getSkin();
    if (Texture && driver) {
        const core::rect<s32> source(core::position2d<s32>(0, 0), Texture->getOriginalSize());
        if (ScaleImage) {
            const video::SColor colors[4] = {Color, Color, Color, Color};
            driver->draw2DImage(Texture, AbsoluteRect, source, &AbsoluteClippingRect, colors, UseAlphaChannel);
        } else {
            driver->draw2DImage(Texture, AbsoluteRect.UpperLeftCorner, source, &AbsoluteClippingRect, Color,
                                UseAlphaChannel);
        }
    } else if (!Texture && skin) {
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &AbsoluteClippingRect);
    }
    IGUIElement::draw();
}

void CGUIImage::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addTexture("Texture", Texture);
    out->addBool("UseAlphaChannel", UseAlphaChannel);
    out->addColor("Color", Color);
    out->addBool("ScaleImage", ScaleImage);
}

void CGUIImage::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    setImage(in->getAttributeAsTexture("Texture"));
    setUseAlphaChannel(in->getAttributeAsBool("UseAlphaChannel"));
    setColor(in->getAttributeAsColor("Color"));
    setScaleImage(in->getAttributeAsBool("ScaleImage"));
}

} // namespace gui
} // namespace tarn
