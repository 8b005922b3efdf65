// The message box: a window with a wrapped message and up to four answer buttons; it
// answers its parent once, by mouse or by Enter, Escape, Y and N, and then removes itself.
#ifndef TARN_GUI_C_GUI_MESSAGE_BOX_H
#define TARN_GUI_C_GUI_MESSAGE_BOX_H

#include "engine/gui/CGUIWindow.h"
#include "engine/gui/EMessageBoxFlags.h"

namespace tarn {
namespace gui {

class IGUIStaticText;

class CGUIMessageBox : public CGUIWindow
{
public:
    CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
                   IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIMessageBox() override;

    bool OnEvent(const SEvent& event) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    // One answer button: where it is kept, its flag and its skin text.
    struct SAnswer
    {
        IGUIButton* CGUIMessageBox::*Button;
        E_MESSAGE_BOX_FLAG Flag;
        E_GUI_DEFAULT_TEXT Text;
    };
    static const SAnswer Answers[4];

    void refreshControls();
    void layOutButton(const SAnswer& answer, core::rect<s32>& rectangle);
    void onKeyPressed(s32 key);
    bool onKeyReleased(s32 key);
    void press(IGUIButton* button);

    IGUIButton* OkButton;
    IGUIButton* CancelButton;
    IGUIButton* YesButton;
    IGUIButton* NoButton;
    IGUIStaticText* StaticText;
    s32 Flags;
    core::stringw MessageText;
    bool Pressed;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_MESSAGE_BOX_H
