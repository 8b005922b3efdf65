// The line breaking shared by static texts and edit boxes.
#ifndef TARN_GUI_BREAK_TEXT_INTO_LINES_H
#define TARN_GUI_BREAK_TEXT_INTO_LINES_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"

namespace tarn {
namespace gui {

class IGUIFont;

struct SLineBreaking
{
    // Lines wider than this start anew before their last word (0 or less breaks every word).
    s32 Width;
    bool WordWrap;
    // Carriage returns and line feeds end lines; otherwise they are spaces.
    bool HonourLineBreaks;
};

// Replaces lines (and starts, when given: the text position of each line) with the lines of
// text. A line feed after a carriage return is erased from text itself. A space or a line
// break stays at the end of the line it follows.
void breakTextIntoLines(core::stringw& text, IGUIFont* font, const SLineBreaking& rule,
                        core::array<core::stringw>& lines, core::array<s32>* starts = nullptr);

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_BREAK_TEXT_INTO_LINES_H
