// A movable panel with a hue ring and sliders for A, R, G, B, H, S and L.
#ifndef TARN_GUI_I_GUI_COLOR_SELECT_DIALOG_H
#define TARN_GUI_I_GUI_COLOR_SELECT_DIALOG_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class IGUIColorSelectDialog : public IGUIElement
{
public:
    IGUIColorSelectDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                          const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_COLOR_SELECT_DIALOG, environment, parent, id, rectangle)
    {
    }
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_COLOR_SELECT_DIALOG_H
