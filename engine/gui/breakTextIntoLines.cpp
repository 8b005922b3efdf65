#include "engine/gui/breakTextIntoLines.h"

#include "engine/gui/IGUIFont.h"

namespace tarn {
namespace gui {

namespace {

class CLineBreaker
{
public:
    CLineBreaker(IGUIFont* font, const SLineBreaking& rule, core::array<core::stringw>& lines,
                 core::array<s32>* starts)
        : Font(font), Rule(rule), Lines(lines), Starts(starts)
    {
        Lines.set_used(0);
        if (Starts)
            Starts->set_used(0);
    }

    void addToWord(wchar_t c) { Word += c; }

    // Places the pending word after the pending white space, on a new line when it does
    // not fit; c then becomes white space.
    void endWord(wchar_t c, s32 position)
    {
        if (Word.size()) {
            const s32 whitespaceWidth = Font->getDimension(Whitespace.c_str()).Width;
            const s32 wordWidth = Font->getDimension(Word.c_str()).Width;
            if (Rule.WordWrap && Length + wordWidth + whitespaceWidth > Rule.Width) {
                pushLine();
                LineStart = position - static_cast<s32>(Word.size());
                Line = Word;
                Length = wordWidth;
            } else {
                Line += Whitespace;
                Line += Word;
                Length += whitespaceWidth + wordWidth;
            }
            Word = L"";
            Whitespace = L"";
        }
        Whitespace += c;
    }

    void endLine(s32 nextLineStart)
    {
        Line += Whitespace;
        Line += Word;
        pushLine();
        LineStart = nextLineStart;
        Line = L"";
        Word = L"";
        Whitespace = L"";
        Length = 0;
    }

private:
    void pushLine()
    {
        Lines.push_back(Line);
        if (Starts)
            Starts->push_back(LineStart);
    }

    IGUIFont* Font;
    const SLineBreaking& Rule;
    core::array<core::stringw>& Lines;
    core::array<s32>* Starts;
    core::stringw Line;
    core::stringw Word;
    core::stringw Whitespace;
    s32 Length = 0;
    s32 LineStart = 0;
};

} // namespace

void breakTextIntoLines(core::stringw& text, IGUIFont* font, const SLineBreaking& rule,
                        core::array<core::stringw>& lines, core::array<s32>* starts)
{
    CLineBreaker breaker(font, rule, lines, starts);
    s32 size = static_cast<s32>(text.size());
    for (s32 i = 0; i < size; ++i) {
        wchar_t c = text[static_cast<u32>(i)];
        bool lineBreak = false;
        if (c == L'\r') {
            lineBreak = true;
            c = L' ';
            if (text[static_cast<u32>(i + 1)] == L'\n') {
                text.erase(static_cast<u32>(i + 1));
                --size;
            }
        } else if (c == L'\n') {
            lineBreak = true;
            c = L' ';
        }

        // The last character ends the word whatever it is.
        if (c != L' ' && c != 0 && i != size - 1) {
            breaker.addToWord(c);
            continue;
        }
        breaker.endWord(c, i);
        if (lineBreak && rule.HonourLineBreaks)
            breaker.endLine(i + 1);
    }
    breaker.endLine(0);
}

} // namespace gui
} // namespace tarn
