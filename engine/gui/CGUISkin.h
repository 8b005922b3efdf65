// The skin of the three looks ("windowsClassic", "windowsMetallic", "cinder").
#ifndef TARN_GUI_C_GUI_SKIN_H
#define TARN_GUI_C_GUI_SKIN_H

#include "engine/core/tarnString.h"
#include "engine/gui/IGUISkin.h"

namespace tarn {
namespace video {
class IVideoDriver;
}
namespace gui {

class CGUISkin : public IGUISkin
{
public:
    // The driver is not held; without one every draw operation does nothing.
    CGUISkin(E_GUI_SKIN_TYPE type, video::IVideoDriver* driver);
    ~CGUISkin() override;

    video::SColor getColor(E_GUI_DEFAULT_COLOR color) const override;
    void setColor(E_GUI_DEFAULT_COLOR which, video::SColor newColor) override;
    s32 getSize(E_GUI_DEFAULT_SIZE size) const override;
    const wchar_t* getDefaultText(E_GUI_DEFAULT_TEXT text) const override;
    void setDefaultText(E_GUI_DEFAULT_TEXT which, const wchar_t* newText) override;
    void setSize(E_GUI_DEFAULT_SIZE which, s32 size) override;
    IGUIFont* getFont(E_GUI_DEFAULT_FONT which = EGDF_DEFAULT) const override;
    void setFont(IGUIFont* font, E_GUI_DEFAULT_FONT which = EGDF_DEFAULT) override;
    IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
    void setSpriteBank(IGUISpriteBank* bank) override;
    u32 getIcon(E_GUI_DEFAULT_ICON icon) const override;
    void setIcon(E_GUI_DEFAULT_ICON icon, u32 index) override;

    void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect,
                                  const core::rect<s32>* clip = nullptr) override;
    void draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& rect,
                                 const core::rect<s32>* clip = nullptr) override;
    void draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
                          const core::rect<s32>& rect, const core::rect<s32>* clip = nullptr) override;
    core::rect<s32> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
                                           const core::rect<s32>& rect,
                                           const core::rect<s32>* clip = nullptr) override;
    void draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect,
                        const core::rect<s32>* clip = nullptr) override;
    void draw3DToolBar(IGUIElement* element, const core::rect<s32>& rect,
                       const core::rect<s32>* clip = nullptr) override;
    void draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& rect,
                         const core::rect<s32>* clip = nullptr, E_GUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
    void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& rect,
                       const core::rect<s32>* clip = nullptr, s32 tabHeight = -1,
                       E_GUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
    void drawIcon(IGUIElement* element, E_GUI_DEFAULT_ICON icon, const core::position2d<s32> position,
                  u32 startTime = 0, u32 currentTime = 0, bool loop = false,
                  const core::rect<s32>* clip = nullptr) override;
    void draw2DRectangle(IGUIElement* element, video::SColor color, const core::rect<s32>& pos,
                         const core::rect<s32>* clip = nullptr) override;
    E_GUI_SKIN_TYPE getType() const override { return Type; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    CGUISkin(const CGUISkin&) = delete;
    CGUISkin& operator=(const CGUISkin&) = delete;

    void fill(E_GUI_DEFAULT_COLOR color, const core::rect<s32>& rect, const core::rect<s32>* clip);
    void verticalGradient(video::SColor top, video::SColor bottom, const core::rect<s32>& rect,
                          const core::rect<s32>* clip);
    void horizontalGradient(video::SColor left, video::SColor right, const core::rect<s32>& rect,
                            const core::rect<s32>* clip);
    // The raised frame of windows and menus; returns the inner rectangle.
    core::rect<s32> drawCommonFrame(const core::rect<s32>& rect, const core::rect<s32>* clip);
    // The button panes' edges: rect in outer, rect less its lower-right pixel row and
    // column in lowerRight, that less its upper-left row and column in 3DShadow; returns
    // the last rectangle.
    core::rect<s32> drawBevel(const core::rect<s32>& rect, E_GUI_DEFAULT_COLOR outer, E_GUI_DEFAULT_COLOR lowerRight,
                              const core::rect<s32>* clip);
    // Fills r with 3DFace, or the button gradient with the gradient flag.
    void fillButtonFace(const core::rect<s32>& r, const core::rect<s32>* clip);
    // Fills r with 3DFace, or a 3DFace-to-3DShadow gradient with the gradient flag.
    void fillPanelFace(const core::rect<s32>& r, const core::rect<s32>* clip);
    video::SColor cinderWindowColor(f32 d) const;

    video::SColor Colors[EGDC_COUNT];
    s32 Sizes[EGDS_COUNT];
    u32 Icons[EGDI_COUNT];
    IGUIFont* Fonts[EGDF_COUNT];
    IGUISpriteBank* SpriteBank;
    core::stringw Texts[EGDT_COUNT];
    video::IVideoDriver* Driver;
    bool UseGradient;
    E_GUI_SKIN_TYPE Type;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_SKIN_H
