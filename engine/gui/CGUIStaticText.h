// The static text element; also the environment's tool tip.
#ifndef TARN_GUI_C_GUI_STATIC_TEXT_H
#define TARN_GUI_C_GUI_STATIC_TEXT_H

#include "engine/core/tarnArray.h"
#include "engine/gui/IGUIStaticText.h"

namespace tarn {
namespace gui {

class IGUISkin;

class CGUIStaticText : public IGUIStaticText
{
public:
    CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                   const core::rect<s32>& rectangle, bool background = false);
    ~CGUIStaticText() override;

    void draw() override;
    void setText(const wchar_t* text) override;
    void updateAbsolutePosition() override;

    void setOverrideFont(IGUIFont* font = nullptr) override;
    IGUIFont* getOverrideFont() const override { return OverrideFont; }
    void setOverrideColor(video::SColor color) override;
    video::SColor getOverrideColor() const override { return OverrideColor; }
    void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
    bool isOverrideColorEnabled() const override { return OverrideColorEnabled; }
    void setBackgroundColor(video::SColor color) override;
    void setDrawBackground(bool draw) override { Background = draw; }
    void setDrawBorder(bool draw) override { Border = draw; }
    void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return WordWrap; }
    s32 getTextHeight() const override;
    s32 getTextWidth() const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    // The lines of the last line break.
    const core::array<core::stringw>& getBrokenText() const { return BrokenText; }

private:
    IGUISkin* skin() const;
    // The override font, else the skin's default font.
    IGUIFont* activeFont() const;
    // Height of "A" plus the kerning height.
    static s32 lineHeight(IGUIFont* font);
    void breakText();
    void drawText(IGUIFont* font, const core::rect<s32>& frame, video::SColor color);

    bool Border;
    E_GUI_ALIGNMENT HAlign;
    E_GUI_ALIGNMENT VAlign;
    bool OverrideColorEnabled;
    bool WordWrap;
    bool Background;
    video::SColor OverrideColor;
    video::SColor BGColor;
    IGUIFont* OverrideFont;
    IGUIFont* LastBreakFont;
    core::array<core::stringw> BrokenText;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_STATIC_TEXT_H
