// Covers its parent, keeps the focus among its own children and flashes their rims when
// the user clicks beside them. Modal windows and dialogs are its children.
#ifndef TARN_GUI_C_GUI_MODAL_SCREEN_H
#define TARN_GUI_C_GUI_MODAL_SCREEN_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

class CGUIModalScreen : public IGUIElement
{
public:
    CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void updateAbsolutePosition() override;
    // The new child gets the focus.
    void addChild(IGUIElement* child) override;
    // Without children the screen removes itself.
    void removeChild(IGUIElement* child) override;

    // A GUI file holds the children in the screen's place.
    void serializeAttributes(io::IAttributes*, io::SAttributeExchangeOptions* = nullptr) const override {}
    void deserializeAttributes(io::IAttributes*, io::SAttributeExchangeOptions* = nullptr) override {}

private:
    bool isScreenOrBelow(const IGUIElement* element) const;
    bool parentAnswer(const SEvent& event);
    void flashChildRims();

    u32 MouseDownTime;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_MODAL_SCREEN_H
