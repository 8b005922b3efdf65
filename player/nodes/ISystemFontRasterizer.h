// What the font manager needs of the operating system: a system font that measures and
// draws single characters into a bitmap of white glyphs on black, the bitmap's pixels for
// a BMP file, the temporary folder, and a file written without following planted links.
// One implementation per platform: FreeType with fontconfig, or GDI.
#ifndef PLAYER_NODES_I_SYSTEM_FONT_RASTERIZER_H
#define PLAYER_NODES_I_SYSTEM_FONT_RASTERIZER_H

#include <memory>
#include <string>
#include <vector>

#include "engine/core/dimension2d.h"
#include "engine/core/tarnString.h"
#include "engine/video/SColor.h"

// The bitmap's pixels as a BMP stores them: rows bottom-up, each padded to 4 bytes.
struct SFontBitmapPixels
{
    tarn::s32 Width = 0;
    tarn::s32 Height = 0;
    tarn::u16 Planes = 1;
    tarn::u16 BitsPerPixel = 24;
    // Four bytes per entry (blue, green, red, 0), for depths below 24.
    std::vector<tarn::u8> ColourTable;
    std::vector<tarn::u8> Bits;
};

// The characters a font bitmap holds.
const wchar_t FONT_FIRST_CHARACTER = 32;
const tarn::u32 FONT_CHARACTER_COUNT = 1480;

// How many pixels of a glyph lie left of its pen and right of its advance.
struct SGlyphReach
{
    tarn::s32 Left = 0;
    tarn::s32 Right = 0;
};

// The face's lines against the cells: lines lie Height pixels apart, and a cell's top lies
// CellRaise pixels above its line's top, as far as glyphs reach above the face's ascent.
struct SFontLine
{
    tarn::s32 Height = 0;
    tarn::s32 CellRaise = 0;
};

class ISystemFontRasterizer
{
public:
    virtual ~ISystemFontRasterizer() = default;

    // Width (the advance) and height of one character's cell; the height is the same for
    // every character.
    virtual tarn::core::dimension2d<tarn::s32> getCharacterExtent(wchar_t character) = 0;
    virtual SGlyphReach getCharacterReach(wchar_t character) = 0;
    virtual SFontLine getLine() = 0;
    // A black bitmap of the size, in place of the one before; false when it cannot be made.
    virtual bool createBitmap(tarn::s32 width, tarn::s32 height) = 0;
    // In white, the pen at x and the cell's top at y.
    virtual void drawCharacter(wchar_t character, tarn::s32 x, tarn::s32 y) = 0;
    virtual void setPixel(tarn::s32 x, tarn::s32 y, tarn::video::SColor colour) = 0;
    // The bitmap in the depth it is kept in; false on failure.
    virtual bool readPixels(SFontBitmapPixels& out) = 0;
    // Lets the bitmap go.
    virtual void releaseBitmap() = 0;
};

// The system font of the face (a substitute when it is missing) at size points on a
// 96-dot-per-inch screen; null when it cannot be made.
std::unique_ptr<ISystemFontRasterizer> createSystemFontRasterizer(tarn::s32 size, const tarn::c8* face, bool bold,
                                                                  bool italic);

// The temporary folder with a trailing separator.
tarn::core::stringc getTemporaryFolder();

// Writes the bytes into a new file beside the target, of a name that no other writer (another
// player writing the same target) has: the target's, a part of its own, then ".bmp", so that
// it loads as the bitmap it is. On failure the system's reason, and no file is left. A link of
// that name is not followed.
bool writeOwnFile(const tarn::c8* target, const std::vector<tarn::u8>& bytes, tarn::core::stringc& ownName,
                  std::string& reason);

// Puts the own file in the target's place, replacing any file, link or not, that had it; on
// failure the own file is removed and the reason is the system's.
bool moveOver(const tarn::c8* ownName, const tarn::c8* target, std::string& reason);

#endif // PLAYER_NODES_I_SYSTEM_FONT_RASTERIZER_H
