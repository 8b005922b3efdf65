// A movable, titled panel with a close button in its title bar.
#ifndef TARN_GUI_I_GUI_WINDOW_H
#define TARN_GUI_I_GUI_WINDOW_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class IGUIButton;

class IGUIWindow : public IGUIElement
{
public:
    IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_WINDOW, environment, parent, id, rectangle)
    {
    }

    virtual IGUIButton* getCloseButton() const = 0;
    // Hidden; nothing in the window shows them.
    virtual IGUIButton* getMinimizeButton() const = 0;
    virtual IGUIButton* getRestoreButton() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_WINDOW_H
