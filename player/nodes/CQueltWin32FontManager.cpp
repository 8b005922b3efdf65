#include "player/nodes/CQueltWin32FontManager.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/tarnLog.h"
#include "engine/gui/CGUIFont.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/io/IReadFile.h"
#include "engine/video/IVideoDriver.h"
#include "player/nodes/ISystemFontRasterizer.h"
#include "player/nodes/fontBitmapFile.h"
#include "player/nodes/fontDescriptor.h"

using namespace tarn;

namespace {

const s32 PAGE_WIDTH = 1024;
const s32 MAX_PAGE_HEIGHT = 1024;
// Every character of the faces here up to about 100 points; at most 128 MB of texture.
const u32 MAX_PAGES = 32;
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
    u32 Page;
    SGlyphReach Reach;
};

typedef std::vector<SGlyphCell>::const_iterator CellIterator;

// Cells in rows of 1024 pixels, rows one pixel apart, on pages of up to 1024 rows; the
// characters from one that no page or none of the pages left can hold on are left out.
std::vector<SGlyphCell> layOutCells(ISystemFontRasterizer& font)
{
    std::vector<SGlyphCell> cells;
    cells.reserve(FONT_CHARACTER_COUNT);
    s32 x = 0, y = 0;
    u32 page = 0;
    for (u32 i = 0; i < FONT_CHARACTER_COUNT; ++i) {
        const wchar_t c = static_cast<wchar_t>(FONT_FIRST_CHARACTER + i);
        const core::dimension2d<s32> extent = font.getCharacterExtent(c);
        const SGlyphReach reach = font.getCharacterReach(c);
        const s32 width = reach.Left + extent.Width + reach.Right + 1;
        if (width > PAGE_WIDTH || extent.Height + 1 > MAX_PAGE_HEIGHT)
            break;
        if (x + width > PAGE_WIDTH) {
            x = 0;
            y += extent.Height + 1;
        }
        if (y + extent.Height + 1 > MAX_PAGE_HEIGHT) {
            x = 0;
            y = 0;
            if (++page == MAX_PAGES)
                break;
        }
        cells.push_back(SGlyphCell{c, width, extent.Height, x, y, page, reach});
        x += width;
    }
    return cells;
}

// The end of the page of the cell.
CellIterator pageEnd(CellIterator cell, CellIterator end)
{
    return std::find_if(cell, end, [cell](const SGlyphCell& other) { return other.Page != cell->Page; });
}

// The first cell of the page of the cell.
CellIterator pageStart(CellIterator begin, CellIterator cell)
{
    return std::partition_point(begin, cell, [cell](const SGlyphCell& other) { return other.Page < cell->Page; });
}

// The image font spaces its glyphs by their cells; a widened cell's glyph starts its reach
// before the pen and ends it before the next pen, so the text keeps the advances. Its lines
// are the face's, the taller cells overhanging them. Loading a page sets the lines again.
void fitToFace(gui::CGUIFont& font, CellIterator first, CellIterator end, const SFontLine& line)
{
    for (CellIterator cell = first; cell != end; ++cell) {
        if (cell->Reach.Left != 0 || cell->Reach.Right != 0)
            font.setHangs(cell->Char, -cell->Reach.Left, -cell->Reach.Right);
    }
    font.setLineLayout(line.Height, -line.CellRaise);
}

// The smallest power of two below which the page's last cell and its marker row fit.
s32 pageHeight(const SGlyphCell& last)
{
    s32 height = 1;
    while (height < last.Y + last.Height + 1)
        height *= 2;
    return height;
}

// A yellow pixel at each cell's upper left corner, a red one just past its lower right,
// then the reference pixels yellow, red and black at the bitmap's start.
void drawMarkers(ISystemFontRasterizer& bitmap, CellIterator first, CellIterator end)
{
    for (CellIterator cell = first; cell != end; ++cell) {
        bitmap.setPixel(cell->X, cell->Y, YELLOW);
        bitmap.setPixel(cell->X + cell->Width - 1, cell->Y + cell->Height, RED);
    }
    bitmap.setPixel(0, 0, YELLOW);
    bitmap.setPixel(1, 0, RED);
    bitmap.setPixel(2, 0, BLACK);
}

// The BMP file of one page of cells; empty when the bitmap cannot be made. The bitmap is
// let go once read.
std::vector<u8> renderPage(ISystemFontRasterizer& font, CellIterator first, CellIterator end)
{
    SFontBitmapPixels pixels;
    const bool drawn = font.createBitmap(PAGE_WIDTH, pageHeight(*(end - 1)));
    if (drawn) {
        for (CellIterator cell = first; cell != end; ++cell)
            font.drawCharacter(cell->Char, cell->X + cell->Reach.Left, cell->Y);
        drawMarkers(font, first, end);
    }
    const bool read = drawn && font.readPixels(pixels);
    font.releaseBitmap();
    return read ? buildBitmapFile(pixels) : std::vector<u8>();
}

// Adds a page's glyphs to the font under a texture name of its own; false when it could not.
bool addPage(gui::CGUIFont& font, std::vector<u8>& bitmap, const core::stringc& cacheName, const SGlyphCell& first)
{
    if (bitmap.empty())
        return false;
    core::stringc name(cacheName);
    name += " page ";
    name += static_cast<s32>(first.Page);
    io::IReadFile* file
        = io::createMemoryReadFile(bitmap.data(), static_cast<s32>(bitmap.size()), name.c_str(), false);
    const bool added = font.load(file, first.Char);
    file->drop();
    return added;
}

// Names the font for the log: "Arial at 72 points".
std::string describeFont(const c8* face, s32 size)
{
    return std::string(face) + " at " + std::to_string(size) + " points";
}

// The pages of a font after its first, each rendered when a character on it is first asked
// for. A page that cannot be made leaves its characters blank, and the log says so.
class CFontPages : public gui::IGUIFontGlyphSource
{
public:
    CFontPages(std::unique_ptr<ISystemFontRasterizer> rasterizer, std::vector<SGlyphCell> cells,
               const c8* cacheName, const std::string& description)
        : Rasterizer(std::move(rasterizer)), Cells(std::move(cells)), CacheName(cacheName),
          Description(description), Line(Rasterizer->getLine())
    {
    }

    gui::SCharacterRun makeGlyphs(gui::CGUIFont& font, wchar_t character) override
    {
        const u32 index = static_cast<u32>(character) - static_cast<u32>(FONT_FIRST_CHARACTER);
        if (index >= Cells.size())
            return gui::SCharacterRun{0, 0};
        const CellIterator cell = Cells.begin() + index;
        const CellIterator first = pageStart(Cells.begin(), cell);
        const CellIterator end = pageEnd(cell, Cells.end());
        std::vector<u8> bitmap = renderPage(*Rasterizer, first, end);
        if (addPage(font, bitmap, CacheName, *first)) {
            fitToFace(font, first, end, Line);
        } else {
            const std::string line = "The font " + Description + " could not render the characters "
                + std::to_string(static_cast<u32>(first->Char)) + " to "
                + std::to_string(static_cast<u32>((end - 1)->Char)) + ": they show blank.";
            logText(line.c_str(), LOG_WARNING);
        }
        return gui::SCharacterRun{static_cast<u16>(first->Char), static_cast<u32>((end - 1)->Char) + 1};
    }

private:
    std::unique_ptr<ISystemFontRasterizer> Rasterizer;
    const std::vector<SGlyphCell> Cells;
    const core::stringc CacheName;
    const std::string Description;
    const SFontLine Line;
};

// Tells once for each folder that a font bitmap could not be written there.
// What a bitmap that could not be written means for the overlays: nothing once the font was
// loaded from the player's own file.
const c8 UNWRITTEN_BITMAP_EFFECT[] = "overlays keep their current fonts";
const c8 UNPLACED_BITMAP_EFFECT[] = "the font was loaded all the same";

void reportUnwrittenBitmap(const core::stringc& folder, const core::stringc& fileName, const std::string& reason,
                           const c8* effect)
{
    static std::set<std::string> reportedFolders;
    if (!reportedFolders.insert(folder.c_str()).second)
        return;
    const std::string line = std::string("Could not write the font bitmap ") + fileName.c_str() + " (" + reason
        + "): " + effect + ".";
    logText(line.c_str(), LOG_WARNING);
}

// The characters past the cells have no room in the font.
void reportLeftOut(const std::string& description, const std::vector<SGlyphCell>& cells)
{
    if (cells.size() == FONT_CHARACTER_COUNT)
        return;
    const std::string line = "The font " + description + " holds the characters 32 to "
        + std::to_string(static_cast<u32>(cells.back().Char)) + " only: the others show blank.";
    logText(line.c_str(), LOG_WARNING);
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
    std::unique_ptr<ISystemFontRasterizer> rasterizer = createSystemFontRasterizer(size, face, bold, italic);
    if (!rasterizer)
        return nullptr;
    std::vector<SGlyphCell> cells = layOutCells(*rasterizer);
    if (cells.empty())
        return nullptr;
    // The first page is the font's file; the others are made as their characters are asked for.
    const CellIterator firstPageEnd = pageEnd(cells.begin(), cells.end());
    const core::stringc folder = getTemporaryFolder();
    const core::stringc fileName = makeFileName(folder, face, size, bold, italic);
    core::stringc ownFileName;
    // The page's bitmap is let go once written, before the font is loaded from the file.
    if (!saveBitmapToFile(renderPage(*rasterizer, cells.begin(), firstPageEnd), folder, fileName, ownFileName))
        return nullptr;
    // Loaded from the player's own file, which no other player replaces meanwhile.
    gui::IGUIFont* loaded = loadFont(ownFileName.c_str(), cacheName);
    putBitmapInPlace(folder, ownFileName, fileName);
    gui::CGUIFont* imageFont = dynamic_cast<gui::CGUIFont*>(loaded);
    if (!imageFont)
        return loaded;
    fitToFace(*imageFont, cells.begin(), firstPageEnd, rasterizer->getLine());
    const std::string description = describeFont(face, size);
    reportLeftOut(description, cells);
    if (firstPageEnd != cells.end()) {
        const gui::SCharacterRun later{static_cast<u16>(firstPageEnd->Char), static_cast<u32>(cells.back().Char) + 1};
        CFontPages* pages = new CFontPages(std::move(rasterizer), std::move(cells), cacheName, description);
        imageFont->setGlyphSource(pages, later);
        pages->drop();
    }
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

bool CQueltWin32FontManager::saveBitmapToFile(const std::vector<u8>& bitmap, const core::stringc& folder,
                                              const core::stringc& fileName, core::stringc& ownFileName)
{
    if (!VideoDriver || bitmap.empty())
        return false;
    std::string reason;
    if (writeOwnFile(fileName.c_str(), bitmap, ownFileName, reason))
        return true;
    reportUnwrittenBitmap(folder, fileName, reason, UNWRITTEN_BITMAP_EFFECT);
    return false;
}

void CQueltWin32FontManager::putBitmapInPlace(const core::stringc& folder, const core::stringc& ownFileName,
                                              const core::stringc& fileName)
{
    std::string reason;
    if (!moveOver(ownFileName.c_str(), fileName.c_str(), reason))
        reportUnwrittenBitmap(folder, fileName, reason, UNPLACED_BITMAP_EFFECT);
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
