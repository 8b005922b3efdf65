#include "engine/gui/breakTextIntoLines.h"

#include "engine/gui/IGUIFont.h"

namespace tarn {
namespace gui {

namespace {

// The pending line, white space and word are index ranges of a copy of the text in which
// line breaks read as spaces: each word is measured once and each line copied out once,
// so the work stays linear in the length of the text.
class CLineBreaker
{
public:
    CLineBreaker(const core::stringw& text, IGUIFont* font, const SLineBreaking& rule,
                 core::array<core::stringw>& lines, core::array<s32>* starts)
        : Shown(text), Font(font), Rule(rule), Lines(lines), Starts(starts)
    {
        Shown.replace(L'\r', L' ');
        Shown.replace(L'\n', L' ');
        Lines.set_used(0);
        if (Starts)
            Starts->set_used(0);
    }

    // Places the word that ends before position after the pending white space, on a new
    // line when it does not fit; the character at position then becomes white space.
    void endWord(u32 position)
    {
        if (WordBegin < position) {
            const s32 whitespaceWidth = widthOf(LineEnd, WordBegin);
            const s32 wordWidth = widthOf(WordBegin, position);
            if (Rule.WordWrap && Length + wordWidth + whitespaceWidth > Rule.Width) {
                pushLine(LineEnd);
                LineBegin = WordBegin;
                Length = wordWidth;
            } else {
                Length += whitespaceWidth + wordWidth;
            }
            LineEnd = position;
        }
        WordBegin = position + 1;
    }

    // Ends the line after everything read so far.
    void endLine()
    {
        pushLine(WordBegin);
        LineBegin = LineEnd = WordBegin;
        Length = 0;
    }

private:
    // Measured in place behind a terminator that stands in for the moment.
    s32 widthOf(u32 begin, u32 end)
    {
        const wchar_t kept = Shown[end];
        Shown[end] = 0;
        const s32 width = Font->getDimension(&Shown[begin]).Width;
        Shown[end] = kept;
        return width;
    }

    void pushLine(u32 end)
    {
        Lines.push_back(core::stringw(&Shown[LineBegin], end - LineBegin));
        if (Starts)
            Starts->push_back(static_cast<s32>(LineBegin));
    }

    core::stringw Shown;
    IGUIFont* Font;
    const SLineBreaking& Rule;
    core::array<core::stringw>& Lines;
    core::array<s32>* Starts;
    // The line is [LineBegin, LineEnd), white space follows up to WordBegin, then the word.
    u32 LineBegin = 0;
    u32 LineEnd = 0;
    u32 WordBegin = 0;
    s32 Length = 0;
};

} // namespace

void breakTextIntoLines(core::stringw& text, IGUIFont* font, const SLineBreaking& rule,
                        core::array<core::stringw>& lines, core::array<s32>* starts)
{
    text.replace(core::stringw(L"\r\n"), core::stringw(L"\r"));
    CLineBreaker breaker(text, font, rule, lines, starts);
    const u32 size = text.size();
    for (u32 i = 0; i < size; ++i) {
        const wchar_t c = text[i];
        const bool lineBreak = c == L'\r' || c == L'\n';
        // The last character ends the word whatever it is.
        if (!lineBreak && c != L' ' && c != 0 && i + 1 != size)
            continue;
        breaker.endWord(i);
        if (lineBreak && rule.HonourLineBreaks)
            breaker.endLine();
    }
    breaker.endLine();
}

} // namespace gui
} // namespace tarn
