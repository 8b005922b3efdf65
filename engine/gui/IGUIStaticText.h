// A text, optionally on a background and in a sunken border, aligned in its rectangle and
// optionally broken into lines.
#ifndef TARN_GUI_I_GUI_STATIC_TEXT_H
#define TARN_GUI_I_GUI_STATIC_TEXT_H

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace gui {

class IGUIFont;

class IGUIStaticText : public IGUIElement
{
public:
    IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle)
    {
    }

    virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
    virtual IGUIFont* getOverrideFont() const = 0;
    virtual void setOverrideColor(video::SColor color) = 0;
    virtual video::SColor getOverrideColor() const = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    virtual bool isOverrideColorEnabled() const = 0;
    virtual void setBackgroundColor(video::SColor color) = 0;
    virtual void setDrawBackground(bool draw) = 0;
    virtual void setDrawBorder(bool draw) = 0;
    virtual void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) = 0;
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    virtual s32 getTextHeight() const = 0;
    virtual s32 getTextWidth() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_STATIC_TEXT_H
