// Where a system font's text puts its ink: rendered by the system font alone, as the face
// places it on a line, for comparing with what the engine draws.
#ifndef TESTS_PLAYER_NODES_SYSTEM_FONT_INK_H
#define TESTS_PLAYER_NODES_SYSTEM_FONT_INK_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "player/nodes/ISystemFontRasterizer.h"
#include "player/nodes/fontDescriptor.h"

namespace tarn {
namespace fonttest {

// Rows and columns of ink; empty while Right < Left.
struct SInk
{
    s32 Left = 1 << 30;
    s32 Top = 1 << 30;
    s32 Right = -1;
    s32 Bottom = -1;

    void add(s32 x, s32 y)
    {
        Left = std::min(Left, x);
        Top = std::min(Top, y);
        Right = std::max(Right, x);
        Bottom = std::max(Bottom, y);
    }
    bool empty() const { return Right < Left; }
    SInk movedBy(s32 dx, s32 dy) const { return SInk{Left + dx, Top + dy, Right + dx, Bottom + dy}; }
};

inline std::ostream& operator<<(std::ostream& out, const SInk& ink)
{
    return out << "(" << ink.Left << ", " << ink.Top << ")-(" << ink.Right << ", " << ink.Bottom << ")";
}

inline bool near(const SInk& a, const SInk& b)
{
    return std::abs(a.Left - b.Left) <= 1 && std::abs(a.Top - b.Top) <= 1 && std::abs(a.Right - b.Right) <= 1
        && std::abs(a.Bottom - b.Bottom) <= 1;
}

// The pixels of at least half coverage of the text as the system font renders it alone, from
// its pen at (0, 0) on the top of its line.
inline SInk renderedAlone(const SFontDescriptor& descriptor, const wchar_t* text)
{
    std::unique_ptr<ISystemFontRasterizer> font = createSystemFontRasterizer(
        descriptor.Size, descriptor.Face.c_str(), descriptor.isBold(), descriptor.isItalic());
    SInk ink;
    if (!font)
        return ink;
    const s32 margin = font->getCharacterExtent(L' ').Height;
    s32 width = 0;
    for (const wchar_t* c = text; *c; ++c)
        width += font->getCharacterExtent(*c).Width;
    SFontBitmapPixels pixels;
    if (!font->createBitmap(width + 2 * margin, 3 * margin))
        return ink;
    s32 pen = margin;
    for (const wchar_t* c = text; *c; ++c) {
        font->drawCharacter(*c, pen, margin - font->getLine().CellRaise);
        pen += font->getCharacterExtent(*c).Width;
    }
    font->readPixels(pixels);
    const std::size_t rowSize = (static_cast<std::size_t>(pixels.Width) * 3 + 3) & ~static_cast<std::size_t>(3);
    for (s32 y = 0; y < pixels.Height; ++y) {
        for (s32 x = 0; x < pixels.Width; ++x) {
            const std::size_t row = rowSize * static_cast<std::size_t>(pixels.Height - 1 - y);
            if (pixels.Bits[row + static_cast<std::size_t>(x) * 3] >= 0x80)
                ink.add(x - margin, y - margin);
        }
    }
    return ink;
}

} // namespace fonttest
} // namespace tarn

#endif // TESTS_PLAYER_NODES_SYSTEM_FONT_INK_H
