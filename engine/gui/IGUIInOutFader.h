// Covers its rectangle with a colour that fades in or out over a time.
#ifndef TARN_GUI_I_GUI_IN_OUT_FADER_H
#define TARN_GUI_I_GUI_IN_OUT_FADER_H

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace gui {

class IGUIInOutFader : public IGUIElement
{
public:
    IGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_IN_OUT_FADER, environment, parent, id, rectangle)
    {
    }

    // The transparent colour.
    virtual video::SColor getColor() const = 0;
    virtual void setColor(video::SColor fullColor, video::SColor transparentColor) = 0;
    // The colour opaque and fully transparent.
    virtual void setColor(video::SColor color) = 0;
    // From the full colour to the transparent one over time milliseconds of virtual time.
    virtual void fadeIn(u32 time) = 0;
    // From the transparent colour to the full one; the full colour stays afterwards.
    virtual void fadeOut(u32 time) = 0;
    virtual bool isReady() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_IN_OUT_FADER_H
