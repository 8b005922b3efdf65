// The menu bar: a context menu laid out along the top of its parent, whose items are menu
// titles dropping their sub menus down below the bar.
#ifndef TARN_GUI_C_GUI_MENU_H
#define TARN_GUI_C_GUI_MENU_H

#include "engine/gui/CGUIContextMenu.h"

namespace tarn {
namespace gui {

class CGUIMenu : public CGUIContextMenu
{
public:
    CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;
    void recalculateSize() override;
    core::rect<s32> getHRect(u32 index, const core::rect<s32>& absolute) const override;
    core::rect<s32> getRect(u32 index, const core::rect<s32>& absolute) const override;

private:
    bool onLeftPressed(const core::position2d<s32>& point);
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_MENU_H
