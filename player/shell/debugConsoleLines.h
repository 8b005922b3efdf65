// The lines of the debug console: a line that its list box cannot show whole is broken into
// lines that fit, as a terminal wraps.
#ifndef PLAYER_SHELL_DEBUG_CONSOLE_LINES_H
#define PLAYER_SHELL_DEBUG_CONSOLE_LINES_H

#include <vector>

#include "engine/core/tarnString.h"

namespace tarn {
namespace gui {
class IGUIFont;
} // namespace gui
} // namespace tarn

// The last mostPieces pieces of line that are each at most width pixels wide in the font:
// broken after the last space that fits, else after the last character that fits (a piece
// holds at least one character), and at carriage returns and line feeds, which go (a last one
// ends the last piece). An empty line is one empty piece. Only the pieces given are made, so a
// long line costs no more memory than they take.
std::vector<tarn::core::stringw> wrapConsoleLine(const wchar_t* line, tarn::gui::IGUIFont& font, tarn::s32 width,
                                                 size_t mostPieces);

#endif // PLAYER_SHELL_DEBUG_CONSOLE_LINES_H
