// The colour-select dialog: the hue ring, seven rows of an edit box fed by a slider, and
// OK, Cancel and close buttons that answer the parent and remove the dialog. The ring is
// built once into the video driver's texture cache as "#colorring".
#ifndef TARN_GUI_C_GUI_COLOR_SELECT_DIALOG_H
#define TARN_GUI_C_GUI_COLOR_SELECT_DIALOG_H

#include "engine/core/tarnArray.h"
#include "engine/gui/IGUIColorSelectDialog.h"
#include "engine/gui/dialogParts.h"

namespace tarn {
namespace video {
class ITexture;
} // namespace video
namespace gui {

class IGUIEditBox;
class IGUIImage;
class IGUIScrollBar;

class CGUIColorSelectDialog : public IGUIColorSelectDialog
{
public:
    // The parent must exist: the dialog is centred in it.
    CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
    ~CGUIColorSelectDialog() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    struct SBatteryItem
    {
        IGUIEditBox* Edit;
        IGUIScrollBar* Scrollbar;
        s32 RangeStart;
    };

private:
    void buildColorRing(const core::dimension2d<s32>& size);
    bool onGUIEvent(const SEvent::SGUIEvent& event);

    SDialogDrag Drag;
    SDialogButtons Buttons;
    core::array<SBatteryItem> Battery;
    IGUIImage* RingImage;
    video::ITexture* RingTexture;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_COLOR_SELECT_DIALOG_H
