#include "engine/gui/CGUIInOutFader.h"

#include "engine/core/tarnTimer.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/io/IAttributes.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace gui {

CGUIInOutFader::CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                               const core::rect<s32>& rectangle)
    : IGUIInOutFader(environment, parent, id, rectangle), StartTime(0), EndTime(0), Action(EFA_NOTHING),
      FullColor(0), TransColor(0), FromColor(0), ToColor(0)
{
    setColor(video::SColor(0xFF000000), video::SColor(0x00000000));
}

void CGUIInOutFader::setColor(video::SColor fullColor, video::SColor transparentColor)
{
    FullColor = fullColor;
    TransColor = transparentColor;
    const bool fadingOut = Action == EFA_FADE_OUT;
    FromColor = fadingOut ? TransColor : FullColor;
    ToColor = fadingOut ? FullColor : TransColor;
}

void CGUIInOutFader::setColor(video::SColor color)
{
    video::SColor full = color;
    video::SColor transparent = color;
    full.setAlpha(255);
    transparent.setAlpha(0);
    setColor(full, transparent);
}

void CGUIInOutFader::start(EFadeAction action, u32 time)
{
    StartTime = getVirtualTime();
    EndTime = StartTime + time;
    Action = action;
    setColor(FullColor, TransColor);
}

void CGUIInOutFader::fadeIn(u32 time)
{
    start(EFA_FADE_IN, time);
}

void CGUIInOutFader::fadeOut(u32 time)
{
    start(EFA_FADE_OUT, time);
}

bool CGUIInOutFader::isReady() const
{
    return EndTime < getVirtualTime();
}

f32 CGUIInOutFader::remainingFraction(u32 now) const
{
    // A fade of no length is over at once.
    if (now >= EndTime || EndTime == StartTime)
        return 0.0f;
    return static_cast<f32>(EndTime - now) / static_cast<f32>(EndTime - StartTime);
}

void CGUIInOutFader::draw()
{
    if (!IsVisible || Action == EFA_NOTHING)
        return;
    const u32 now = getVirtualTime();
    if (Action == EFA_FADE_IN && EndTime < now) {
        Action = EFA_NOTHING;
        return;
    }
    if (video::IVideoDriver* driver = Environment->getVideoDriver()) {
        const video::SColor color = FromColor.getInterpolated(ToColor, remainingFraction(now));
        driver->draw2DRectangle(color, AbsoluteRect, &AbsoluteClippingRect);
    }
    IGUIElement::draw();
}

void CGUIInOutFader::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addColor("FullColor", FullColor);
    out->addColor("TransColor", TransColor);
}

void CGUIInOutFader::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    FullColor = in->getAttributeAsColor("FullColor");
    TransColor = in->getAttributeAsColor("TransColor");
}

} // namespace gui
} // namespace tarn
