// Static text: line breaking, alignment and colours, and its attributes.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/CGUIStaticText.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/CAttributes.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace guitest;

namespace {

// The built-in font's glyphs are 6 pixels wide and 8 high.
class StaticTextFixture : public GUIFixture
{
protected:
    gui::CGUIStaticText* addText(const wchar_t* text, const core::rect<s32>& rect, bool wordWrap)
    {
        return static_cast<gui::CGUIStaticText*>(Environment->addStaticText(text, rect, false, wordWrap));
    }
};

TEST_F(StaticTextFixture, AWordWiderThanTheLineStandsAloneOnLineTwo)
{
    // Available width 30 - 6 = 24; "abcdef" without its last character is 30 wide.
    gui::CGUIStaticText* text = addText(L"abcdef", core::rect<s32>(0, 0, 30, 40), true);
    ASSERT_EQ(text->getBrokenText().size(), 2u);
    EXPECT_STREQ(text->getBrokenText()[0].c_str(), L"");
    EXPECT_STREQ(text->getBrokenText()[1].c_str(), L"abcdef");
    EXPECT_EQ(text->getTextHeight(), 16);
}

TEST_F(StaticTextFixture, CarriageReturnLineFeedLosesItsLineFeed)
{
    gui::CGUIStaticText* text = addText(L"a\r\nb", core::rect<s32>(0, 0, 100, 40), true);
    EXPECT_STREQ(text->getText(), L"a\rb");
    ASSERT_EQ(text->getBrokenText().size(), 2u);
    EXPECT_STREQ(text->getBrokenText()[0].c_str(), L"a ");
    EXPECT_STREQ(text->getBrokenText()[1].c_str(), L"b");
}

TEST_F(StaticTextFixture, WordsFillLinesUpToTheAvailableWidth)
{
    // Width 46 - 6 = 40: "ab cd" is 30 wide, "ab cd ef" would be 48.
    gui::CGUIStaticText* text = addText(L"ab cd ef", core::rect<s32>(0, 0, 46, 40), true);
    ASSERT_EQ(text->getBrokenText().size(), 2u);
    EXPECT_STREQ(text->getBrokenText()[0].c_str(), L"ab cd");
    EXPECT_STREQ(text->getBrokenText()[1].c_str(), L"ef");
    EXPECT_EQ(text->getTextWidth(), 30);
}

// Building lines a character or a word at a time grows each line once per character or word.
TEST_F(StaticTextFixture, LongTextsBreakWithAFewAllocationsPerLine)
{
    auto repeated = [](const std::wstring& piece, u32 times) {
        std::wstring text;
        for (u32 i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const struct
    {
        const char* Name;
        std::wstring Text;
        u32 Lines;
    } cases[] = {
        {"one long word", std::wstring(1000000, L'W'), 1},
        {"one long line", repeated(L"ef ", 100000), 1},
        {"many short lines", repeated(L"ab cd\r\n", 50000), 50001},
    };
    for (const auto& c : cases) {
        gui::CGUIStaticText* text = addText(L"", core::rect<s32>(0, 0, 1 << 30, 40), true);
        test::Allocations = 0;
        test::CountAllocations = true;
        text->setText(c.Text.c_str());
        test::CountAllocations = false;
        EXPECT_EQ(text->getBrokenText().size(), c.Lines) << c.Name;
        EXPECT_LT(test::Allocations, static_cast<s32>(4 * c.Lines + 64)) << c.Name;
        text->remove();
    }
}

TEST_F(StaticTextFixture, WithoutWordWrapTheTextIsOneLineHigh)
{
    gui::CGUIStaticText* text = addText(L"a\nb\nc", core::rect<s32>(0, 0, 100, 40), false);
    EXPECT_EQ(text->getTextHeight(), 8);
}

TEST_F(StaticTextFixture, RightAlignedBorderedTextEndsAtTheRightEdge)
{
    gui::CGUIStaticText* text = addText(L"ab", core::rect<s32>(10, 10, 110, 40), false);
    text->setDrawBorder(true);
    text->setTextAlignment(gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT);
    Driver->forget();
    Environment->drawAll();
    ASSERT_EQ(Driver->Images.size(), 2u);
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(110 - 12, 40 - 8));
}

TEST_F(StaticTextFixture, DisabledTextDrawsInGrayTextAndOverrideColourWins)
{
    gui::CGUIStaticText* text = addText(L"a", core::rect<s32>(0, 0, 100, 40), false);
    gui::IGUISkin* skin = Environment->getSkin();
    text->setEnabled(false);
    Driver->forget();
    Environment->drawAll();
    ASSERT_EQ(Driver->Images.size(), 1u);
    EXPECT_EQ(Driver->Images[0].Color, skin->getColor(gui::EGDC_GRAY_TEXT));

    text->setOverrideColor(video::SColor(0xFF123456));
    Driver->forget();
    Environment->drawAll();
    EXPECT_EQ(Driver->Images[0].Color, video::SColor(0xFF123456));
}

TEST_F(StaticTextFixture, CentredWrappedLinesSitAroundTheMiddle)
{
    gui::CGUIStaticText* text = addText(L"ab\ncd", core::rect<s32>(0, 0, 100, 100), true);
    text->setTextAlignment(gui::EGUIA_CENTER, gui::EGUIA_CENTER);
    Driver->forget();
    Environment->drawAll();
    ASSERT_EQ(Driver->Images.size(), 5u); // "ab " and "cd"
    // Lines 8 high, 16 in total, from 50 - 8; "cd" is 12 wide in 100.
    EXPECT_EQ(Driver->Images[3].Position, core::position2d<s32>(44, 50));
}

TEST_F(StaticTextFixture, AttributesRoundTripWithoutTheBackgroundColour)
{
    gui::CGUIStaticText* text = addText(L"x", core::rect<s32>(0, 0, 10, 10), true);
    text->setDrawBorder(true);
    text->setOverrideColor(video::SColor(0xFF010203));
    text->setTextAlignment(gui::EGUIA_CENTER, gui::EGUIA_LOWERRIGHT);
    io::CAttributes attributes;
    text->serializeAttributes(&attributes);
    EXPECT_EQ(attributes.getAttributeName(15), std::string("Border"));

    gui::CGUIStaticText* copy = addText(nullptr, core::rect<s32>(0, 0, 1, 1), false);
    copy->deserializeAttributes(&attributes);
    EXPECT_TRUE(copy->isWordWrapEnabled());
    EXPECT_TRUE(copy->isOverrideColorEnabled());
    EXPECT_EQ(copy->getOverrideColor(), video::SColor(0xFF010203));
    io::CAttributes again;
    copy->serializeAttributes(&again);
    EXPECT_STREQ(again.getAttributeAsEnumeration("HTextAlign"), "center");
    EXPECT_STREQ(again.getAttributeAsEnumeration("VTextAlign"), "lowerRight");
}

} // namespace
