// GUI elements showing text in system fonts, drawn by the second software renderer: the text
// stands where the face puts it on the lines the elements lay out (the lines as high as the
// face's own, its glyphs on the face's baseline), and no element cuts a glyph row of it. The
// ink expected is the text rendered by the system font alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/gui/IGUITable.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/software/softwareDriverFactories.h"
#include "player/nodes/CQueltWin32FontManager.h"
#include "player/nodes/ISystemFontRasterizer.h"
#include "player/nodes/fontDescriptor.h"
#include "tests/player/nodes/nodeTestSupport.h"
#include "tests/player/nodes/systemFontInk.h"

using namespace tarn;
using namespace tarn::fonttest;

namespace {

// Glyph pixels are read from the rasterizer's 24-bit bitmaps, which GDI's are not.
#ifndef _WIN32

const core::dimension2d<s32> SCREEN(400, 300);
const video::SColor SCREEN_COLOUR(255, 40, 60, 90);

// The font the skin hands the elements: the system font, noting where it was asked to draw
// the last text that was not empty.
class CNotingFont : public gui::IGUIFont
{
public:
    explicit CNotingFont(gui::IGUIFont* font) : Font(font) { Font->grab(); }
    ~CNotingFont() override { Font->drop(); }

    void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter, bool vcenter,
              const core::rect<s32>* clip) override
    {
        if (text && *text) {
            const core::dimension2d<s32> size = Font->getDimension(text);
            Pen.X = position.UpperLeftCorner.X + (hcenter ? (position.getWidth() - size.Width) >> 1 : 0);
            Pen.Y = position.UpperLeftCorner.Y + (vcenter ? (position.getHeight() - size.Height) >> 1 : 0);
        }
        Font->draw(text, position, color, hcenter, vcenter, clip);
    }
    core::dimension2d<s32> getDimension(const wchar_t* text) const override { return Font->getDimension(text); }
    s32 getCharacterFromPos(const wchar_t* text, s32 x) const override { return Font->getCharacterFromPos(text, x); }
    gui::E_GUI_FONT_TYPE getType() const override { return Font->getType(); }
    void setKerningWidth(s32 kerning) override { Font->setKerningWidth(kerning); }
    void setKerningHeight(s32 kerning) override { Font->setKerningHeight(kerning); }
    s32 getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const override
    {
        return Font->getKerningWidth(thisLetter, previousLetter);
    }
    s32 getKerningHeight() const override { return Font->getKerningHeight(); }

    core::position2d<s32> Pen;

private:
    gui::IGUIFont* Font;
};

class SystemFontText : public ::testing::Test
{
protected:
    SystemFontText()
        : FileSystem(io::createFileSystem()),
          Driver(video::createCinderDriver(SCREEN, false, FileSystem, nullptr)),
          Environment(gui::createGUIEnvironment(FileSystem, Driver, nullptr)),
          Fonts(new CQueltWin32FontManager(Driver, Environment))
    {
    }

    ~SystemFontText() override
    {
        Fonts->drop();
        Environment->drop();
        Driver->drop();
        FileSystem->drop();
    }

    video::IImage* shoot()
    {
        Driver->beginScene(true, true, SCREEN_COLOUR);
        Environment->drawAll();
        return Driver->createScreenShot();
    }

    static s32 change(video::IImage* withText, video::IImage* without, s32 x, s32 y)
    {
        const video::SColor a = withText->getPixel(static_cast<u32>(x), static_cast<u32>(y));
        const video::SColor b = without->getPixel(static_cast<u32>(x), static_cast<u32>(y));
        return std::abs(static_cast<s32>(a.getRed()) - static_cast<s32>(b.getRed()))
            + std::abs(static_cast<s32>(a.getGreen()) - static_cast<s32>(b.getGreen()))
            + std::abs(static_cast<s32>(a.getBlue()) - static_cast<s32>(b.getBlue()));
    }

    // The pixels that the text changed: strong ones (at least half as much as the most
    // changed, which full coverage gives) and any.
    static void compare(video::IImage* withText, video::IImage* without, SInk& strong, SInk& any)
    {
        s32 most = 0;
        for (s32 y = 0; y < SCREEN.Height; ++y) {
            for (s32 x = 0; x < SCREEN.Width; ++x)
                most = std::max(most, change(withText, without, x, y));
        }
        for (s32 y = 0; y < SCREEN.Height; ++y) {
            for (s32 x = 0; x < SCREEN.Width; ++x) {
                const s32 changed = change(withText, without, x, y);
                if (changed > 0)
                    any.add(x, y);
                if (2 * changed >= most)
                    strong.add(x, y);
            }
        }
    }

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    gui::IGUIEnvironment* Environment;
    CQueltWin32FontManager* Fonts;
    doctest::ScopedTemporaryFolder Folder;
};

// An element showing a text; show(false) takes the text away (or hides the row), leaving all
// else as it was.
struct SElement
{
    const c8* Name;
    const wchar_t* Text;
    std::function<gui::IGUIElement*(gui::IGUIEnvironment&, s32 lineHeight)> Add;
    std::function<void(gui::IGUIElement&, const wchar_t* text)> SetText;
};

const SElement ELEMENTS[] = {
    {"label one line high", L"Preview image:",
     [](gui::IGUIEnvironment& gui, s32 h) { return gui.addStaticText(L"", core::rect<s32>(20, 20, 300, 20 + h)); },
     [](gui::IGUIElement& e, const wchar_t* text) { e.setText(text); }},
    {"button", L"Clicks: 5",
     [](gui::IGUIEnvironment& gui, s32 h) { return gui.addButton(core::rect<s32>(20, 20, 220, 28 + h)); },
     [](gui::IGUIElement& e, const wchar_t* text) { e.setText(text); }},
    {"edit box", L"Quick jumping fox",
     [](gui::IGUIEnvironment& gui, s32 h) { return gui.addEditBox(L"", core::rect<s32>(20, 20, 300, 28 + h)); },
     [](gui::IGUIElement& e, const wchar_t* text) { e.setText(text); }},
    {"list box", L"Gallery: play",
     [](gui::IGUIEnvironment& gui, s32) {
         gui::IGUIListBox* list = gui.addListBox(core::rect<s32>(20, 20, 300, 200));
         list->addItem(L"");
         return list;
     },
     [](gui::IGUIElement& e, const wchar_t* text) { static_cast<gui::IGUIListBox&>(e).setItem(0, text, -1); }},
    {"table cell", L"Typography",
     [](gui::IGUIEnvironment& gui, s32) {
         gui::IGUITable* table = gui.addTable(core::rect<s32>(20, 20, 300, 200));
         table->addColumn(L"");
         table->setColumnWidth(0, 250);
         table->addRow(0);
         return table;
     },
     [](gui::IGUIElement& e, const wchar_t* text) { static_cast<gui::IGUITable&>(e).setCellText(0, 0, text); }},
};

TEST_F(SystemFontText, ElementsShowWholeLinesWhereTheFaceAndTheirLayoutPutThem)
{
    for (const c8* descriptor : {"#fnt_10;x;Arial;Normal;Normal;False", "#fnt_14;x;Times New Roman;Italic;Bold;False",
                                 "#fnt_20;x;DejaVu Sans;Normal;Normal;False"}) {
        SFontDescriptor face;
        ASSERT_TRUE(parseFontDescriptor(descriptor, face));
        gui::IGUIFont* font = Fonts->getFont(descriptor);
        ASSERT_NE(font, nullptr) << descriptor;
        std::unique_ptr<ISystemFontRasterizer> alone =
            createSystemFontRasterizer(face.Size, face.Face.c_str(), face.isBold(), face.isItalic());
        const s32 lineHeight = alone->getLine().Height;
        EXPECT_EQ(font->getDimension(L"A").Height, lineHeight) << descriptor << ": lines are the face's";

        CNotingFont* noting = new CNotingFont(font);
        for (gui::E_GUI_DEFAULT_FONT which : {gui::EGDF_DEFAULT, gui::EGDF_BUTTON})
            Environment->getSkin()->setFont(noting, which);
        noting->drop();
        for (const SElement& element : ELEMENTS) {
            SCOPED_TRACE(std::string(descriptor) + ", " + element.Name);
            gui::IGUIElement* shown = element.Add(*Environment, lineHeight);
            element.SetText(*shown, element.Text);
            video::IImage* withText = shoot();
            const core::position2d<s32> pen = noting->Pen;
            element.SetText(*shown, L"");
            video::IImage* without = shoot();
            SInk strong, any;
            compare(withText, without, strong, any);
            withText->drop();
            without->drop();
            const core::rect<s32> box = shown->getAbsoluteClippingRect();
            shown->remove();

            const SInk expected = renderedAlone(face, element.Text).movedBy(pen.X, pen.Y);
            EXPECT_TRUE(near(strong, expected)) << "drawn " << strong << ", the face puts it at " << expected;
            EXPECT_TRUE(box.isPointInside(core::position2d<s32>(any.Left, any.Top))
                        && box.isPointInside(core::position2d<s32>(any.Right, any.Bottom)))
                << "ink " << any << " in the element's box";
        }
    }
}

// Glyphs that reach above or below their line (accents over accented capitals, descenders,
// the dollar's stroke) show whole in each of an element's lines, the first and the
// last as the middle one: their ink is as tall.
struct SLines
{
    const c8* Name;
    // Shows the text in line i of three and empty lines elsewhere; the line pitch.
    std::function<gui::IGUIElement*(gui::IGUIEnvironment&, s32 lineHeight)> Add;
    std::function<void(gui::IGUIElement&, u32 line, const wchar_t* text)> SetLine;
};

const SLines LINES[] = {
    {"static text",
     [](gui::IGUIEnvironment& gui, s32 h) {
         return gui.addStaticText(L"", core::rect<s32>(20, 20, 380, 20 + 3 * h));
     },
     [](gui::IGUIElement& e, u32 line, const wchar_t* text) {
         core::stringw lines[3] = {L"", L"", L""};
         lines[line] = text;
         e.setText((lines[0] + L"\n" + lines[1] + L"\n" + lines[2]).c_str());
     }},
    {"list box",
     [](gui::IGUIEnvironment& gui, s32 h) {
         gui::IGUIListBox* list = gui.addListBox(core::rect<s32>(20, 20, 380, 22 + 3 * (h + 4)));
         for (u32 i = 0; i < 3; ++i)
             list->addItem(L"");
         return list;
     },
     [](gui::IGUIElement& e, u32 line, const wchar_t* text) {
         for (u32 i = 0; i < 3; ++i)
             static_cast<gui::IGUIListBox&>(e).setItem(i, i == line ? text : L"", -1);
     }},
    {"table header and rows",
     [](gui::IGUIEnvironment& gui, s32 h) {
         gui::IGUITable* table = gui.addTable(core::rect<s32>(20, 20, 380, 23 + 3 * (h + 4)));
         table->addColumn(L"");
         table->addRow(0);
         table->addRow(1);
         return table;
     },
     [](gui::IGUIElement& e, u32 line, const wchar_t* text) {
         gui::IGUITable& table = static_cast<gui::IGUITable&>(e);
         table.removeColumn(0);
         table.addColumn(line == 0 ? text : L"");
         table.setColumnWidth(0, 340);
         table.setCellText(0, 0, line == 1 ? text : L"");
         table.setCellText(1, 0, line == 2 ? text : L"");
     }},
};

TEST_F(SystemFontText, GlyphsReachingBeyondTheirLineShowWholeInTheFirstAndLastLines)
{
    const wchar_t* text = L"\u00c9\u00c5$@\u01d7 gyQ";
    for (const c8* descriptor : {"#fnt_28;x;Arial;Normal;Normal;False", "#fnt_20;x;Times New Roman;Normal;Normal;False"}) {
        gui::IGUIFont* font = Fonts->getFont(descriptor);
        ASSERT_NE(font, nullptr) << descriptor;
        for (gui::E_GUI_DEFAULT_FONT which : {gui::EGDF_DEFAULT, gui::EGDF_BUTTON})
            Environment->getSkin()->setFont(font, which);
        const s32 lineHeight = font->getDimension(L"A").Height;
        for (const SLines& element : LINES) {
            SCOPED_TRACE(std::string(descriptor) + ", " + element.Name);
            gui::IGUIElement* shown = element.Add(*Environment, lineHeight);
            element.SetLine(*shown, 0, L"");
            video::IImage* without = shoot();
            SInk ink[3];
            for (u32 line = 0; line < 3; ++line) {
                element.SetLine(*shown, line, text);
                video::IImage* withText = shoot();
                SInk strong;
                compare(withText, without, strong, ink[line]);
                withText->drop();
            }
            without->drop();
            shown->remove();
            for (u32 line : {0u, 2u}) {
                EXPECT_EQ(ink[line].Bottom - ink[line].Top, ink[1].Bottom - ink[1].Top)
                    << "line " << line << " at " << ink[line] << ", the middle line at " << ink[1];
                EXPECT_FALSE(ink[line].empty());
            }
        }
    }
}

#endif

} // namespace
