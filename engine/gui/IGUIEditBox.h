// A text field with a cursor, a selection, the clipboard, a password mode, a length limit,
// word wrapping and multi-line editing.
#ifndef TARN_GUI_I_GUI_EDIT_BOX_H
#define TARN_GUI_I_GUI_EDIT_BOX_H

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace gui {

class IGUIFont;

class IGUIEditBox : public IGUIElement
{
public:
    IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_EDIT_BOX, environment, parent, id, rectangle)
    {
    }

    // Null returns to the skin's default font.
    virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
    virtual void setOverrideColor(video::SColor color) = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    virtual void setDrawBorder(bool border) = 0;
    virtual void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) = 0;
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    virtual void setMultiLine(bool enable) = 0;
    virtual bool isMultiLineEnabled() const = 0;
    virtual void setAutoScroll(bool enable) = 0;
    virtual bool isAutoScrollEnabled() const = 0;
    // Enabling switches multi-line and word wrap off.
    virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
    virtual bool isPasswordBox() const = 0;
    // The size of the laid-out lines together.
    virtual core::dimension2d<s32> getTextDimension() = 0;
    // 0 means no limit; a longer text is cut.
    virtual void setMax(u32 max) = 0;
    virtual u32 getMax() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_EDIT_BOX_H
