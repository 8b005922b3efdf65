#include "player/nodes/CQueltWin32FontManager.h"

#include <vector>

#include "engine/gui/CGUIFont.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/video/IVideoDriver.h"
#include "player/nodes/ISystemFontRasterizer.h"
#include "player/nodes/fontBitmapFile.h"
#include "player/nodes/fontDescriptor.h"

using namespace tarn;

namespace {

const s32 BITMAP_WIDTH = 1024;
const s32 MAX_BITMAP_HEIGHT = 1024;
const video::SColor YELLOW(255, 255, 255, 0);
const video::SColor RED(255, 255, 0, 0);
const video::SColor BLACK(255, 0, 0, 0);

// A glyph's cell: its advance, widened by what the glyph reaches beyond it, and one pixel
// for the gap to the next cell. Reach keeps the widening for the font's hangs.
struct SGlyphCell
{
    wchar_t Char;
    s32 Width;
    s32 Height;
    s32 X;
    s32 Y;
    SGlyphReach Reach;
};

// Cells in rows of 1024 pixels, rows one pixel apart; the characters that do not fit into
// 1024 rows are left out.
std::vector<SGlyphCell> layOutCells(ISystemFontRasterizer& font)
{
    std::vector<SGlyphCell> cells;
    cells.reserve(FONT_CHARACTER_COUNT);
    s32 x = 0, y = 0;
    for (u32 i = 0; i < FONT_CHARACTER_COUNT; ++i) {
        const wchar_t c = static_cast<wchar_t>(FONT_FIRST_CHARACTER + i);
        const core::dimension2d<s32> extent = font.getCharacterExtent(c);
        const SGlyphReach reach = font.getCharacterReach(c);
        const s32 width = reach.Left + extent.Width + reach.Right + 1;
        if (x + width > BITMAP_WIDTH) {
            x = 0;
            y += extent.Height + 1;
        }
        if (y + extent.Height + 1 > MAX_BITMAP_HEIGHT)
            break;
        cells.push_back(SGlyphCell{c, width, extent.Height, x, y, reach});
        x += width;
    }
    return cells;
}

// The image font spaces its glyphs by their cells; a widened cell's glyph starts its reach
// before the pen and ends it before the next pen, so the text keeps the advances.
void setHangs(gui::IGUIFont* font, const std::vector<SGlyphCell>& cells)
{
    gui::CGUIFont* imageFont = dynamic_cast<gui::CGUIFont*>(font);
    if (!imageFont)
        return;
    for (const SGlyphCell& cell : cells) {
        if (cell.Reach.Left != 0 || cell.Reach.Right != 0)
            imageFont->setHangs(cell.Char, -cell.Reach.Left, -cell.Reach.Right);
    }
}

// The smallest power of two below which the last cell and its marker row fit.
s32 bitmapHeight(const SGlyphCell& last)
{
    s32 height = 1;
    while (height < last.Y + last.Height + 1)
        height *= 2;
    return height;
}

// A yellow pixel at each cell's upper left corner, a red one just past its lower right,
// then the reference pixels yellow, red and black at the bitmap's start.
void drawMarkers(ISystemFontRasterizer& bitmap, const std::vector<SGlyphCell>& cells)
{
    for (const SGlyphCell& cell : cells) {
        bitmap.setPixel(cell.X, cell.Y, YELLOW);
        bitmap.setPixel(cell.X + cell.Width - 1, cell.Y + cell.Height, RED);
    }
    bitmap.setPixel(0, 0, YELLOW);
    bitmap.setPixel(1, 0, RED);
    bitmap.setPixel(2, 0, BLACK);
}

// Letters, digits, spaces, '-' and '_' stay; separators, dots, control and other
// characters become '_'.
core::stringc safeFileNamePart(const c8* face)
{
    core::stringc safe(face);
    for (u32 i = 0; i < safe.size(); ++i) {
        const c8 c = safe[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '
            || c == '-' || c == '_';
        if (!plain)
            safe[i] = '_';
    }
    return safe;
}

core::stringc cacheKey(const c8* descriptor)
{
    core::stringc key(descriptor);
    key.trim(" \t\n\r");
    return key.makeLower();
}

} // namespace

CQueltWin32FontManager::CQueltWin32FontManager(video::IVideoDriver* driver, gui::IGUIEnvironment* gui)
    : VideoDriver(driver), GUIEnvironment(gui)
{
    if (VideoDriver)
        VideoDriver->grab();
    if (GUIEnvironment)
        GUIEnvironment->grab();
}

CQueltWin32FontManager::~CQueltWin32FontManager()
{
    if (VideoDriver)
        VideoDriver->drop();
    if (GUIEnvironment)
        GUIEnvironment->drop();
}

gui::IGUIFont* CQueltWin32FontManager::getFont(const c8* descriptor)
{
    if (!GUIEnvironment)
        return nullptr;
    const core::stringc key = cacheKey(descriptor);
    if (gui::IGUIFont* cached = GUIEnvironment->getFont(key.c_str(), false))
        return cached;
    SFontDescriptor font;
    if (!parseFontDescriptor(descriptor, font))
        return nullptr;
    return createFont(font.Size, font.Face.c_str(), font.isBold(), font.isItalic(), key.c_str());
}

gui::IGUIFont* CQueltWin32FontManager::createFont(s32 size, const c8* face, bool bold, bool italic,
                                                  const c8* cacheName)
{
    std::unique_ptr<ISystemFontRasterizer> font = createSystemFontRasterizer(size, face, bold, italic);
    if (!font)
        return nullptr;
    const std::vector<SGlyphCell> cells = layOutCells(*font);
    if (cells.empty() || !font->createBitmap(BITMAP_WIDTH, bitmapHeight(cells.back())))
        return nullptr;
    for (const SGlyphCell& cell : cells)
        font->drawCharacter(cell.Char, cell.X + cell.Reach.Left, cell.Y);
    drawMarkers(*font, cells);

    const core::stringc fileName = makeFileName(getTemporaryFolder(), face, size, bold, italic);
    if (!saveBitmapToFile(*font, fileName.c_str()))
        return nullptr;
    gui::IGUIFont* loaded = loadFont(fileName.c_str(), cacheName);
    setHangs(loaded, cells);
    return loaded;
}

core::stringc CQueltWin32FontManager::makeFileName(const core::stringc& folder, const c8* face, s32 size, bool bold,
                                                   bool italic)
{
    core::stringc name(folder);
    name += "velquard_";
    name += safeFileNamePart(face);
    name += "_";
    name += size;
    name += bold ? "_t" : "_f";
    name += italic ? "_t" : "_f";
    name += ".bmp";
    return name;
}

bool CQueltWin32FontManager::saveBitmapToFile(ISystemFontRasterizer& bitmap, const c8* fileName)
{
    SFontBitmapPixels pixels;
    if (!VideoDriver || !bitmap.readPixels(pixels))
        return false;
    const std::vector<u8> file = buildBitmapFile(pixels);
    return !file.empty() && replaceFile(fileName, file);
}

gui::IGUIFont* CQueltWin32FontManager::loadFont(const c8* fileName, const c8* cacheName)
{
    gui::IGUIFont* font = GUIEnvironment->getFont(fileName, true);
    if (!font)
        return nullptr;
    GUIEnvironment->renameFont(fileName, cacheName);
    if (video::ITexture* texture = VideoDriver->findTexture(fileName))
        VideoDriver->renameTexture(texture, cacheName);
    return font;
}
