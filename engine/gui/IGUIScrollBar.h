// A horizontal or vertical bar with a position from 0 to a maximum.
#ifndef TARN_GUI_I_GUI_SCROLL_BAR_H
#define TARN_GUI_I_GUI_SCROLL_BAR_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class IGUIScrollBar : public IGUIElement
{
public:
    IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_SCROLL_BAR, environment, parent, id, rectangle)
    {
    }

    virtual s32 getMax() const = 0;
    virtual void setMax(s32 max) = 0;
    virtual s32 getSmallStep() const = 0;
    virtual void setSmallStep(s32 step) = 0;
    virtual s32 getLargeStep() const = 0;
    virtual void setLargeStep(s32 step) = 0;
    virtual s32 getPos() const = 0;
    // Clamps to 0..max; reports nothing.
    virtual void setPos(s32 pos) = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_SCROLL_BAR_H
