// The system font services on Linux: fontconfig picks the face (or a substitute),
// FreeType renders it at round(points x 96 / 72) pixels, into a 24-bit bitmap in memory.
// The cell is fitted to the rendered glyphs, whose reach beyond the face's declared
// ascender and descender differs between the faces fontconfig may substitute; the lines keep
// the face's ascender and line spacing.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "player/nodes/ISystemFontRasterizer.h"

using namespace tarn;

namespace {

const f64 SCREEN_DOTS_PER_INCH = 96.0;
const f64 POINTS_PER_INCH = 72.0;
// FreeType takes pixel sizes up to this.
const s64 MAX_PIXEL_HEIGHT = 0xFFFF;
const u32 BYTES_PER_PIXEL = 3;

// 26.6 fixed point to whole pixels: rounded, down and up.
s32 wholePixels(FT_Pos value)
{
    return static_cast<s32>((value + 32) >> 6);
}

s32 floorPixels(FT_Pos value)
{
    return static_cast<s32>(value >> 6);
}

s32 ceilPixels(FT_Pos value)
{
    return static_cast<s32>((value + 63) >> 6);
}

void finishFontconfig()
{
    FcFini();
}

// Loads fontconfig's configuration once and releases it when the program ends.
bool initializeFontconfig()
{
    static const bool initialized = FcInit() && std::atexit(finishFontconfig) == 0;
    return initialized;
}

// The font file and face index that fontconfig matches to the request; false without one.
bool matchFontFile(const c8* face, bool bold, bool italic, core::stringc& file, s32& index)
{
    if (!initializeFontconfig())
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* path = nullptr;
    int faceIndex = 0;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) {
        file = reinterpret_cast<const c8*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch)
            faceIndex = 0;
        index = faceIndex;
    }
    FcPatternDestroy(match);
    return found;
}

// Where a rendered glyph's pixels lie: columns from the pen, rows from the baseline upward.
struct SGlyphBox
{
    s32 Advance;
    s32 Left;
    s32 Right;
    s32 Top;
    s32 Bottom;
};

class CFreeTypeFontRasterizer : public ISystemFontRasterizer
{
public:
    CFreeTypeFontRasterizer() : Library(nullptr), Face(nullptr), Ascender(0), CellHeight(0), Width(0), Height(0) {}

    ~CFreeTypeFontRasterizer() override
    {
        if (Face)
            FT_Done_Face(Face);
        if (Library)
            FT_Done_FreeType(Library);
    }

    bool open(const core::stringc& file, s32 index, s32 pixelHeight)
    {
        if (FT_Init_FreeType(&Library) != 0 || FT_New_Face(Library, file.c_str(), index, &Face) != 0
            || FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
            return false;
        measureBitmapCharacters();
        return true;
    }

    core::dimension2d<s32> getCharacterExtent(wchar_t character) override
    {
        return core::dimension2d<s32>(boxOf(character).Advance, CellHeight);
    }

    SGlyphReach getCharacterReach(wchar_t character) override
    {
        const SGlyphBox box = boxOf(character);
        SGlyphReach reach;
        reach.Left = std::max(0, -box.Left);
        reach.Right = std::max(0, box.Right - box.Advance);
        return reach;
    }

    SFontLine getLine() override { return Line; }

    bool createBitmap(s32 width, s32 height) override
    {
        if (width <= 0 || height <= 0)
            return false;
        Width = width;
        Height = height;
        Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), video::SColor(0));
        return true;
    }

    void drawCharacter(wchar_t character, s32 x, s32 y) override
    {
        if (FT_Load_Char(Face, static_cast<FT_ULong>(character), FT_LOAD_RENDER) != 0)
            return;
        const FT_GlyphSlot glyph = Face->glyph;
        const FT_Bitmap& coverage = glyph->bitmap;
        if (coverage.pixel_mode != FT_PIXEL_MODE_GRAY)
            return;
        const s32 left = x + glyph->bitmap_left;
        const s32 top = y + Ascender - glyph->bitmap_top;
        for (u32 row = 0; row < coverage.rows; ++row) {
            const u8* source = coverage.buffer + static_cast<s64>(row) * coverage.pitch;
            for (u32 column = 0; column < coverage.width; ++column)
                brighten(left + static_cast<s32>(column), top + static_cast<s32>(row), source[column]);
        }
    }

    void setPixel(s32 x, s32 y, video::SColor colour) override
    {
        if (isInside(x, y))
            Pixels[index(x, y)] = colour;
    }

    bool readPixels(SFontBitmapPixels& out) override
    {
        out.Width = Width;
        out.Height = Height;
        out.Planes = 1;
        out.BitsPerPixel = 24;
        out.ColourTable.clear();
        const size_t rowSize = (static_cast<size_t>(Width) * BYTES_PER_PIXEL + 3) & ~static_cast<size_t>(3);
        out.Bits.assign(rowSize * static_cast<size_t>(Height), 0);
        for (s32 y = 0; y < Height; ++y) {
            u8* row = out.Bits.data() + rowSize * static_cast<size_t>(Height - 1 - y);
            for (s32 x = 0; x < Width; ++x) {
                const video::SColor colour = Pixels[index(x, y)];
                row[x * BYTES_PER_PIXEL] = static_cast<u8>(colour.getBlue());
                row[x * BYTES_PER_PIXEL + 1] = static_cast<u8>(colour.getGreen());
                row[x * BYTES_PER_PIXEL + 2] = static_cast<u8>(colour.getRed());
            }
        }
        return true;
    }

    void releaseBitmap() override
    {
        Pixels = std::vector<video::SColor>();
        Width = 0;
        Height = 0;
    }

private:
    bool load(wchar_t character)
    {
        return FT_Load_Char(Face, static_cast<FT_ULong>(character), FT_LOAD_DEFAULT) == 0;
    }

    // A glyph that does not load has neither advance nor pixels. An outline's pixels lie in
    // its control box rounded outward to whole pixels, as the renderer rounds it.
    SGlyphBox measure(wchar_t character)
    {
        SGlyphBox box = {0, 0, 0, 0, 0};
        if (!load(character))
            return box;
        const FT_GlyphSlot glyph = Face->glyph;
        box.Advance = wholePixels(glyph->advance.x);
        if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_BBox control;
            FT_Outline_Get_CBox(&glyph->outline, &control);
            if (control.xMin < control.xMax && control.yMin < control.yMax) {
                box.Left = floorPixels(control.xMin);
                box.Right = ceilPixels(control.xMax);
                box.Top = ceilPixels(control.yMax);
                box.Bottom = floorPixels(control.yMin);
            }
        } else if (glyph->format == FT_GLYPH_FORMAT_BITMAP) {
            box.Left = glyph->bitmap_left;
            box.Right = glyph->bitmap_left + static_cast<s32>(glyph->bitmap.width);
            box.Top = glyph->bitmap_top;
            box.Bottom = glyph->bitmap_top - static_cast<s32>(glyph->bitmap.rows);
        }
        return box;
    }

    SGlyphBox boxOf(wchar_t character)
    {
        const u32 slot = static_cast<u32>(character) - static_cast<u32>(FONT_FIRST_CHARACTER);
        return slot < BitmapCharacters.size() ? BitmapCharacters[slot] : measure(character);
    }

    // Measures the characters of a font bitmap and fits the cell to them: the face's line,
    // grown upward so that no glyph reaches the top row (the cell's marker takes its left
    // pixel) and downward so that every glyph ends inside.
    void measureBitmapCharacters()
    {
        BitmapCharacters.resize(FONT_CHARACTER_COUNT);
        s32 top = 0, bottom = 0;
        for (u32 i = 0; i < FONT_CHARACTER_COUNT; ++i) {
            const SGlyphBox box = measure(static_cast<wchar_t>(FONT_FIRST_CHARACTER + i));
            BitmapCharacters[i] = box;
            top = std::max(top, box.Top);
            bottom = std::min(bottom, box.Bottom);
        }
        const s32 ascender = wholePixels(Face->size->metrics.ascender);
        Line.Height = wholePixels(Face->size->metrics.height);
        Ascender = std::max(ascender, top + 1);
        Line.CellRaise = Ascender - ascender;
        CellHeight = std::max(Line.Height + Line.CellRaise, Ascender - bottom);
    }

    bool isInside(s32 x, s32 y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    size_t index(s32 x, s32 y) const { return static_cast<size_t>(y) * static_cast<size_t>(Width) + x; }

    // White over black with the glyph's coverage; overlapping glyphs keep the brighter.
    void brighten(s32 x, s32 y, u8 level)
    {
        if (!isInside(x, y))
            return;
        video::SColor& pixel = Pixels[index(x, y)];
        if (level > pixel.getRed())
            pixel = video::SColor(255, level, level, level);
    }

    FT_Library Library;
    FT_Face Face;
    // The baseline's distance from the cell's top.
    s32 Ascender;
    s32 CellHeight;
    SFontLine Line;
    std::vector<SGlyphBox> BitmapCharacters;
    s32 Width;
    s32 Height;
    std::vector<video::SColor> Pixels;
};

} // namespace

std::unique_ptr<ISystemFontRasterizer> createSystemFontRasterizer(s32 size, const c8* face, bool bold, bool italic)
{
    const s64 pixelHeight = std::llround(static_cast<f64>(size) * SCREEN_DOTS_PER_INCH / POINTS_PER_INCH);
    core::stringc file;
    s32 index = 0;
    if (pixelHeight < 1 || pixelHeight > MAX_PIXEL_HEIGHT || !matchFontFile(face ? face : "", bold, italic, file, index))
        return nullptr;
    std::unique_ptr<CFreeTypeFontRasterizer> rasterizer(new CFreeTypeFontRasterizer());
    if (!rasterizer->open(file, index, static_cast<s32>(pixelHeight)))
        return nullptr;
    return rasterizer;
}

core::stringc getTemporaryFolder()
{
    const c8* variable = std::getenv("TMPDIR");
    core::stringc folder = (variable && *variable) ? variable : "/tmp";
    if (folder[folder.size() - 1] != '/')
        folder.append('/');
    return folder;
}

// mkstemps replaces the X's in front of the extension.
const c8 OWN_FILE_UNIQUE_PART[] = ".XXXXXX";
const c8 OWN_FILE_EXTENSION[] = ".bmp";

bool writeOwnFile(const c8* target, const std::vector<u8>& bytes, core::stringc& ownName, std::string& reason)
{
    core::stringc temporaryName(target);
    temporaryName += OWN_FILE_UNIQUE_PART;
    temporaryName += OWN_FILE_EXTENSION;
    std::vector<c8> name(temporaryName.c_str(), temporaryName.c_str() + temporaryName.size() + 1);
    const int file = mkstemps(name.data(), static_cast<int>(std::strlen(OWN_FILE_EXTENSION)));
    if (file < 0) {
        reason = std::strerror(errno);
        return false;
    }
    int error = 0;
    size_t written = 0;
    while (error == 0 && written < bytes.size()) {
        const ssize_t count = write(file, bytes.data() + written, bytes.size() - written);
        if (count > 0)
            written += static_cast<size_t>(count);
        else
            error = count < 0 ? errno : ENOSPC;
    }
    if (close(file) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        reason = std::strerror(error);
        unlink(name.data());
        return false;
    }
    ownName = name.data();
    return true;
}

// rename replaces a link instead of following it.
bool moveOver(const c8* ownName, const c8* target, std::string& reason)
{
    if (std::rename(ownName, target) == 0)
        return true;
    reason = std::strerror(errno);
    unlink(ownName);
    return false;
}
