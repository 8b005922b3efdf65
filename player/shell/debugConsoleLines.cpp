#include "player/shell/debugConsoleLines.h"

#include "engine/gui/IGUIFont.h"

#include <algorithm>

using namespace tarn;

namespace {

struct SPiece
{
    const wchar_t* Begin;
    u32 Length;
};

// The last pieces found, at most a given number, without copying any.
class CLastPieces
{
public:
    explicit CLastPieces(size_t most) : Ring(std::max<size_t>(most, 1)) {}

    void add(const wchar_t* begin, u32 length)
    {
        Ring[Added++ % Ring.size()] = {begin, length};
    }

    std::vector<core::stringw> texts() const
    {
        std::vector<core::stringw> pieces;
        for (size_t i = Added - std::min(Added, Ring.size()); i < Added; ++i)
            pieces.push_back(core::stringw(Ring[i % Ring.size()].Begin, Ring[i % Ring.size()].Length));
        return pieces;
    }

private:
    std::vector<SPiece> Ring;
    size_t Added = 0;
};

// The length of the first piece of the text up to end, which holds no line break. Only as many
// characters as the width has pixels (and one) are measured, each taking one at least: a long
// line is never copied whole.
u32 fittingLength(const wchar_t* text, const wchar_t* end, gui::IGUIFont& font, s32 width)
{
    const u32 measured = static_cast<u32>(std::min<std::ptrdiff_t>(end - text, std::max(width, 0) + 2));
    const core::stringw window(text, measured);
    // The first character that ends past the width.
    const s32 past = font.getCharacterFromPos(window.c_str(), width + 1);
    if (past < 0)
        return measured;
    for (s32 i = past; i > 0; --i) {
        if (window[static_cast<u32>(i)] == L' ')
            return static_cast<u32>(i) + 1;
    }
    return past > 0 ? static_cast<u32>(past) : 1;
}

void wrapBrokenLine(const wchar_t* begin, const wchar_t* end, gui::IGUIFont& font, s32 width, CLastPieces& pieces)
{
    do {
        const u32 length = fittingLength(begin, end, font, width);
        pieces.add(begin, length);
        begin += length;
    } while (begin < end);
}

} // namespace

std::vector<core::stringw> wrapConsoleLine(const wchar_t* line, gui::IGUIFont& font, s32 width, size_t mostPieces)
{
    CLastPieces pieces(mostPieces);
    const wchar_t* begin = line;
    for (const wchar_t* p = line;; ++p) {
        if (*p != 0 && *p != L'\r' && *p != L'\n')
            continue;
        wrapBrokenLine(begin, p, font, width, pieces);
        if (*p == 0)
            return pieces.texts();
        if (p[0] == L'\r' && p[1] == L'\n')
            ++p;
        if (p[1] == 0)
            return pieces.texts();
        begin = p + 1;
    }
}
