// The tool bar: a full-width strip of buttons stacked below the bars already at the top
// of its parent.
#ifndef TARN_GUI_C_GUI_TOOL_BAR_H
#define TARN_GUI_C_GUI_TOOL_BAR_H

#include "engine/gui/IGUIToolBar.h"

namespace tarn {
namespace gui {

class CGUIToolBar : public IGUIToolBar
{
public:
    CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    IGUIButton* addButton(s32 id = -1, const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr,
                          video::ITexture* image = nullptr, video::ITexture* pressedImage = nullptr,
                          bool isPushButton = false, bool useAlphaChannel = false) override;

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;

private:
    s32 ButtonX;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_TOOL_BAR_H
