#include "engine/gui/CGUIEditBox.h"

#include "engine/core/IOSOperator.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnTimer.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/breakTextIntoLines.h"
#include "engine/gui/heldReference.h"
#include "engine/io/IAttributes.h"

#include <cstring>

namespace tarn {
namespace gui {

namespace {

const u32 BlinkPeriodMs = 700;
const s32 KeyF1 = 112;
const s32 KeyF24 = 135;

const core::stringw& emptyLine()
{
    static const core::stringw empty;
    return empty;
}

s32 textWidth(IGUIFont* font, const core::stringw& text)
{
    return font->getDimension(text.c_str()).Width;
}

bool overlaps(const core::rect<s32>& a, const core::rect<s32>& b)
{
    return a.UpperLeftCorner.X < b.LowerRightCorner.X && b.UpperLeftCorner.X < a.LowerRightCorner.X
        && a.UpperLeftCorner.Y < b.LowerRightCorner.Y && b.UpperLeftCorner.Y < a.LowerRightCorner.Y;
}

// Clipboard text is one byte per character (Latin-1); each byte is its character code.
core::stringw widenLatin1(const c8* text)
{
    core::stringw wide;
    wide.reallocate(static_cast<u32>(std::strlen(text)) + 1);
    for (; *text; ++text)
        wide.append(static_cast<wchar_t>(static_cast<u8>(*text)));
    return wide;
}

} // namespace

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUIEditBox(environment, parent, id, rectangle), MouseMarking(false), Border(border),
      OverrideColorEnabled(false), MarkBegin(0), MarkEnd(0), OverrideColor(0x65FFFFFF), OverrideFont(nullptr),
      LastBreakFont(nullptr), Operator(nullptr), BlinkStartTime(0), CursorPos(0), HScrollPos(0), VScrollPos(0),
      Max(0), WordWrap(false), MultiLine(false), AutoScroll(true), PasswordBox(false), PasswordChar(L'*'),
      HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_CENTER), CurrentTextRect(0, 0, 1, 1), FrameRect(rectangle)
{
    Text = text ? text : L"";
    if (Environment)
        hold(Operator, Environment->getOSOperator());
    setTabStop(true);
    setTabOrder(-1);
    if (Border && skin())
        shrinkFrame(skin());
    breakText();
    calculateScrollPos();
}

CGUIEditBox::~CGUIEditBox()
{
    hold<IGUIFont>(OverrideFont, nullptr);
    hold<IOSOperator>(Operator, nullptr);
}

IGUISkin* CGUIEditBox::skin() const
{
    return Environment ? Environment->getSkin() : nullptr;
}

IGUIFont* CGUIEditBox::activeFont() const
{
    if (OverrideFont)
        return OverrideFont;
    return skin() ? skin()->getFont(EGDF_DEFAULT) : nullptr;
}

void CGUIEditBox::shrinkFrame(IGUISkin* currentSkin)
{
    const s32 dx = currentSkin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
    const s32 dy = currentSkin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
    FrameRect.UpperLeftCorner += core::position2d<s32>(dx, dy);
    FrameRect.LowerRightCorner -= core::position2d<s32>(dx, dy);
}

// ---- settings ---------------------------------------------------------------------------------

void CGUIEditBox::setOverrideFont(IGUIFont* font)
{
    hold(OverrideFont, font);
    breakText();
}

void CGUIEditBox::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    OverrideColorEnabled = true;
}

void CGUIEditBox::setTextAlignment(E_GUI_ALIGNMENT horizontal, E_GUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
}

void CGUIEditBox::setWordWrap(bool enable)
{
    WordWrap = enable;
    breakText();
}

void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar)
{
    PasswordBox = passwordBox;
    if (!PasswordBox)
        return;
    PasswordChar = passwordChar;
    MultiLine = false;
    WordWrap = false;
    BrokenText.clear();
}

void CGUIEditBox::setMax(u32 max)
{
    Max = max;
    if (Max != 0 && Text.size() > Max)
        Text = Text.subString(0, static_cast<s32>(Max));
}

void CGUIEditBox::setText(const wchar_t* text)
{
    Text = text ? text : L"";
    CursorPos = 0;
    HScrollPos = 0;
    MarkBegin = 0;
    MarkEnd = 0;
    breakText();
}

void CGUIEditBox::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    breakText();
}

core::dimension2d<s32> CGUIEditBox::getTextDimension()
{
    setTextRect(0);
    core::rect<s32> all = CurrentTextRect;
    for (u32 i = 1; i < BrokenText.size(); ++i) {
        setTextRect(static_cast<s32>(i));
        all.UpperLeftCorner.X = core::min_(all.UpperLeftCorner.X, CurrentTextRect.UpperLeftCorner.X);
        all.UpperLeftCorner.Y = core::min_(all.UpperLeftCorner.Y, CurrentTextRect.UpperLeftCorner.Y);
        all.LowerRightCorner.X = core::max_(all.LowerRightCorner.X, CurrentTextRect.LowerRightCorner.X);
        all.LowerRightCorner.Y = core::max_(all.LowerRightCorner.Y, CurrentTextRect.LowerRightCorner.Y);
    }
    return core::dimension2d<s32>(all.getWidth(), all.getHeight());
}

// ---- lines ------------------------------------------------------------------------------------

void CGUIEditBox::breakText()
{
    IGUIFont* font = activeFont();
    if (!breaksLines() || !skin() || !font)
        return;
    LastBreakFont = font;
    const SLineBreaking rule{RelativeRect.getWidth() - 6, WordWrap, MultiLine};
    breakTextIntoLines(Text, font, rule, BrokenText, &BrokenTextPositions);
    // New lines are laid out anew: a scroll position worked out for the old ones (a box made
    // with one line as high as itself) would cut them.
    calculateScrollPos();
}

s32 CGUIEditBox::getLineFromPos(s32 pos) const
{
    if (!breaksLines())
        return 0;
    const s32 count = static_cast<s32>(BrokenTextPositions.size());
    for (s32 i = 0; i < count; ++i) {
        if (BrokenTextPositions[static_cast<u32>(i)] > pos)
            return core::max_(i - 1, 0);
    }
    return core::max_(count - 1, 0);
}

// Lines that were never broken (no skin or font yet) read as empty lines at position 0.
s32 CGUIEditBox::lineStart(s32 line) const
{
    return line >= 0 && static_cast<u32>(line) < BrokenTextPositions.size() ? BrokenTextPositions[static_cast<u32>(line)]
                                                                             : 0;
}

const core::stringw& CGUIEditBox::lineText(s32 line) const
{
    return line >= 0 && static_cast<u32>(line) < BrokenText.size() ? BrokenText[static_cast<u32>(line)] : emptyLine();
}

void CGUIEditBox::setTextRect(s32 line)
{
    IGUIFont* font = activeFont();
    if (!font)
        return;
    core::dimension2d<s32> size;
    s32 lineCount = 1;
    if (breaksLines()) {
        lineCount = static_cast<s32>(BrokenText.size());
        size = font->getDimension(lineText(line).c_str());
    } else {
        size = font->getDimension(Text.c_str());
        size.Height = AbsoluteRect.getHeight();
    }
    size.Height += font->getKerningHeight();

    const s32 frameWidth = FrameRect.getWidth();
    const s32 frameHeight = FrameRect.getHeight();
    switch (HAlign) {
    case EGUIA_LOWERRIGHT:
        CurrentTextRect.UpperLeftCorner.X = frameWidth - size.Width;
        CurrentTextRect.LowerRightCorner.X = frameWidth;
        break;
    case EGUIA_CENTER:
        CurrentTextRect.UpperLeftCorner.X = frameWidth / 2 - size.Width / 2;
        CurrentTextRect.LowerRightCorner.X = frameWidth / 2 + size.Width / 2;
        break;
    default:
        CurrentTextRect.UpperLeftCorner.X = 0;
        CurrentTextRect.LowerRightCorner.X = size.Width;
    }
    switch (VAlign) {
    case EGUIA_LOWERRIGHT:
        CurrentTextRect.UpperLeftCorner.Y = frameHeight - size.Height * (lineCount - line);
        break;
    case EGUIA_CENTER:
        CurrentTextRect.UpperLeftCorner.Y = frameHeight / 2 - (size.Height * lineCount) / 2 + size.Height * line;
        break;
    default:
        CurrentTextRect.UpperLeftCorner.Y = size.Height * line;
    }
    CurrentTextRect.UpperLeftCorner.X -= HScrollPos;
    CurrentTextRect.LowerRightCorner.X -= HScrollPos;
    CurrentTextRect.UpperLeftCorner.Y -= VScrollPos;
    CurrentTextRect.LowerRightCorner.Y = CurrentTextRect.UpperLeftCorner.Y + size.Height;
    CurrentTextRect += FrameRect.UpperLeftCorner;
}

s32 CGUIEditBox::getCursorPos(s32 x, s32 y)
{
    IGUIFont* font = activeFont();
    if (!font)
        return 0;
    const s32 lineCount = breaksLines() ? static_cast<s32>(BrokenText.size()) : 1;
    x += 3;
    const core::stringw* line = nullptr;
    s32 startPos = 0;
    for (s32 i = 0; i < lineCount; ++i) {
        setTextRect(i);
        if (i == 0 && y < CurrentTextRect.UpperLeftCorner.Y)
            y = CurrentTextRect.UpperLeftCorner.Y;
        if (i == lineCount - 1 && y > CurrentTextRect.LowerRightCorner.Y)
            y = CurrentTextRect.LowerRightCorner.Y;
        if (y >= CurrentTextRect.UpperLeftCorner.Y && y <= CurrentTextRect.LowerRightCorner.Y) {
            line = breaksLines() ? &lineText(i) : &Text;
            startPos = breaksLines() ? lineStart(i) : 0;
            break;
        }
    }
    if (!line)
        return 0;
    x = core::max_(x, CurrentTextRect.UpperLeftCorner.X);
    const s32 index = font->getCharacterFromPos(line->c_str(), x - CurrentTextRect.UpperLeftCorner.X);
    const s32 pos = startPos + (index != -1 ? index : static_cast<s32>(line->size()));
    return core::clamp(pos, 0, static_cast<s32>(Text.size()));
}

void CGUIEditBox::calculateScrollPos()
{
    if (!AutoScroll)
        return;
    const s32 cursorLine = getLineFromPos(CursorPos);
    setTextRect(cursorLine);

    IGUIFont* font = activeFont();
    if (!WordWrap && font) {
        const core::stringw& line = MultiLine ? lineText(cursorLine) : Text;
        const s32 column = MultiLine ? CursorPos - lineStart(cursorLine) : CursorPos;
        const s32 cursorStart =
            CurrentTextRect.UpperLeftCorner.X + HScrollPos + textWidth(font, line.subString(0, column));
        const s32 cursorEnd = cursorStart + font->getDimension(L"_ ").Width;
        if (FrameRect.LowerRightCorner.X < cursorEnd)
            HScrollPos = cursorEnd - FrameRect.LowerRightCorner.X;
        else if (FrameRect.UpperLeftCorner.X > cursorStart)
            HScrollPos = cursorStart - FrameRect.UpperLeftCorner.X;
        else
            HScrollPos = 0;
    }
    if (FrameRect.LowerRightCorner.Y < CurrentTextRect.LowerRightCorner.Y + VScrollPos)
        VScrollPos += CurrentTextRect.LowerRightCorner.Y - FrameRect.LowerRightCorner.Y;
    else if (FrameRect.UpperLeftCorner.Y > CurrentTextRect.UpperLeftCorner.Y + VScrollPos)
        VScrollPos += CurrentTextRect.UpperLeftCorner.Y - FrameRect.UpperLeftCorner.Y;
    else
        VScrollPos = 0;
}

// ---- editing ----------------------------------------------------------------------------------

s32 CGUIEditBox::selectionStart() const
{
    return core::min_(MarkBegin, MarkEnd);
}

s32 CGUIEditBox::selectionEnd() const
{
    return core::max_(MarkBegin, MarkEnd);
}

void CGUIEditBox::unmark()
{
    MarkBegin = 0;
    MarkEnd = 0;
}

void CGUIEditBox::extendSelectionTo(s32 pos)
{
    if (MarkBegin == MarkEnd)
        MarkBegin = CursorPos;
    MarkEnd = pos;
}

void CGUIEditBox::replaceRange(s32 begin, s32 end, const core::stringw& with)
{
    core::stringw text = Text.subString(0, begin);
    text += with;
    text += Text.subString(static_cast<u32>(end), static_cast<s32>(Text.size()) - end);
    Text = text;
}

void CGUIEditBox::inputChar(wchar_t c)
{
    if (c != 0 && (Max == 0 || Text.size() < Max)) {
        const wchar_t typed[2] = {c, 0};
        if (MarkBegin != MarkEnd) {
            const s32 start = selectionStart();
            replaceRange(start, selectionEnd(), typed);
            CursorPos = start + 1;
        } else {
            replaceRange(CursorPos, CursorPos, typed);
            ++CursorPos;
        }
        BlinkStartTime = getVirtualTime();
        unmark();
    }
    breakText();
}

void CGUIEditBox::copySelection() const
{
    if (PasswordBox || !Operator || MarkBegin == MarkEnd)
        return;
    const core::stringc selection(Text.subString(static_cast<u32>(selectionStart()), selectionEnd() - selectionStart()));
    Operator->copyToClipboard(selection.c_str());
}

bool CGUIEditBox::cutSelection()
{
    if (PasswordBox || !Operator || MarkBegin == MarkEnd)
        return false;
    copySelection();
    const s32 start = selectionStart();
    replaceRange(start, selectionEnd(), core::stringw());
    CursorPos = start;
    unmark();
    return true;
}

bool CGUIEditBox::paste()
{
    if (!Operator)
        return false;
    const c8* clipboard = Operator->getTextFromClipboard();
    if (clipboard) {
        const core::stringw pasted = widenLatin1(clipboard);
        const bool marked = MarkBegin != MarkEnd;
        const s32 start = marked ? selectionStart() : CursorPos;
        const s32 end = marked ? selectionEnd() : CursorPos;
        const u32 resultLength = Text.size() - static_cast<u32>(end - start) + pasted.size();
        if (Max == 0 || resultLength <= Max) {
            replaceRange(start, end, pasted);
            CursorPos = start + static_cast<s32>(pasted.size());
        }
    }
    unmark();
    return true;
}

void CGUIEditBox::moveAcrossLines(bool up, bool shift)
{
    const s32 line = getLineFromPos(CursorPos);
    s32 anchor = CursorPos;
    if (MarkBegin != MarkEnd)
        anchor = up ? selectionEnd() : selectionStart();
    const s32 target = up ? line - 1 : line + 1;
    if (target < 0 || static_cast<u32>(target) >= BrokenText.size())
        return;
    const s32 column = CursorPos - lineStart(line);
    const s32 targetLength = static_cast<s32>(lineText(target).size());
    // A shorter line takes the cursor before its last character, never before its start.
    if (targetLength < column)
        CursorPos = lineStart(target) + core::max_(targetLength - 1, 0);
    else
        CursorPos = lineStart(target) + column;
    CursorPos = core::clamp(CursorPos, 0, static_cast<s32>(Text.size()));
    if (shift) {
        MarkBegin = anchor;
        MarkEnd = CursorPos;
    } else {
        unmark();
    }
}

// ---- input ------------------------------------------------------------------------------------

bool CGUIEditBox::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);

    if (event.EventType == EVENT_GUI && event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST
        && event.GUIEvent.Caller == this) {
        MouseMarking = false;
        unmark();
    } else if (event.EventType == EVENT_MOUSE_INPUT && processMouse(event.MouseInput)) {
        return true;
    } else if (event.EventType == EVENT_KEY_INPUT && processKey(event.KeyInput)) {
        return true;
    }
    return IGUIElement::OnEvent(event);
}

bool CGUIEditBox::processMouse(const SEvent::SMouseInput& mouse)
{
    const bool focused = Environment->hasFocus(this);
    switch (mouse.Event) {
    case MOUSE_LEFT_PRESSED:
        if (!focused) {
            BlinkStartTime = getVirtualTime();
            MouseMarking = true;
            CursorPos = getCursorPos(mouse.X, mouse.Y);
            MarkBegin = CursorPos;
            MarkEnd = CursorPos;
            break;
        }
        if (!AbsoluteClippingRect.isPointInside(core::position2d<s32>(mouse.X, mouse.Y)))
            return false;
        CursorPos = getCursorPos(mouse.X, mouse.Y);
        if (!MouseMarking)
            MarkBegin = CursorPos;
        MouseMarking = true;
        MarkEnd = CursorPos;
        break;
    case MOUSE_MOVED:
        if (!MouseMarking)
            return false;
        CursorPos = getCursorPos(mouse.X, mouse.Y);
        MarkEnd = CursorPos;
        break;
    case MOUSE_LEFT_RELEASED:
        if (!focused)
            return false;
        CursorPos = getCursorPos(mouse.X, mouse.Y);
        if (MouseMarking)
            MarkEnd = CursorPos;
        MouseMarking = false;
        break;
    default:
        return false;
    }
    calculateScrollPos();
    return true;
}

// Cutting to the maximum and dropped line feeds can leave positions past the text's end.
void CGUIEditBox::limitPositions()
{
    const s32 length = static_cast<s32>(Text.size());
    CursorPos = core::clamp(CursorPos, 0, length);
    MarkBegin = core::clamp(MarkBegin, 0, length);
    MarkEnd = core::clamp(MarkEnd, 0, length);
}

bool CGUIEditBox::processKey(const SEvent::SKeyInput& key)
{
    if (!key.PressedDown)
        return false;
    limitPositions();
    bool textChanged = false;
    const bool consumed = key.Control ? processControlKey(key, textChanged) : processPlainKey(key, textChanged);
    if (!consumed)
        return false;
    if (textChanged)
        breakText();
    calculateScrollPos();
    return true;
}

bool CGUIEditBox::processControlKey(const SEvent::SKeyInput& key, bool& textChanged)
{
    const s32 length = static_cast<s32>(Text.size());
    switch (key.Key) {
    case KEY_KEY_A:
        MarkBegin = 0;
        MarkEnd = length;
        return true;
    case KEY_KEY_A + ('C' - 'A'):
        copySelection();
        return true;
    case KEY_KEY_A + ('X' - 'A'):
        textChanged = cutSelection();
        return true;
    case KEY_KEY_A + ('V' - 'A'):
        textChanged = paste();
        return true;
    case KEY_HOME:
        if (key.Shift) {
            MarkBegin = 0;
            MarkEnd = CursorPos;
        } else {
            unmark();
        }
        CursorPos = 0;
        return true;
    case KEY_END:
        if (key.Shift) {
            MarkBegin = CursorPos;
            MarkEnd = length;
        } else {
            unmark();
        }
        CursorPos = length;
        return true;
    default:
        return false;
    }
}

bool CGUIEditBox::processPlainKey(const SEvent::SKeyInput& key, bool& textChanged)
{
    const s32 length = static_cast<s32>(Text.size());
    const u32 now = getVirtualTime();
    switch (key.Key) {
    case KEY_RETURN:
        if (MultiLine)
            inputChar(L'\n');
        else if (Parent)
            Parent->OnEvent(makeGUIEvent(this, nullptr, GUI_EVENT_EDIT_BOX_ENTER));
        return true;
    case KEY_BACK:
    case KEY_DELETE:
        if (length == 0)
            return true;
        if (MarkBegin != MarkEnd) {
            CursorPos = selectionStart();
            replaceRange(CursorPos, selectionEnd(), core::stringw());
        } else if (key.Key == KEY_BACK && CursorPos > 0) {
            --CursorPos;
            Text.erase(static_cast<u32>(CursorPos));
        } else if (key.Key == KEY_DELETE && CursorPos < length) {
            Text.erase(static_cast<u32>(CursorPos));
        }
        CursorPos = core::min_(CursorPos, static_cast<s32>(Text.size()));
        BlinkStartTime = now;
        unmark();
        textChanged = true;
        return true;
    case KEY_HOME:
    case KEY_END: {
        s32 target = key.Key == KEY_HOME ? 0 : length;
        if (breaksLines()) {
            const s32 line = getLineFromPos(CursorPos);
            target = lineStart(line);
            if (key.Key == KEY_END) {
                target = core::min_(target + static_cast<s32>(lineText(line).size()), length);
                if (target > 0 && (Text[static_cast<u32>(target - 1)] == L'\r' || Text[static_cast<u32>(target - 1)] == L'\n'))
                    --target;
            }
        }
        if (key.Shift)
            extendSelectionTo(target);
        else
            unmark();
        CursorPos = target;
        BlinkStartTime = now;
        return true;
    }
    case KEY_LEFT:
    case KEY_RIGHT: {
        const s32 step = key.Key == KEY_LEFT ? -1 : 1;
        const bool canMove = step < 0 ? CursorPos > 0 : CursorPos < length;
        if (key.Shift && canMove)
            extendSelectionTo(CursorPos + step);
        else if (!key.Shift)
            unmark();
        if (canMove)
            CursorPos += step;
        BlinkStartTime = now;
        return true;
    }
    case KEY_UP:
    case KEY_DOWN:
        if (!MultiLine && !(WordWrap && BrokenText.size() > 1))
            return false;
        moveAcrossLines(key.Key == KEY_UP, key.Shift);
        return true;
    case KEY_TAB:
    case KEY_SHIFT:
    case KEY_ESCAPE:
        return false;
    default:
        if (key.Key >= KeyF1 && key.Key <= KeyF24)
            return false;
        inputChar(static_cast<wchar_t>(key.Char));
        return true;
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void CGUIEditBox::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* currentSkin = skin();
    if (!currentSkin)
        return;

    const bool focus = Environment->hasFocus(this);
    FrameRect = AbsoluteRect;
    if (Border) {
        currentSkin->draw3DSunkenPane(this, currentSkin->getColor(EGDC_WINDOW), false, true, FrameRect,
                                      &AbsoluteClippingRect);
        shrinkFrame(currentSkin);
    }
    core::rect<s32> localClip = FrameRect;
    localClip.clipAgainst(AbsoluteClippingRect);

    if (IGUIFont* font = activeFont()) {
        if (LastBreakFont != font)
            breakText();
        if (Text.size())
            drawLines(currentSkin, font, localClip, focus);
        drawCursor(currentSkin, font, localClip);
    }
    IGUIElement::draw();
}

const core::stringw& CGUIEditBox::passwordLine()
{
    if (BrokenText.size() != 1) {
        BrokenText.clear();
        BrokenText.push_back(core::stringw());
    }
    if (BrokenText[0].size() != Text.size()) {
        core::stringw& stars = BrokenText[0];
        stars = Text;
        for (u32 i = 0; i < stars.size(); ++i)
            stars[i] = PasswordChar;
    }
    return BrokenText[0];
}

void CGUIEditBox::drawLines(IGUISkin* currentSkin, IGUIFont* font, const core::rect<s32>& clip, bool focus)
{
    const bool multiLineLayout = !PasswordBox && breaksLines();
    const s32 lineCount = multiLineLayout ? static_cast<s32>(BrokenText.size()) : 1;
    // A disabled box without override colour writes in GrayText.
    const bool grayed = !OverrideColorEnabled && !isEnabled();
    const video::SColor textColor = OverrideColorEnabled ? OverrideColor
                                    : grayed             ? currentSkin->getColor(EGDC_GRAY_TEXT)
                                                         : currentSkin->getColor(EGDC_BUTTON_TEXT);
    const video::SColor markedColor = OverrideColorEnabled ? OverrideColor
                                      : grayed             ? currentSkin->getColor(EGDC_GRAY_TEXT)
                                                           : currentSkin->getColor(EGDC_HIGH_LIGHT_TEXT);
    for (s32 i = 0; i < lineCount; ++i) {
        setTextRect(i);
        if (!overlaps(clip, CurrentTextRect))
            continue;
        const core::stringw& line = PasswordBox ? passwordLine() : multiLineLayout ? lineText(i) : Text;
        const s32 startPos = multiLineLayout ? lineStart(i) : 0;
        font->draw(line.c_str(), CurrentTextRect, textColor, false, true, &clip);
        if (focus && MarkBegin != MarkEnd)
            drawSelection(currentSkin, font, line, i, startPos, clip, markedColor);
    }
}

void CGUIEditBox::drawSelection(IGUISkin* currentSkin, IGUIFont* font, const core::stringw& line, s32 lineIndex,
                                s32 startPos, const core::rect<s32>& clip, video::SColor color)
{
    const bool multiLineLayout = !PasswordBox && breaksLines();
    const s32 firstLine = multiLineLayout ? getLineFromPos(selectionStart()) : 0;
    const s32 lastLine = multiLineLayout ? getLineFromPos(selectionEnd()) : 0;
    if (lineIndex < firstLine || lineIndex > lastLine)
        return;

    const s32 lineLength = static_cast<s32>(line.size());
    s32 from = 0;
    s32 to = lineLength;
    if (lineIndex == firstLine)
        from = core::clamp(selectionStart() - startPos, 0, lineLength);
    if (lineIndex == lastLine)
        to = core::clamp(selectionEnd() - startPos, 0, lineLength);
    core::rect<s32> band = CurrentTextRect;
    band.UpperLeftCorner.X = CurrentTextRect.UpperLeftCorner.X + textWidth(font, line.subString(0, from));
    band.LowerRightCorner.X = CurrentTextRect.UpperLeftCorner.X + textWidth(font, line.subString(0, to));
    currentSkin->draw2DRectangle(this, currentSkin->getColor(EGDC_HIGH_LIGHT), band, &clip);
    const core::stringw marked = line.subString(static_cast<u32>(from), to - from);
    if (marked.size())
        font->draw(marked.c_str(), band, color, false, true, &clip);
}

void CGUIEditBox::drawCursor(IGUISkin* currentSkin, IGUIFont* font, const core::rect<s32>& clip)
{
    s32 cursorLine = 0;
    s32 startPos = 0;
    const core::stringw* line = &Text;
    if (breaksLines()) {
        cursorLine = getLineFromPos(CursorPos);
        line = &lineText(cursorLine);
        startPos = lineStart(cursorLine);
    } else if (PasswordBox && BrokenText.size() == 1) {
        line = &BrokenText[0];
    }
    if (!Environment->hasFocus(this) || (getVirtualTime() - BlinkStartTime) % BlinkPeriodMs >= BlinkPeriodMs / 2)
        return;
    const s32 offset = textWidth(font, line->subString(0, CursorPos - startPos));
    setTextRect(cursorLine);
    CurrentTextRect.UpperLeftCorner.X += offset;
    const video::SColor color = OverrideColorEnabled ? OverrideColor : currentSkin->getColor(EGDC_BUTTON_TEXT);
    font->draw(L"_", CurrentTextRect, color, false, true, &clip);
}

// ---- attributes -------------------------------------------------------------------------------

void CGUIEditBox::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    out->addBool("OverrideColorEnabled", OverrideColorEnabled);
    out->addColor("OverrideColor", OverrideColor);
    out->addInt("MaxChars", static_cast<s32>(Max));
    out->addBool("WordWrap", WordWrap);
    out->addBool("MultiLine", MultiLine);
    out->addBool("AutoScroll", AutoScroll);
    out->addBool("PasswordBox", PasswordBox);
    const wchar_t passwordChar[2] = {PasswordChar, 0};
    out->addString("PasswordChar", passwordChar);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
    IGUIElement::serializeAttributes(out, options);
}

void CGUIEditBox::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    setOverrideColor(in->getAttributeAsColor("OverrideColor"));
    enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
    setMax(static_cast<u32>(in->getAttributeAsInt("MaxChars")));
    setWordWrap(in->getAttributeAsBool("WordWrap"));
    setMultiLine(in->getAttributeAsBool("MultiLine"));
    setAutoScroll(in->getAttributeAsBool("AutoScroll"));
    const core::stringw passwordChar = in->getAttributeAsStringW("PasswordChar");
    setPasswordBox(in->getAttributeAsBool("PasswordBox"), passwordChar.size() ? passwordChar[0] : L'*');
    setTextAlignment(static_cast<E_GUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
                     static_cast<E_GUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
}

} // namespace gui
} // namespace tarn
