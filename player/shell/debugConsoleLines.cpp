#include "player/shell/debugConsoleLines.h"

#include "engine/gui/IGUIFont.h"

#include <cwchar>

using namespace tarn;

namespace {

// The length of the first piece of text, which holds no line break.
u32 fittingLength(const wchar_t* text, gui::IGUIFont& font, s32 width)
{
    // The first character that ends past the width.
    const s32 past = font.getCharacterFromPos(text, width + 1);
    if (past < 0)
        return static_cast<u32>(std::wcslen(text));
    for (s32 i = past; i > 0; --i) {
        if (text[i] == L' ')
            return static_cast<u32>(i) + 1;
    }
    return past > 0 ? static_cast<u32>(past) : 1;
}

void wrapBrokenLine(const core::stringw& text, gui::IGUIFont& font, s32 width, std::vector<core::stringw>& pieces)
{
    u32 begin = 0;
    do {
        const u32 length = fittingLength(text.c_str() + begin, font, width);
        pieces.push_back(core::stringw(text.c_str() + begin, length));
        begin += length;
    } while (begin < text.size());
}

} // namespace

std::vector<core::stringw> wrapConsoleLine(const wchar_t* line, gui::IGUIFont& font, s32 width)
{
    std::vector<core::stringw> pieces;
    const wchar_t* begin = line;
    for (const wchar_t* p = line;; ++p) {
        if (*p != 0 && *p != L'\r' && *p != L'\n')
            continue;
        wrapBrokenLine(core::stringw(begin, static_cast<u32>(p - begin)), font, width, pieces);
        if (*p == 0)
            return pieces;
        if (p[0] == L'\r' && p[1] == L'\n')
            ++p;
        if (p[1] == 0)
            return pieces;
        begin = p + 1;
    }
}
