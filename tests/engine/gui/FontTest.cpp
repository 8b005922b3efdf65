// Image fonts (the marker scan), XML fonts, measuring, and the environment's font cache.
#include "tests/engine/gui/guiTestSupport.h"
#include "tests/engine/video/logRecorder.h"
#include "tests/game/TempFolder.h"

#include "engine/core/tarnLog.h"
#include "engine/gui/CGUIFont.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/gui/builtInFont.h"
#include "engine/io/IReadFile.h"

#include <string>
#include <vector>

using namespace tarn;
using namespace guitest;

namespace {

const video::SColor UpperLeft(255, 255, 0, 0);
const video::SColor LowerRight(255, 0, 255, 0);
const video::SColor Background(255, 0, 0, 255);
const video::SColor Ink(255, 90, 120, 150);

// A 16 x 8 image font of three glyphs: the space (0, 0)-(3, 5), '!' (5, 0)-(8, 5) with one
// ink pixel at (6, 2), and '"' (10, 0)-(13, 5). Extra lower-right markers are appended at
// the start of the last row.
video::IImage* makeMarkerImage(video::IVideoDriver* driver, video::E_COLOR_FORMAT format, s32 extraLowerRight = 0)
{
    video::IImage* image = driver->createImage(format, core::dimension2d<s32>(16, 8));
    for (u32 y = 0; y < 8; ++y) {
        for (u32 x = 0; x < 16; ++x)
            image->setPixel(x, y, Background);
    }
    image->setPixel(1, 0, LowerRight);
    const u32 lefts[3] = {0, 5, 10};
    for (u32 left : lefts) {
        image->setPixel(left, 0, UpperLeft);
        image->setPixel(left + 3, 5, LowerRight);
    }
    image->setPixel(6, 2, Ink);
    for (s32 i = 0; i < extraLowerRight; ++i)
        image->setPixel(static_cast<u32>(i), 7, LowerRight);
    return image;
}

class FontFixture : public GUIFixture
{
protected:
    std::string writeImageFont(const std::string& name, video::E_COLOR_FORMAT format, s32 extraLowerRight = 0)
    {
        video::IImage* image = makeMarkerImage(Driver, format, extraLowerRight);
        const std::string path = Folder.file(name);
        EXPECT_TRUE(Driver->writeImageToFile(image, path.c_str()));
        image->drop();
        return path;
    }

    TempFolder Folder;
};

TEST_F(FontFixture, TheBuiltInFontHasEveryGlyphAndTheIcons)
{
    const gui::SBuiltInFontImage& image = gui::getBuiltInFontImage();
    EXPECT_EQ(image.Size, 8266u);
    EXPECT_EQ(image.Bytes[28], 4); // bits per pixel
    EXPECT_EQ(image.Bytes[46], 5); // colours

    auto* font = static_cast<gui::IGUIFontBitmap*>(Environment->getBuiltInFont());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getType(), gui::EGFT_BITMAP);
    EXPECT_EQ(font->getSpriteBank()->getSprites().size(), gui::BuiltInFontGlyphCount);
    EXPECT_EQ(font->getDimension(L"AB"), core::dimension2d<s32>(12, 8));
    const wchar_t degree[] = {0xC2, 0xB0, 0};
    EXPECT_EQ(font->getSpriteNoFromChar(&degree[1]), 0xB0u - 32);
    const wchar_t closeIcon = 32 + 227;
    EXPECT_EQ(font->getSpriteNoFromChar(&closeIcon), 227u);

    Driver->forget();
    font->draw(degree, core::rect<s32>(10, 20, 11, 21), video::SColor(0xFFFFFFFF));
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(10, 20));
    EXPECT_EQ(Driver->Images[1].Position, core::position2d<s32>(16, 20));
}

TEST_F(FontFixture, CentredDrawingHalvesTheSpareRoomTowardMinusInfinity)
{
    gui::IGUIFont* font = Environment->getBuiltInFont();
    Driver->forget();
    // "AB" is 12 x 8 in a 5 x 5 box: x moves by (5 - 12) >> 1 = -4, y by (5 - 8) >> 1 = -2.
    font->draw(L"AB", core::rect<s32>(100, 100, 105, 105), video::SColor(0xFFFFFFFF), true, true);
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(96, 98));
}

TEST_F(FontFixture, GlyphsDrawTheFirstFrameOfTheirSpritesAndSkipBrokenSpritesAndFarPens)
{
    auto* font = static_cast<gui::IGUIFontBitmap*>(Environment->getBuiltInFont());
    gui::IGUISpriteBank* bank = font->getSpriteBank();
    core::array<gui::SGUISprite>& sprites = bank->getSprites();
    const u32 e = font->getSpriteNoFromChar(L"E");
    // 'A' animated: whatever its frames' times, a glyph shows the first frame, here E's box.
    gui::SGUISprite& a = sprites[font->getSpriteNoFromChar(L"A")];
    a.Frames.push_back(a.Frames[0]);
    a.Frames[0].rectNumber = e;
    a.frameTime = 1;
    // 'B' without frames, 'C' on a missing rectangle, 'D' on a missing texture slot.
    sprites[font->getSpriteNoFromChar(L"B")].Frames.clear();
    sprites[font->getSpriteNoFromChar(L"C")].Frames[0].rectNumber = bank->getPositions().size();
    sprites[font->getSpriteNoFromChar(L"D")].Frames[0].textureNumber = bank->getTextureCount();

    Driver->forget();
    font->draw(L"ABCDE", core::rect<s32>(3, 4, 100, 20), video::SColor(0xFFFFFFFF));
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(3, 4));
    EXPECT_EQ(Driver->Images[0].Source, bank->getPositions()[e]);
    EXPECT_EQ(Driver->Images[1].Position, core::position2d<s32>(3 + font->getDimension(L"ABCD").Width, 4));
    EXPECT_EQ(Driver->Images[1].Source, bank->getPositions()[e]);

    // Only the pens inside the coordinate range draw: centring moves the second line above it.
    const s32 last = 2147483647;
    Driver->forget();
    font->draw(L"EEE", core::rect<s32>(last - 3, 0, last, 10), video::SColor(0xFFFFFFFF));
    font->draw(L"E", core::rect<s32>(0, -last - 1, 10, -last - 1), video::SColor(0xFFFFFFFF), false, true);
    ASSERT_EQ(Driver->Images.size(), 1u);
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(last - 3, 0));
}

TEST_F(FontFixture, GlyphsFollowTheBankAndTheKerningAsTheyChange)
{
    auto* font = static_cast<gui::IGUIFontBitmap*>(Environment->getBuiltInFont());
    gui::IGUISpriteBank* bank = font->getSpriteBank();
    const u32 a = font->getSpriteNoFromChar(L"A");
    const u32 e = font->getSpriteNoFromChar(L"E");
    const s32 advance = font->getDimension(L"A").Width;
    const auto drawAA = [&]() {
        Driver->forget();
        font->draw(L"AA", core::rect<s32>(0, 0, 100, 20), video::SColor(0xFFFFFFFF));
    };
    drawAA();
    ASSERT_EQ(Driver->Images.size(), 2u);

    // Rectangles appended until the array moves, and 'A' on E's rectangle.
    core::array<core::rect<s32>>& positions = bank->getPositions();
    const u32 allocated = positions.allocated_size();
    while (positions.allocated_size() == allocated)
        positions.push_back(core::rect<s32>(0, 0, 1, 1));
    bank->getSprites()[a].Frames[0].rectNumber = e;
    drawAA();
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[1].Source, bank->getPositions()[e]);

    video::ITexture* other = Driver->addTexture(core::dimension2d<s32>(8, 8), "other", video::ECF_A8R8G8B8);
    bank->setTexture(0, other);
    drawAA();
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[0].Texture, other);
    bank->setTexture(0, nullptr);
    drawAA();
    EXPECT_EQ(Driver->Images.size(), 0u);

    bank->setTexture(0, other);
    drawAA();
    font->setKerningWidth(3);
    drawAA();
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[1].Position, core::position2d<s32>(advance + 3, 0));
}

TEST_F(FontFixture, MarkerScanOfThreeImageFormats)
{
    struct SCase
    {
        const c8* Name;
        video::E_COLOR_FORMAT Format;
        u32 InkPixel;
    };
    // 24-bit ink takes its alpha from the brightness (90 + 120 + 150) / 3 = 120; 16-bit ink
    // is opaque white.
    const SCase cases[] = {{"font24.tga", video::ECF_R8G8B8, 0x78FFFFFF},
                           {"font32.tga", video::ECF_A8R8G8B8, 0x78FFFFFF},
                           {"font16.tga", video::ECF_A1R5G5B5, 0xFFFFFFFF}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = writeImageFont(c.Name, c.Format);
        auto* font = static_cast<gui::IGUIFontBitmap*>(Environment->getFont(path.c_str()));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->getSpriteBank()->getSprites().size(), 3u);
        EXPECT_EQ(font->getSpriteBank()->getPositions()[1], core::rect<s32>(5, 0, 8, 5));
        EXPECT_EQ(font->getDimension(L"!\""), core::dimension2d<s32>(6, 5));
        ASSERT_NE(Driver->LastTextureImage, nullptr);
        EXPECT_EQ(Driver->LastTextureImage->getPixel(6, 2).color, c.InkPixel);
        EXPECT_EQ(Driver->LastTextureImage->getPixel(0, 0).color, 0u);
        EXPECT_EQ(Driver->LastTextureImage->getPixel(7, 3).color, 0u);
    }
}

TEST_F(FontFixture, SurplusLowerRightMarkersFailTheFont)
{
    tarn::testing::CLogRecorder log;
    const std::string path = writeImageFont("broken.tga", video::ECF_A8R8G8B8, 4);
    EXPECT_EQ(Environment->getFont(path.c_str()), nullptr);
    EXPECT_TRUE(sawLineStarting(log.Lines, "Either no upper or lower corner pixels in the font file."));
}

TEST_F(FontFixture, MeasuringLinesAndMissingCharacters)
{
    const std::string path = writeImageFont("measure.tga", video::ECF_A8R8G8B8);
    gui::IGUIFont* font = Environment->getFont(path.c_str());
    ASSERT_NE(font, nullptr);
    // Two lines over CR LF: twice the height, the wider line's width.
    EXPECT_EQ(font->getDimension(L"!!\r\n!"), core::dimension2d<s32>(6, 10));
    EXPECT_EQ(font->getDimension(L"!\n!\r!"), core::dimension2d<s32>(3, 15));
    EXPECT_EQ(font->getDimension(L""), core::dimension2d<s32>(0, 5));
    // 'x' is not in the font: it measures as the space (width 3).
    EXPECT_EQ(font->getDimension(L"x"), font->getDimension(L" "));
    EXPECT_EQ(font->getCharacterFromPos(L"!!", 3), 0);
    EXPECT_EQ(font->getCharacterFromPos(L"!!", 4), 1);
    EXPECT_EQ(font->getCharacterFromPos(L"!!", 7), -1);
    font->setKerningWidth(2);
    EXPECT_EQ(font->getDimension(L"!!").Width, 10);
}

TEST_F(FontFixture, HangsSetAfterLoadingMoveGlyphsAndPens)
{
    const std::string path = writeImageFont("hangs.tga", video::ECF_A8R8G8B8);
    auto* font = static_cast<gui::CGUIFont*>(Environment->getFont(path.c_str()));
    ASSERT_NE(font, nullptr);
    // '!' (width 3) drawn one pixel left of its pen and advancing 0; 'A' is not in the font,
    // so the space's area that it measures with stays as it was.
    font->setHangs(L'!', -1, -2);
    font->setHangs(L'A', 5, 5);
    const wchar_t high[] = {0x400, 0};
    const struct
    {
        const wchar_t* Text;
        s32 Width;
    } widths[] = {{L"!", 0}, {L"!\"", 3}, {L"A", 3}, {high, 3}};
    for (const auto& c : widths)
        EXPECT_EQ(font->getDimension(c.Text).Width, c.Width);
    EXPECT_EQ(font->getKerningWidth(L"!", L"!"), -3);

    Driver->forget();
    font->draw(L"!\"", core::rect<s32>(10, 0, 100, 10), video::SColor(0xFFFFFFFF));
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[0].Position.X, 9);
    EXPECT_EQ(Driver->Images[1].Position.X, 10);

    // The space's area is every unmapped character's, below and above 256.
    font->setHangs(L' ', 1, 0);
    EXPECT_EQ(font->getDimension(L"A").Width, 4);
    EXPECT_EQ(font->getDimension(high).Width, 4);
    Driver->forget();
    font->draw(L"A", core::rect<s32>(10, 0, 100, 10), video::SColor(0xFFFFFFFF));
    ASSERT_EQ(Driver->Images.size(), 1u);
    EXPECT_EQ(Driver->Images[0].Position.X, 11);
}

// Lines keep the height given, however tall the glyphs; glyphs are drawn from their offset
// to the line's top, also when centred.
TEST_F(FontFixture, LinesKeepTheirLayoutAndTallGlyphsOverhangThem)
{
    const std::string path = writeImageFont("lines.tga", video::ECF_A8R8G8B8);
    auto* font = static_cast<gui::CGUIFont*>(Environment->getFont(path.c_str()));
    ASSERT_NE(font, nullptr);
    font->setLineLayout(3, -2);
    EXPECT_EQ(font->getDimension(L"!\n!!"), core::dimension2d<s32>(6, 6));
    EXPECT_EQ(font->getDimension(L""), core::dimension2d<s32>(0, 3));

    Driver->forget();
    font->draw(L"!", core::rect<s32>(10, 20, 100, 30), video::SColor(0xFFFFFFFF));
    // Centred in 11 rows: the line starts (11 - 3) / 2 = 4 rows down, its glyph 2 above it.
    font->draw(L"!", core::rect<s32>(10, 20, 13, 31), video::SColor(0xFFFFFFFF), false, true);
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(10, 18));
    EXPECT_EQ(Driver->Images[1].Position, core::position2d<s32>(10, 22));
    EXPECT_EQ(Driver->Images[0].Source.getHeight(), 5) << "the glyph is drawn whole";
}

// An image loaded into a font that has characters adds the next characters, drawn from a
// texture of their own; an image whose markers do not pair fails and adds what it closed.
TEST_F(FontFixture, FurtherImagesAddTheNextCharactersOnTexturesOfTheirOwn)
{
    const std::string first = writeImageFont("page0.tga", video::ECF_A8R8G8B8);
    auto* font = static_cast<gui::CGUIFont*>(Environment->getFont(first.c_str()));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->load(writeImageFont("page1.tga", video::ECF_R8G8B8).c_str()));
    gui::IGUISpriteBank* bank = font->getSpriteBank();
    ASSERT_EQ(bank->getTextureCount(), 2u);
    ASSERT_EQ(bank->getSprites().size(), 6u);
    EXPECT_EQ(font->getSpriteNoFromChar(L"%"), 5u);
    const gui::SGUISpriteFrame& frame = bank->getSprites()[5].Frames[0];
    EXPECT_EQ(frame.textureNumber, 1u);
    EXPECT_EQ(bank->getPositions()[frame.rectNumber], core::rect<s32>(10, 0, 13, 5));
    EXPECT_EQ(font->getDimension(L"&"), font->getDimension(L" ")) << "past the last image: the space";

    Driver->forget();
    font->draw(L"!$", core::rect<s32>(0, 0, 100, 10), video::SColor(0xFFFFFFFF));
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[0].Texture, bank->getTexture(0));
    EXPECT_EQ(Driver->Images[1].Texture, bank->getTexture(1));
    EXPECT_EQ(Driver->Images[1].Source, core::rect<s32>(5, 0, 8, 5));

    tarn::testing::CLogRecorder log;
    EXPECT_FALSE(font->load(writeImageFont("broken.tga", video::ECF_A8R8G8B8, 4).c_str()));
    EXPECT_TRUE(sawLineStarting(log.Lines, "Either no upper or lower corner pixels in the font file."));
    EXPECT_EQ(font->getSpriteNoFromChar(L"%"), 5u) << "the characters before stay";
}

// Loads the marker image's three glyphs at the first character of its run, or nothing, and
// counts what it is asked for.
class CMarkerGlyphSource : public gui::IGUIFontGlyphSource
{
public:
    CMarkerGlyphSource(const std::string& image, gui::SCharacterRun run) : Image(image), Run(run) {}

    gui::SCharacterRun makeGlyphs(gui::CGUIFont& font, wchar_t character) override
    {
        Asked.push_back(character);
        if (!Image.empty()) {
            io::IReadFile* file = io::createReadFile(Image.c_str());
            EXPECT_TRUE(font.load(file, static_cast<wchar_t>(Run.First)));
            file->drop();
        }
        return Run;
    }

    std::string Image;
    gui::SCharacterRun Run;
    std::vector<wchar_t> Asked;
};

// A character of the glyph source's run is made when first drawn, measured or looked up, its
// run once; what draws it, in the same call, finds its glyph. The font lets the source go once
// it has asked for every character of the run.
TEST_F(FontFixture, AGlyphSourceMakesEachRunWhenACharacterOfItIsFirstAskedFor)
{
    const struct
    {
        const c8* Way;
        void (*Ask)(gui::CGUIFont& font, const wchar_t* text);
    } ways[] = {
        {"draw", [](gui::CGUIFont& f, const wchar_t* t) { f.draw(t, core::rect<s32>(0, 0, 100, 10), video::SColor(0xFFFFFFFF)); }},
        {"getDimension", [](gui::CGUIFont& f, const wchar_t* t) { f.getDimension(t); }},
        {"getCharacterFromPos", [](gui::CGUIFont& f, const wchar_t* t) { f.getCharacterFromPos(t, 1); }},
        {"getKerningWidth", [](gui::CGUIFont& f, const wchar_t* t) { f.getKerningWidth(t + 1, t); }},
        {"getSpriteNoFromChar", [](gui::CGUIFont& f, const wchar_t* t) { f.getSpriteNoFromChar(t + 1); }},
    };
    const std::string first = writeImageFont("first.tga", video::ECF_A8R8G8B8);
    const std::string later = writeImageFont("later.tga", video::ECF_A8R8G8B8);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        auto* font = new gui::CGUIFont(Environment, way.Way);
        ASSERT_TRUE(font->load(first.c_str()));
        // '#', '$' and '%' follow the three glyphs of the first image; '!' at 0x100 is beyond.
        auto* source = new CMarkerGlyphSource(later, gui::SCharacterRun{L'#', L'&'});
        font->setGlyphSource(source, gui::SCharacterRun{L'#', L'&'});
        Driver->forget();
        way.Ask(*font, L"!$");
        ASSERT_EQ(source->Asked, std::vector<wchar_t>{L'$'});
        EXPECT_EQ(font->getSpriteBank()->getTextureCount(), 2u);
        EXPECT_EQ(font->getSpriteNoFromChar(L"$"), 4u);
        EXPECT_EQ(font->getDimension(L"%"), core::dimension2d<s32>(3, 5));
        if (std::string(way.Way) == "draw") {
            ASSERT_EQ(Driver->Images.size(), 2u);
            EXPECT_EQ(Driver->Images[1].Texture, font->getSpriteBank()->getTexture(1));
            EXPECT_EQ(Driver->Images[1].Source, core::rect<s32>(5, 0, 8, 5));
        }
        EXPECT_EQ(source->getReferenceCount(), 1) << "let go once its run is made";
        source->drop();
        font->drop();
    }
}

// A source that makes nothing leaves its run blank (the space) and is asked once; characters
// outside its run and those the font holds are never asked for.
TEST_F(FontFixture, ARunTheSourceCannotMakeShowsBlankAndIsAskedOnce)
{
    auto* font = static_cast<gui::CGUIFont*>(Environment->getFont(writeImageFont("f.tga", video::ECF_A8R8G8B8).c_str()));
    ASSERT_NE(font, nullptr);
    auto* source = new CMarkerGlyphSource("", gui::SCharacterRun{L'#', 0x180});
    font->setGlyphSource(source, gui::SCharacterRun{L'!', 0x180});
    const wchar_t text[] = {L'!', 0x101, 0x17F, 0x180, L'\"', 0};
    EXPECT_EQ(font->getDimension(text), font->getDimension(L"!   \""));
    font->draw(text, core::rect<s32>(0, 0, 100, 10), video::SColor(0xFFFFFFFF));
    EXPECT_EQ(source->Asked, std::vector<wchar_t>{0x101});
    EXPECT_EQ(source->getReferenceCount(), 1);
    source->drop();
}

TEST_F(FontFixture, TheCacheKeepsCapitalsOfTheBuiltInFontAndOrdersByName)
{
    EXPECT_EQ(Environment->getFont("#DefaultFont", false), nullptr);
    EXPECT_EQ(Environment->getFont("#DefaultFont"), nullptr); // no such file
    gui::IGUIFont* builtIn = Environment->getBuiltInFont();

    // A name sorting before "#DefaultFont" takes the first place after the next lookup.
    const std::string path = writeImageFont("!first.tga", video::ECF_A8R8G8B8);
    ASSERT_EQ(Environment->getBuiltInFont(), builtIn);
    const std::string relative = "!first.tga";
    const std::string previous = FileSystem->getWorkingDirectory();
    FileSystem->changeWorkingDirectoryTo(Folder.file("").c_str());
    gui::IGUIFont* first = Environment->getFont(relative.c_str());
    FileSystem->changeWorkingDirectoryTo(previous.c_str());
    ASSERT_NE(first, nullptr);
    Environment->getFont("anything", false);
    EXPECT_EQ(Environment->getBuiltInFont(), first);

    Environment->renameFont("!FIRST.tga", "renamed");
    EXPECT_EQ(Environment->getFont("!first.tga", false), nullptr);
    EXPECT_EQ(Environment->getFont("RENAMED", false), first);
    // A new name with capitals is never found again.
    Environment->renameFont("renamed", "Capital");
    EXPECT_EQ(Environment->getFont("capital", false), nullptr);
}

TEST_F(FontFixture, FontPathsAreFoundWhateverTheirCase)
{
    std::filesystem::create_directories(Folder.file("Mixed"));
    writeImageFont("Mixed/Case.tga", video::ECF_A8R8G8B8);
    const std::string previous = FileSystem->getWorkingDirectory();
    FileSystem->changeWorkingDirectoryTo(Folder.file("").c_str());
    EXPECT_NE(Environment->getFont("MIXED/CASE.TGA"), nullptr);
    EXPECT_NE(Environment->getFont("mixed/case.tga", false), nullptr);
    FileSystem->changeWorkingDirectoryTo(previous.c_str());
}

TEST_F(FontFixture, XMLFontsReadTheirCharactersAndRefuseAbsurdTextureIndices)
{
    const std::string texture = writeImageFont("glyphs.tga", video::ECF_A8R8G8B8);
    Folder.write("font.xml", std::string("<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
                                         "<Texture index=\"0\" filename=\"glyphs.tga\" hasAlpha=\"true\" />\n"
                                         "<c c=\" \" r=\"0,0,3,5\" />\n"
                                         "<c c=\"A\" r=\"5, 0,, 9 ,5\" u=\"1\" o=\"2\" i=\"0\" />\n"
                                         "<c c=\"B\" r=\"5,0,-9,5\" i=\"7\" />\n"
                                         "</font>\n"));
    auto* font = static_cast<gui::IGUIFontBitmap*>(Environment->getFont(Folder.file("font.xml").c_str()));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getDimension(L"A"), core::dimension2d<s32>(7, 5));
    EXPECT_EQ(font->getSpriteBank()->getPositions()[2], core::rect<s32>(5, 0, 0, 0));
    // 'B' names texture slot 7, which does not exist: it draws nothing.
    Driver->forget();
    font->draw(L"AB", core::rect<s32>(0, 0, 50, 50), video::SColor(0xFFFFFFFF));
    EXPECT_EQ(Driver->Images.size(), 1u);

    tarn::testing::CLogRecorder log;
    Folder.write("huge.xml", std::string("<font type=\"bitmap\"><Texture index=\"2147483647\" filename=\"glyphs.tga\"/>"
                                         "<c c=\"A\" r=\"0,0,3,5\"/></font>"));
    EXPECT_EQ(Environment->getFont(Folder.file("huge.xml").c_str()), nullptr);
    EXPECT_TRUE(log.has("Unable to load all textures in the font, aborting"));
}

// An XML file in UTF-16 with its signature, so that characters past 255 arrive whole.
std::vector<uint8_t> utf16File(const std::u16string& text)
{
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

TEST_F(FontFixture, CharactersOnBothSidesOf255AndRedefinedOnes)
{
    writeImageFont("glyphs.tga", video::ECF_A8R8G8B8);
    // Each glyph a different width; the second 'A' comes too late to replace the first.
    Folder.write("wide.xml", utf16File(u"<font type=\"bitmap\"><Texture index=\"0\" filename=\"glyphs.tga\"/>"
                                       u"<c c=\" \" r=\"0,0,3,5\"/><c c=\"A\" r=\"0,0,4,5\"/>"
                                       u"<c c=\"\u20AC\" r=\"0,0,5,5\"/><c c=\"\u00E9\" r=\"0,0,6,5\"/>"
                                       u"<c c=\"A\" r=\"0,0,7,5\"/><c c=\"\u0100\" r=\"0,0,8,5\"/></font>"));
    // No space: missing characters take area 0, the 'A'.
    Folder.write("nospace.xml", utf16File(u"<font type=\"bitmap\"><Texture index=\"0\" filename=\"glyphs.tga\"/>"
                                          u"<c c=\"A\" r=\"0,0,4,5\"/><c c=\"\u20AC\" r=\"0,0,5,5\"/></font>"));
    auto* wide = static_cast<gui::IGUIFontBitmap*>(Environment->getFont(Folder.file("wide.xml").c_str()));
    auto* noSpace = static_cast<gui::IGUIFontBitmap*>(Environment->getFont(Folder.file("nospace.xml").c_str()));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(noSpace, nullptr);

    struct SCase
    {
        wchar_t Character;
        s32 Width;
        s32 WidthWithoutSpace;
    };
    const SCase cases[] = {
        {L' ', 3, 4},     {L'A', 4, 4},     {0x20AC, 5, 5}, {0xE9, 6, 4},   {0x100, 8, 4},
        {L'x', 3, 4},     {0x101, 3, 4},    {0xFF, 3, 4},   {0xFFFF, 3, 4},
        // Characters are 16-bit: past 0xFFFF only the low 16 bits count.
        {static_cast<wchar_t>(0x10041), 4, 4},
    };
    for (const SCase& c : cases) {
        const wchar_t text[] = {c.Character, 0};
        EXPECT_EQ(wide->getDimension(text).Width, c.Width) << std::hex << static_cast<u32>(c.Character);
        EXPECT_EQ(noSpace->getDimension(text).Width, c.WidthWithoutSpace) << std::hex << static_cast<u32>(c.Character);
    }
    const wchar_t euro = 0x20AC;
    EXPECT_EQ(wide->getSpriteNoFromChar(&euro), 2u);
    EXPECT_EQ(wide->getSpriteNoFromChar(L"A"), 1u);

    Driver->forget();
    const wchar_t text[] = {L'A', 0x20AC, 0xE9, 0x101, 0};
    wide->draw(text, core::rect<s32>(0, 0, 100, 10), video::SColor(0xFFFFFFFF));
    ASSERT_EQ(Driver->Images.size(), 4u);
    const s32 pens[] = {0, 4, 9, 15};
    const s32 widths[] = {4, 5, 6, 3};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(Driver->Images[i].Position, core::position2d<s32>(pens[i], 0)) << i;
        EXPECT_EQ(Driver->Images[i].Source.getWidth(), widths[i]) << i;
    }
}

TEST_F(FontFixture, TruncatedFontFilesFailCleanly)
{
    const gui::SBuiltInFontImage& image = gui::getBuiltInFontImage();
    Folder.write("cut.bmp", std::vector<uint8_t>(image.Bytes, image.Bytes + 2000));
    EXPECT_EQ(Environment->getFont(Folder.file("cut.bmp").c_str()), nullptr);
    Folder.write("cut.xml", std::string("<font type=\"bitmap\"><Texture index=\"0\" filena"));
    EXPECT_EQ(Environment->getFont(Folder.file("cut.xml").c_str()), nullptr);
    Folder.write("tiny.tga", std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x28,
                                                  1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(Environment->getFont(Folder.file("tiny.tga").c_str()), nullptr);
}

} // namespace
