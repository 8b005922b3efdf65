// The window: the skin's frame and title bar, the caption, a close button, dragging with
// the left button and coming to the front when it or an element inside it is clicked.
#ifndef TARN_GUI_C_GUI_WINDOW_H
#define TARN_GUI_C_GUI_WINDOW_H

#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIWindow.h"

namespace tarn {
namespace gui {

class CGUIWindow : public IGUIWindow
{
public:
    CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIWindow() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    IGUIButton* getCloseButton() const override { return CloseButton; }
    IGUIButton* getMinimizeButton() const override { return MinButton; }
    IGUIButton* getRestoreButton() const override { return RestoreButton; }

    // The skin's window button width, 15 without a skin.
    static s32 windowButtonWidth(IGUIEnvironment* environment);
    // A square title-bar button at (x, 3), held with a reference of the caller's; the skin's
    // icon when the skin has a sprite bank.
    static IGUIButton* addTitleBarButton(IGUIEnvironment* environment, IGUIElement* parent, s32 x, s32 size,
                                         E_GUI_DEFAULT_TEXT toolTip, const wchar_t* fallbackToolTip,
                                         E_GUI_DEFAULT_ICON icon);
    // Draws the skin's window frame and the element's text in its title bar, the title
    // rectangle moved in by the insets; returns that rectangle.
    static core::rect<s32> drawTitledFrame(IGUIElement* element, const core::position2d<s32>& titleInset,
                                           s32 titleRightInset);
    // Moves element by the pointer's offset from dragStart unless the pointer lies on or
    // outside its parent's border; dragStart then follows the pointer.
    static void dragStep(IGUIElement* element, core::position2d<s32>& dragStart, const core::position2d<s32>& pointer);

protected:
    // The window's own handling, which the message box falls back to.
    bool onWindowEvent(const SEvent& event);

private:
    bool onMouse(const SEvent::SMouseInput& mouse);

    core::position2d<s32> DragStart;
    bool Dragging;
    IGUIButton* CloseButton;
    IGUIButton* MinButton;
    IGUIButton* RestoreButton;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_WINDOW_H
