// A strip of image buttons placed one after the other below the full-width bars at the
// top of its parent.
#ifndef TARN_GUI_I_GUI_TOOL_BAR_H
#define TARN_GUI_I_GUI_TOOL_BAR_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace video {
class ITexture;
} // namespace video
namespace gui {

class IGUIButton;

class IGUIToolBar : public IGUIElement
{
public:
    IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_TOOL_BAR, environment, parent, id, rectangle)
    {
    }

    // A button right of the last one, sized to its image; the bar's child list holds it.
    virtual IGUIButton* addButton(s32 id = -1, const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr,
                                  video::ITexture* image = nullptr, video::ITexture* pressedImage = nullptr,
                                  bool isPushButton = false, bool useAlphaChannel = false) = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_TOOL_BAR_H
