// The edit box; the spin box's text field.
#ifndef TARN_GUI_C_GUI_EDIT_BOX_H
#define TARN_GUI_C_GUI_EDIT_BOX_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/gui/IGUIEditBox.h"

namespace tarn {
class IOSOperator;
namespace gui {

class IGUISkin;

class CGUIEditBox : public IGUIEditBox
{
public:
    CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    ~CGUIEditBox() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void updateAbsolutePosition() override;
    // The text is not cut to the maximum.
    void setText(const wchar_t* text) override;

    void setOverrideFont(IGUIFont* font = nullptr) override;
    void setOverrideColor(video::SColor color) override;
    void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
    void setDrawBorder(bool border) override { Border = border; }
    void setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return WordWrap; }
    void setMultiLine(bool enable) override { MultiLine = enable; }
    bool isMultiLineEnabled() const override { return MultiLine; }
    void setAutoScroll(bool enable) override { AutoScroll = enable; }
    bool isAutoScrollEnabled() const override { return AutoScroll; }
    void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
    bool isPasswordBox() const override { return PasswordBox; }
    core::dimension2d<s32> getTextDimension() override;
    void setMax(u32 max) override;
    u32 getMax() const override { return Max; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    s32 getCursorPosition() const { return CursorPos; }
    s32 getMarkBegin() const { return MarkBegin; }
    s32 getMarkEnd() const { return MarkEnd; }
    // The lines of the last line break, with the text position each one starts at.
    const core::array<core::stringw>& getBrokenText() const { return BrokenText; }
    const core::array<s32>& getBrokenTextPositions() const { return BrokenTextPositions; }

private:
    IGUISkin* skin() const;
    // The override font, else the skin's default font.
    IGUIFont* activeFont() const;
    bool breaksLines() const { return WordWrap || MultiLine; }
    void shrinkFrame(IGUISkin* skin);

    // Lines and their layout.
    void breakText();
    s32 getLineFromPos(s32 pos) const;
    s32 lineStart(s32 line) const;
    const core::stringw& lineText(s32 line) const;
    void setTextRect(s32 line);
    s32 getCursorPos(s32 x, s32 y);
    void calculateScrollPos();

    // Editing.
    s32 selectionStart() const;
    s32 selectionEnd() const;
    void unmark();
    void extendSelectionTo(s32 pos);
    void replaceRange(s32 begin, s32 end, const core::stringw& with);
    void inputChar(wchar_t c);
    void copySelection() const;
    bool cutSelection();
    bool paste();
    void moveAcrossLines(bool up, bool shift);

    // Input.
    bool processMouse(const SEvent::SMouseInput& mouse);
    void limitPositions();
    bool processKey(const SEvent::SKeyInput& key);
    bool processControlKey(const SEvent::SKeyInput& key, bool& textChanged);
    bool processPlainKey(const SEvent::SKeyInput& key, bool& textChanged);

    // Drawing.
    void drawLines(IGUISkin* skin, IGUIFont* font, const core::rect<s32>& clip, bool focus);
    void drawSelection(IGUISkin* skin, IGUIFont* font, const core::stringw& line, s32 lineIndex, s32 startPos,
                       const core::rect<s32>& clip, video::SColor color);
    void drawCursor(IGUISkin* skin, IGUIFont* font, const core::rect<s32>& clip);
    const core::stringw& passwordLine();

    bool MouseMarking;
    bool Border;
    bool OverrideColorEnabled;
    s32 MarkBegin;
    s32 MarkEnd;
    video::SColor OverrideColor;
    IGUIFont* OverrideFont;
    IGUIFont* LastBreakFont;
    IOSOperator* Operator;
    u32 BlinkStartTime;
    s32 CursorPos;
    s32 HScrollPos;
    s32 VScrollPos;
    u32 Max;
    bool WordWrap;
    bool MultiLine;
    bool AutoScroll;
    bool PasswordBox;
    wchar_t PasswordChar;
    E_GUI_ALIGNMENT HAlign;
    E_GUI_ALIGNMENT VAlign;
    core::array<core::stringw> BrokenText;
    core::array<s32> BrokenTextPositions;
    core::rect<s32> CurrentTextRect;
    core::rect<s32> FrameRect;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_EDIT_BOX_H
