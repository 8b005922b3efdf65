// The font manager: descriptors, the rendered font file's layout and marker pixels, the font
// cache and the file in the temporary folder. Glyph pixels differ between platforms and faces
// and are never compared with fixed values; where glyphs lie is compared with where the
// system font draws them alone.
#include <gtest/gtest.h>

#ifdef _WIN32
#include "engine/core/tarnWindows.h"
// The system header's old pointer words, which the tests compiled with this file use as names.
#undef near
#undef far
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/video/IImage.h"
#include "player/nodes/CQueltWin32FontManager.h"
#include "player/nodes/ISystemFontRasterizer.h"
#include "player/nodes/fontDescriptor.h"
#include "tests/engine/video/logRecorder.h"
#include "tests/player/nodes/nodeTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace doctest;

namespace {

const c8 DEFAULT_DESCRIPTOR[] = "#fnt_10;Default;Arial;Normal;Normal;False";
const video::SColor YELLOW(255, 255, 255, 0);
const video::SColor RED(255, 255, 0, 0);
const video::SColor BLACK(255, 0, 0, 0);

TEST(FontDescriptor, FieldsAreTrimmedAndTheSizeTruncated)
{
    SFontDescriptor font;
    ASSERT_TRUE(parseFontDescriptor("  #fnt_ 12.9 ; Title ; Times New Roman ;Italic;BOLD; TRUE \n", font));
    EXPECT_EQ(font.Size, 12);
    EXPECT_STREQ(font.Name.c_str(), "Title");
    EXPECT_STREQ(font.Face.c_str(), "Times New Roman");
    EXPECT_TRUE(font.isItalic());
    EXPECT_TRUE(font.isBold());
    EXPECT_TRUE(font.Flag);

    ASSERT_TRUE(parseFontDescriptor("1e1;a;b;c;d;", font)) << "the prefix is optional, exponents are read";
    EXPECT_EQ(font.Size, 10);
    EXPECT_FALSE(font.isItalic());
    EXPECT_FALSE(font.Flag);
    EXPECT_FALSE(parseFontDescriptor("#fnt_10;Default;Arial;Normal;Normal", font));

    EXPECT_STREQ(fontDescriptorToAttributeText(" #fnt_10;a;b;c;d;e\t").c_str(), "10;a;b;c;d;e");
    EXPECT_STREQ(fontDescriptorFromAttributeText("10;a;b;c;d;e\r\n").c_str(), "#fnt_10;a;b;c;d;e");
}

TEST(FontManagerFileName, UnsafeFaceCharactersAreReplaced)
{
    const struct
    {
        const c8* Face;
        const c8* Expected;
    } cases[] = {
        {"Arial", "/t/velquard_Arial_10_f_f.bmp"},
        {"../x", "/t/velquard____x_10_f_f.bmp"},
        {"a/b\\c", "/t/velquard_a_b_c_10_f_f.bmp"},
        {"Times New Roman\n\x01", "/t/velquard_Times New Roman___10_f_f.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CQueltWin32FontManager::makeFileName("/t/", c.Face, 10, false, false).c_str(), c.Expected);
    EXPECT_STREQ(CQueltWin32FontManager::makeFileName("/t/", "Arial", 12, true, false).c_str(),
                 "/t/velquard_Arial_12_t_f.bmp");

    // A face of a document's making may be long; its safe form is not built a character at a time.
    const std::string longFace(100000, '.');
    test::Allocations = 0;
    test::CountAllocations = true;
    const core::stringc name = CQueltWin32FontManager::makeFileName("/t/", longFace.c_str(), 10, false, false);
    test::CountAllocations = false;
    EXPECT_LT(test::Allocations, 20);
    EXPECT_EQ(std::string(name.c_str()), "/t/velquard_" + std::string(100000, '_') + "_10_f_f.bmp");
}

// Runs each test with its own temporary folder.
class FontManagerTest : public NodeTest
{
protected:
    FontManagerTest() : Fonts(new CQueltWin32FontManager(Driver, Device->getGUIEnvironment())) {}
    ~FontManagerTest() override { Fonts->drop(); }

    std::filesystem::path fontFile(const c8* name) const { return Folder.path() / name; }

    ScopedTemporaryFolder Folder;
    CQueltWin32FontManager* Fonts;
};

// The marker pixels of a rendered font bitmap: yellow cell corners and red cell ends.
struct SMarkers
{
    std::map<s32, std::vector<s32>> YellowByRow;
    std::map<s32, std::vector<s32>> RedByRow;
    u32 Yellow = 0;
    u32 Red = 0;
};

SMarkers findMarkers(video::IImage* image)
{
    SMarkers markers;
    const core::dimension2d<s32> size = image->getDimension();
    for (s32 y = 0; y < size.Height; ++y) {
        for (s32 x = 0; x < size.Width; ++x) {
            const u32 colour = image->getPixel(static_cast<u32>(x), static_cast<u32>(y)).color | 0xFF000000u;
            if (colour == YELLOW.color) {
                markers.YellowByRow[y].push_back(x);
                ++markers.Yellow;
            } else if (colour == RED.color && !(x == 1 && y == 0)) {
                markers.RedByRow[y].push_back(x);
                ++markers.Red;
            }
        }
    }
    return markers;
}

TEST_F(FontManagerTest, RenderedFileHasTheImageFontLayout)
{
    gui::IGUIFont* font = Fonts->getFont(DEFAULT_DESCRIPTOR);
    ASSERT_NE(font, nullptr);
    const std::filesystem::path file = fontFile("velquard_Arial_10_f_f.bmp");
    ASSERT_TRUE(std::filesystem::is_regular_file(file));

    video::IImage* image = Driver->createImageFromFile(file.string().c_str());
    ASSERT_NE(image, nullptr);
    const core::dimension2d<s32> size = image->getDimension();
    EXPECT_EQ(size.Width, 1024);
    EXPECT_EQ(size.Height & (size.Height - 1), 0) << "a power of two";
    EXPECT_EQ(image->getPixel(0, 0).color | 0xFF000000u, YELLOW.color);
    EXPECT_EQ(image->getPixel(1, 0).color | 0xFF000000u, RED.color);
    EXPECT_EQ(image->getPixel(2, 0).color | 0xFF000000u, BLACK.color);

    const SMarkers markers = findMarkers(image);
    image->drop();
    EXPECT_EQ(markers.Yellow, 1480u) << "every character fits a 10-point font";
    EXPECT_EQ(markers.Red, 1480u);
    ASSERT_FALSE(markers.RedByRow.empty());
    const s32 cy = markers.RedByRow.begin()->first;
    s32 rowTop = 0;
    for (const auto& [y, starts] : markers.YellowByRow) {
        EXPECT_EQ(y, rowTop) << "rows are cy + 1 apart";
        rowTop += cy + 1;
        const auto ends = markers.RedByRow.find(y + cy);
        ASSERT_NE(ends, markers.RedByRow.end()) << "row " << y;
        ASSERT_EQ(ends->second.size(), starts.size());
        for (size_t i = 0; i < starts.size(); ++i) {
            const s32 next = i + 1 < starts.size() ? starts[i + 1] : ends->second[i] + 1;
            EXPECT_EQ(ends->second[i], next - 1) << "cells touch; the red column is the gap";
            EXPECT_LE(ends->second[i], 1023);
        }
    }
    EXPECT_LE(rowTop, size.Height);
    EXPECT_GT(rowTop * 2, size.Height) << "the smallest power of two";

    gui::IGUIFontBitmap* bitmapFont = dynamic_cast<gui::IGUIFontBitmap*>(font);
    ASSERT_NE(bitmapFont, nullptr);
    EXPECT_EQ(bitmapFont->getSpriteBank()->getPositions().size(), 1480u) << "the image font finds every cell";
    // Lines are the face's, whatever the cells' height.
    std::unique_ptr<ISystemFontRasterizer> face = createSystemFontRasterizer(10, "Arial", false, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(font->getDimension(L"A").Height, face->getLine().Height);
    EXPECT_LE(face->getLine().Height + face->getLine().CellRaise, cy);
}

std::vector<wchar_t> everyCharacter()
{
    std::vector<wchar_t> characters;
    for (u32 i = 0; i < FONT_CHARACTER_COUNT; ++i)
        characters.push_back(static_cast<wchar_t>(FONT_FIRST_CHARACTER + i));
    return characters;
}

std::string descriptorOf(const c8* face, s32 size)
{
    return "#fnt_" + std::to_string(size) + ";x;" + face + ";Normal;Normal;False";
}

#ifndef _WIN32
// Faces that fontconfig substitutes on most systems, with glyphs that reach beyond the
// substitute's ascender, descender or advances.
const struct SFace
{
    const c8* Face;
    s32 Size;
    const c8* Descriptor;
    const c8* FileName;
} FACES[] = {
    {"Arial", 10, DEFAULT_DESCRIPTOR, "velquard_Arial_10_f_f.bmp"},
    {"Arial", 16, "#fnt_16;Large;Arial;Normal;Normal;False", "velquard_Arial_16_f_f.bmp"},
    {"DejaVu Sans", 10, "#fnt_10;Plain;DejaVu Sans;Normal;Normal;False", "velquard_DejaVu Sans_10_f_f.bmp"},
    {"Times New Roman", 12, "#fnt_12;Serif;Times New Roman;Normal;Normal;False",
     "velquard_Times New Roman_12_f_f.bmp"},
};

// A glyph drawn alone, its cell (its advance widened by its reach, the cell height) in the
// middle of a bitmap three cells high and as wide again on both sides.
struct SLoneGlyph
{
    core::rect<s32> Cell;
    // Pixels outside the cell, and at the cell's upper left, which the marker takes.
    u32 Stray = 0;
    u64 Ink = 0;
};

u8 greyAt(const SFontBitmapPixels& pixels, s32 x, s32 y)
{
    const size_t rowSize = (static_cast<size_t>(pixels.Width) * 3 + 3) & ~static_cast<size_t>(3);
    return pixels.Bits[rowSize * static_cast<size_t>(pixels.Height - 1 - y) + static_cast<size_t>(x) * 3 + 2];
}

SLoneGlyph drawAlone(ISystemFontRasterizer& font, wchar_t c)
{
    const s32 height = font.getCharacterExtent(c).Height;
    const SGlyphReach reach = font.getCharacterReach(c);
    const s32 width = reach.Left + font.getCharacterExtent(c).Width + reach.Right;
    SLoneGlyph glyph;
    glyph.Cell = core::rect<s32>(height, height, height + width, 2 * height);
    SFontBitmapPixels pixels;
    if (!font.createBitmap(width + 2 * height, 3 * height))
        return glyph;
    font.drawCharacter(c, height + reach.Left, height);
    font.readPixels(pixels);
    for (s32 y = 0; y < pixels.Height; ++y) {
        for (s32 x = 0; x < pixels.Width; ++x) {
            const u8 grey = greyAt(pixels, x, y);
            glyph.Ink += grey;
            const bool corner = x == glyph.Cell.UpperLeftCorner.X && y == glyph.Cell.UpperLeftCorner.Y;
            if (grey != 0 && (corner || !glyph.Cell.isPointInside(core::position2d<s32>(x, y))))
                ++glyph.Stray;
        }
    }
    return glyph;
}

TEST(SystemFontRasterizer, GlyphsStayInTheCellsItReports)
{
    for (const SFace& face : FACES) {
        std::unique_ptr<ISystemFontRasterizer> font = createSystemFontRasterizer(face.Size, face.Face, false, false);
        ASSERT_NE(font, nullptr) << face.Face;
        std::string stray;
        for (u32 i = 0; i < FONT_CHARACTER_COUNT; ++i) {
            const wchar_t c = static_cast<wchar_t>(FONT_FIRST_CHARACTER + i);
            EXPECT_EQ(font->getCharacterExtent(c).Height, font->getCharacterExtent(L' ').Height);
            if (drawAlone(*font, c).Stray != 0)
                stray += " " + std::to_string(c);
        }
        EXPECT_EQ(stray, "") << face.Face << " " << face.Size << ": characters reaching out of their cells";
    }
}

// The image font's glyph boxes in its order: an upper-left marker opens a box, a lower-right
// one closes the oldest open box.
std::vector<core::rect<s32>> glyphBoxes(video::IImage* image)
{
    std::vector<core::rect<s32>> boxes;
    size_t closed = 0;
    const core::dimension2d<s32> size = image->getDimension();
    for (s32 y = 0; y < size.Height; ++y) {
        for (s32 x = 0; x < size.Width; ++x) {
            const u32 colour = image->getPixel(static_cast<u32>(x), static_cast<u32>(y)).color | 0xFF000000u;
            if (colour == YELLOW.color)
                boxes.push_back(core::rect<s32>(x, y, x, y));
            else if (colour == RED.color && !(x == 1 && y == 0) && closed < boxes.size())
                boxes[closed++].LowerRightCorner = core::position2d<s32>(x, y);
        }
    }
    return boxes;
}

u64 inkInside(video::IImage* image, const core::rect<s32>& box)
{
    u64 ink = 0;
    for (s32 y = box.UpperLeftCorner.Y; y < box.LowerRightCorner.Y; ++y) {
        for (s32 x = box.UpperLeftCorner.X; x < box.LowerRightCorner.X; ++x) {
            const video::SColor pixel = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
            if (pixel.getRed() == pixel.getBlue())
                ink += pixel.getRed();
        }
    }
    return ink;
}

TEST_F(FontManagerTest, EveryGlyphIsWholeInItsOwnCellAndKeepsItsAdvance)
{
    for (const SFace& face : FACES) {
        SCOPED_TRACE(face.Descriptor);
        gui::IGUIFont* font = Fonts->getFont(face.Descriptor);
        ASSERT_NE(font, nullptr);
        video::IImage* image = Driver->createImageFromFile(fontFile(face.FileName).string().c_str());
        ASSERT_NE(image, nullptr);
        const std::vector<core::rect<s32>> boxes = glyphBoxes(image);
        ASSERT_EQ(boxes.size(), FONT_CHARACTER_COUNT);

        std::unique_ptr<ISystemFontRasterizer> alone = createSystemFontRasterizer(face.Size, face.Face, false, false);
        ASSERT_NE(alone, nullptr);
        std::string cut, spaced;
        for (u32 i = 0; i < boxes.size(); ++i) {
            const wchar_t c[2] = {static_cast<wchar_t>(FONT_FIRST_CHARACTER + i), 0};
            // The cell holds all of its glyph's pixels and none of another glyph's.
            if (inkInside(image, boxes[i]) != drawAlone(*alone, c[0]).Ink)
                cut += " " + std::to_string(c[0]);
            // The pen moves by the advance; the glyph starts its reach left of the pen.
            const SGlyphReach reach = alone->getCharacterReach(c[0]);
            if (font->getDimension(c).Width != alone->getCharacterExtent(c[0]).Width
                || font->getKerningWidth(c) != -reach.Right || font->getKerningWidth(c, c) != -reach.Right - reach.Left)
                spaced += " " + std::to_string(c[0]);
        }
        image->drop();
        EXPECT_EQ(cut, "") << "characters cut or overlapped in the font bitmap";
        EXPECT_EQ(spaced, "") << "characters whose advance or hangs changed";
    }
}

// Pixels of at least half coverage, which the null driver's 16-bit textures keep as ink.
u32 strongInk(video::ITexture* texture, const core::rect<s32>& box)
{
    const u8* pixels = static_cast<const u8*>(texture->lock(true));
    const bool wide = texture->getColorFormat() == video::ECF_A8R8G8B8;
    u32 ink = 0;
    for (s32 y = box.UpperLeftCorner.Y; y < box.LowerRightCorner.Y; ++y) {
        const u8* row = pixels + static_cast<size_t>(y) * texture->getPitch();
        for (s32 x = box.UpperLeftCorner.X; x < box.LowerRightCorner.X; ++x) {
            const bool strong = wide ? reinterpret_cast<const u32*>(row)[x] >= 0x80000000u
                                     : (reinterpret_cast<const u16*>(row)[x] & 0x8000) != 0;
            ink += strong ? 1 : 0;
        }
    }
    texture->unlock();
    return ink;
}

u32 strongInkAlone(ISystemFontRasterizer& font, wchar_t c)
{
    const SGlyphReach reach = font.getCharacterReach(c);
    const core::dimension2d<s32> extent = font.getCharacterExtent(c);
    SFontBitmapPixels pixels;
    if (!font.createBitmap(reach.Left + extent.Width + reach.Right + 1, extent.Height))
        return 0;
    font.drawCharacter(c, reach.Left, 0);
    font.readPixels(pixels);
    u32 ink = 0;
    for (s32 y = 0; y < pixels.Height; ++y) {
        for (s32 x = 0; x < pixels.Width; ++x)
            ink += greyAt(pixels, x, y) >= 0x80 ? 1 : 0;
    }
    return ink;
}

// The characters, asked for in the order given, that lack their own whole glyph in the font.
std::string charactersWithoutTheirGlyph(gui::IGUIFontBitmap& font, const c8* face, s32 size,
                                        const std::vector<wchar_t>& characters)
{
    std::unique_ptr<ISystemFontRasterizer> alone = createSystemFontRasterizer(size, face, false, false);
    if (!alone)
        return "all: no system font";
    gui::IGUISpriteBank* bank = font.getSpriteBank();
    std::set<u32> sprites;
    std::string missing;
    for (const wchar_t c : characters) {
        const u32 sprite = font.getSpriteNoFromChar(&c);
        const bool own = sprite < bank->getSprites().size() && sprites.insert(sprite).second;
        const gui::SGUISpriteFrame* frame = own ? &bank->getSprites()[sprite].Frames[0] : nullptr;
        video::ITexture* texture = frame ? bank->getTexture(frame->textureNumber) : nullptr;
        if (!texture || strongInk(texture, bank->getPositions()[frame->rectNumber]) != strongInkAlone(*alone, c))
            missing += " " + std::to_string(c);
    }
    return missing;
}

// Every character 32 to 1511 has its own glyph, whole, at every size. Drawing them all at
// every size from 8 to 72 points takes too long for the suite: the sizes are those where a
// single font bitmap lost characters, the smallest, and 72, which takes the most pages, its
// characters asked for in order and from the last to the first (pages made out of order).
TEST_F(FontManagerTest, EveryCharacterHasItsWholeGlyphAtEverySize)
{
    const struct
    {
        const c8* Face;
        s32 Size;
        bool Backwards;
    } fonts[] = {{"Arial", 8, false},       {"Arial", 28, false},       {"Arial", 32, false},
                 {"DejaVu Sans", 22, false}, {"DejaVu Sans", 24, false}, {"DejaVu Sans", 72, false},
                 {"Arial", 72, true}};
    for (const auto& f : fonts) {
        const std::string descriptor = descriptorOf(f.Face, f.Size);
        SCOPED_TRACE(descriptor);
        auto* font = dynamic_cast<gui::IGUIFontBitmap*>(Fonts->getFont(descriptor.c_str()));
        ASSERT_NE(font, nullptr);
        std::vector<wchar_t> characters = everyCharacter();
        if (f.Backwards)
            std::reverse(characters.begin(), characters.end());
        EXPECT_EQ(charactersWithoutTheirGlyph(*font, f.Face, f.Size, characters), "")
            << "characters without their whole glyph";
    }
}

#endif

// A font renders its first page at creation and each other one when a character on it is
// first drawn or measured: ASCII costs one page at 72 points, a Hebrew letter one more.
TEST_F(FontManagerTest, PagesAreRenderedWhenTheirCharactersAreFirstAskedFor)
{
    std::wstring ascii;
    for (wchar_t c = 32; c < 127; ++c)
        ascii += c;
    for (const c8* face : {"Arial", "DejaVu Sans"}) {
        SCOPED_TRACE(face);
        auto* font = dynamic_cast<gui::IGUIFontBitmap*>(Fonts->getFont(descriptorOf(face, 72).c_str()));
        ASSERT_NE(font, nullptr);
        gui::IGUISpriteBank* bank = font->getSpriteBank();
        EXPECT_EQ(bank->getTextureCount(), 1u);
        font->getDimension(ascii.c_str());
        font->draw(ascii.c_str(), core::rect<s32>(0, 0, 640, 480), video::SColor(0xFFFFFFFF));
        EXPECT_EQ(bank->getTextureCount(), 1u);
        font->draw(L"\u05D0", core::rect<s32>(0, 0, 640, 480), video::SColor(0xFFFFFFFF));
        EXPECT_EQ(bank->getTextureCount(), 2u);
    }
}

// A document's narrow text is widened with sign extension, so a byte from 0x80 up is no
// character of the font: "Caf\xE9" shows "Caf" and a blank, though the font has its "é".
TEST_F(FontManagerTest, NarrowTextShowsItsBytesFrom0x80Blank)
{
    auto* font = dynamic_cast<gui::IGUIFontBitmap*>(Fonts->getFont(DEFAULT_DESCRIPTOR));
    ASSERT_NE(font, nullptr);
    const core::stringw widened(core::stringc("Caf\xE9"));
    ASSERT_EQ(widened.size(), 4u);
    const wchar_t acute[] = {0xE9, 0};
    EXPECT_EQ(font->getSpriteNoFromChar(&widened[3]), font->getSpriteNoFromChar(L" "));
    EXPECT_EQ(font->getDimension(widened.c_str()), font->getDimension(L"Caf "));
    EXPECT_EQ(font->getSpriteNoFromChar(acute), 0xE9u - 32);
}

TEST_F(FontManagerTest, FontsAreRenderedOnceAndFoundByTheirDescriptor)
{
    gui::IGUIFont* font = Fonts->getFont(DEFAULT_DESCRIPTOR);
    ASSERT_NE(font, nullptr);
    const std::string key = "#fnt_10;default;arial;normal;normal;false";
    EXPECT_EQ(Device->getGUIEnvironment()->getFont(key.c_str(), false), font);
    EXPECT_NE(Driver->findTexture(key.c_str()), nullptr) << "the texture is renamed too";

    std::filesystem::remove(fontFile("velquard_Arial_10_f_f.bmp"));
    EXPECT_EQ(Fonts->getFont(" #FNT_10;DEFAULT;ARIAL;normal;NORMAL;FALSE\n"), font);
    EXPECT_FALSE(std::filesystem::exists(fontFile("velquard_Arial_10_f_f.bmp"))) << "not rendered again";

    gui::IGUIFont* cut = Fonts->getFont("#fnt_10.9;Other;Arial;Normal;Normal;False");
    EXPECT_NE(cut, nullptr);
    EXPECT_NE(cut, font) << "another descriptor is another font";
    EXPECT_TRUE(std::filesystem::exists(fontFile("velquard_Arial_10_f_f.bmp"))) << "10.9 points render as 10";

    EXPECT_NE(Fonts->getFont("#fnt_12;x;Times New Roman;Italic;BOLD;true"), nullptr);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder.path()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"velquard_Arial_10_f_f.bmp", "velquard_Times New Roman_12_t_t.bmp"}))
        << "each font's file is in place, and no player's own file is left";
}

TEST_F(FontManagerTest, BadDescriptorsGiveNoFont)
{
    for (const c8* descriptor : {"#fnt_10;Default;Arial;Normal;Normal", "#fnt_1e3;Huge;Arial;Normal;Normal;False",
                                 "garbage"})
        EXPECT_EQ(Fonts->getFont(descriptor), nullptr) << descriptor;
    // Sizes that give no pixel height: GDI takes 0 as its default height and a negative size
    // as a cell height, while FreeType makes no font of them.
    for (const c8* descriptor : {"#fnt_-8;Negative;Arial;Normal;Normal;False", "#fnt_0;Zero;Arial;Normal;Normal;False"})
#ifdef _WIN32
        EXPECT_NE(Fonts->getFont(descriptor), nullptr) << descriptor;
#else
        EXPECT_EQ(Fonts->getFont(descriptor), nullptr) << descriptor;
#endif

    CQueltWin32FontManager* withoutGUI = new CQueltWin32FontManager(Driver, nullptr);
    EXPECT_EQ(withoutGUI->getFont(DEFAULT_DESCRIPTOR), nullptr);
    withoutGUI->drop();
}

TEST_F(FontManagerTest, UnsafeFacesStayInTheTemporaryFolder)
{
    std::filesystem::create_directory(fontFile("sub"));
    const ScopedEnvironment temporary(ScopedEnvironment::temporaryFolderVariable(), fontFile("sub").string());
    for (const c8* descriptor : {"#fnt_10;a;../x;Normal;Normal;False", "#fnt_10;a;a/b;Normal;Normal;False"})
        EXPECT_NE(Fonts->getFont(descriptor), nullptr) << descriptor;
    EXPECT_TRUE(std::filesystem::exists(fontFile("sub/velquard____x_10_f_f.bmp")));
    EXPECT_TRUE(std::filesystem::exists(fontFile("sub/velquard_a_b_10_f_f.bmp")));
    EXPECT_FALSE(std::filesystem::exists(fontFile("x_10_f_f.bmp")));
}

// Past what 32 pages hold, a huge font keeps the characters that fit, and the log names the
// last of them.
TEST_F(FontManagerTest, AHugeFontKeepsTheCharactersThatFitAndSaysSo)
{
    tarn::testing::CLogRecorder log;
    auto* font = dynamic_cast<gui::IGUIFontBitmap*>(Fonts->getFont("#fnt_250;x;Arial;Normal;Normal;False"));
    ASSERT_NE(font, nullptr);
    const std::vector<wchar_t> characters = everyCharacter();
    font->getDimension(std::wstring(characters.begin(), characters.end()).c_str());
    const u32 held = font->getSpriteBank()->getSprites().size();
    EXPECT_GT(held, 0u);
    EXPECT_LT(held, FONT_CHARACTER_COUNT);
    EXPECT_EQ(font->getSpriteBank()->getTextureCount(), 32u);
    const std::string said = "The font Arial at 250 points holds the characters 32 to " + std::to_string(31 + held)
        + " only: the others show blank.";
    EXPECT_TRUE(log.has(said)) << said;
}

// The system's text for a file in a folder that does not exist, as its tools give it.
std::string pathNotFoundText()
{
#ifdef _WIN32
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_PATH_NOT_FOUND, 0, text,
                   sizeof(text), nullptr);
    std::string reason = text;
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back())))
        reason.pop_back();
    return reason;
#else
    return std::strerror(ENOENT);
#endif
}

// A temporary folder that cannot take the font bitmap gives no font, so overlays keep theirs;
// the log names the file once for the folder.
TEST_F(FontManagerTest, AFolderThatCannotTakeTheBitmapIsNamedOnce)
{
    const std::filesystem::path missing = fontFile("missing");
    const ScopedEnvironment temporary(ScopedEnvironment::temporaryFolderVariable(), missing.string());
    tarn::testing::CLogRecorder log;
    EXPECT_EQ(Fonts->getFont(DEFAULT_DESCRIPTOR), nullptr);
    EXPECT_EQ(Fonts->getFont("#fnt_12;x;Arial;Normal;Normal;False"), nullptr);
    std::vector<std::string> told;
    for (const std::string& line : log.Lines) {
        if (line.rfind("Could not write the font bitmap ", 0) == 0)
            told.push_back(line);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find((missing / "velquard_Arial_10_f_f.bmp").string()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("(" + pathNotFoundText() + ")"), std::string::npos) << told[0];
}

// Players started together write the same font file at once, each reading its own file as it
// loads the font and then putting it in the shared file's place: every write, read and
// replace succeeds, the reads find their files whole, and no file of a writer's own is left.
TEST_F(FontManagerTest, PlayersWritingOneFontFileAtOnceNeverCollide)
{
    const std::string name = fontFile("velquard_Arial_72_f_f.bmp").string();
    std::vector<u8> bytes(300000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<u8>(i * 7);
    std::atomic<u32> failed(0), cut(0);
    std::mutex told;
    std::string reason;
    const auto play = [&]() {
        for (int i = 0; i < 25; ++i) {
            std::string why;
            core::stringc own;
            if (!writeOwnFile(name.c_str(), bytes, own, why)) {
                ++failed;
                const std::lock_guard<std::mutex> lock(told);
                reason = why;
                continue;
            }
            std::vector<char> read;
            {
                std::ifstream in(own.c_str(), std::ios::binary);
                read.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            if (read.size() != bytes.size() || std::memcmp(read.data(), bytes.data(), bytes.size()) != 0)
                ++cut;
            if (!moveOver(own.c_str(), name.c_str(), why)) {
                ++failed;
                const std::lock_guard<std::mutex> lock(told);
                reason = why;
            }
        }
    };
    std::vector<std::thread> players;
    for (int i = 0; i < 4; ++i)
        players.emplace_back(play);
    for (std::thread& player : players)
        player.join();
    const std::lock_guard<std::mutex> lock(told);
    EXPECT_EQ(failed, 0u) << reason;
    EXPECT_EQ(cut, 0u);
    u32 files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder.path()))
        files += entry.path().string() == name ? 0 : 1;
    EXPECT_EQ(files, 0u) << "files of a writer's own left behind";
}

TEST_F(FontManagerTest, PlantedLinkIsReplacedNotFollowed)
{
    const std::filesystem::path victim = fontFile("victim.txt");
    std::ofstream(victim) << "keep";
    std::error_code linkFailure;
    std::filesystem::create_symlink(victim, fontFile("velquard_Arial_10_f_f.bmp"), linkFailure);
    if (linkFailure)
        GTEST_SKIP() << "this system makes no symbolic links";

    EXPECT_NE(Fonts->getFont(DEFAULT_DESCRIPTOR), nullptr);
    EXPECT_FALSE(std::filesystem::is_symlink(fontFile("velquard_Arial_10_f_f.bmp")));
    std::string content;
    std::ifstream(victim) >> content;
    EXPECT_EQ(content, "keep");
}

} // namespace
