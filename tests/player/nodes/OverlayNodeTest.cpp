// The 2D overlay: its rectangle, its payload and attributes, its drawing and its
// multiline layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/io/CAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/software/softwareDriverFactories.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "tests/player/nodes/nodeTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace doctest;

namespace {

class OverlayNodeTest : public NodeTest
{
protected:
    OverlayNodeTest() : NodeTest({640, 480}) {}

    CQuelt2DOverlayNode* addOverlay()
    {
        CQuelt2DOverlayNode* node = new CQuelt2DOverlayNode(Root, SceneManager, 3, Device->getGUIEnvironment(),
                                                            Device->getCursorControl(), core::vector3df(0, 0, 0));
        node->drop();
        return node;
    }

    // Multiline text in the built-in font (a descriptor that does not parse keeps it) in an
    // absolute rectangle of the width.
    CQuelt2DOverlayNode* addMultilineOverlay(const c8* text, s32 width)
    {
        CQuelt2DOverlayNode* node = addOverlay();
        io::CAttributes attributes;
        node->serializeAttributes(&attributes);
        const c8* const modes[] = {"absolute (pixels)", "relative (percent)", nullptr};
        attributes.setAttribute("Position Mode", "absolute (pixels)", modes);
        node->deserializeAttributes(&attributes);
        attributes.clear();
        node->serializeAttributes(&attributes);
        attributes.setAttribute("Width (pixels)", width);
        attributes.setAttribute("Draw Text", true);
        attributes.setAttribute("Text", text);
        attributes.setAttribute("Font", "not a descriptor");
        const c8* const alignments[] = {"top left", "center", "multiline", nullptr};
        attributes.setAttribute("Alignment", "multiline", alignments);
        node->deserializeAttributes(&attributes);
        return node;
    }

    void drawFrame()
    {
        Driver->beginScene(true, true, video::SColor(0));
        SceneManager->drawAll();
        Driver->endScene();
    }

    // The width of text in the built-in font.
    s32 widthOf(const wchar_t* text) const
    {
        return Device->getGUIEnvironment()->getBuiltInFont()->getDimension(text).Width;
    }

    std::vector<std::wstring> linesOf(const CQuelt2DOverlayNode* node) const
    {
        std::vector<std::wstring> lines;
        for (u32 i = 0; i < node->getLines().size(); ++i)
            lines.push_back(node->getLines()[i].c_str());
        return lines;
    }

    ScopedTemporaryFolder SystemFonts;
};

TEST_F(OverlayNodeTest, DefaultsSitAtTheViewportCentre)
{
    CQuelt2DOverlayNode* node = addOverlay();
    EXPECT_EQ(node->getScreenRectangle(false), core::rect<s32>(320, 240, 426, 320));
    EXPECT_EQ(node->getScreenRectangle(true), node->getScreenRectangle(false));
    EXPECT_EQ(node->getFont(), Device->getGUIEnvironment()->getBuiltInFont());
    EXPECT_EQ(node->getAutomaticCulling(), static_cast<u32>(scene::EAC_OFF));

    node->setText("score");
    node->setText(nullptr);
    EXPECT_STREQ(node->getText().c_str(), "score");
}

TEST_F(OverlayNodeTest, PayloadRoundTrip)
{
    CQuelt2DOverlayNode* source = addOverlay();
    io::CAttributes attributes;
    source->serializeAttributes(&attributes);
    attributes.setAttribute("Position Mode", "absolute (pixels)");
    source->deserializeAttributes(&attributes);
    source->setImage(addTexture("picture.png"));
    source->setText("hello");
    const Bytes bytes = payloadOf(*source);

    CQuelt2DOverlayNode* copy = addOverlay();
    readPayload(*copy, bytes, Device);
    EXPECT_TRUE(copy->isUsingAbsolutePosition());
    EXPECT_EQ(copy->getScreenRectangle(false), source->getScreenRectangle(false));
    EXPECT_STREQ(copy->getText().c_str(), "hello");
    EXPECT_EQ(copy->getImage(), source->getImage());
    EXPECT_EQ(payloadOf(*copy), bytes);
}

TEST_F(OverlayNodeTest, TruncatedPayloadKeepsWhatIsMissing)
{
    CQuelt2DOverlayNode* source = addOverlay();
    source->setText("a text that is cut");
    Bytes bytes = payloadOf(*source);
    bytes.resize(bytes.size() - 20);

    CQuelt2DOverlayNode* copy = addOverlay();
    readPayload(*copy, bytes, Device);
    EXPECT_EQ(copy->getScreenRectangle(false), source->getScreenRectangle(false));
}

TEST_F(OverlayNodeTest, AttributesRoundTripAndSwitchingModeKeepsTheRectangle)
{
    CQuelt2DOverlayNode* node = addOverlay();
    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    EXPECT_FLOAT_EQ(attributes.getAttributeAsFloat("Pos X (percent)"), 50.f);
    EXPECT_FALSE(attributes.existsAttribute("Pos X (pixels)"));
    EXPECT_FALSE(attributes.existsAttribute("Text")) << "text attributes only while text is drawn";

    attributes.setAttribute("Position Mode", "absolute (pixels)");
    node->deserializeAttributes(&attributes);
    EXPECT_TRUE(node->isUsingAbsolutePosition());
    EXPECT_EQ(node->getScreenRectangle(false), core::rect<s32>(320, 240, 426, 320));

    io::CAttributes absolute;
    node->serializeAttributes(&absolute);
    EXPECT_EQ(absolute.getAttributeAsInt("Width (pixels)"), 106);
    absolute.setAttribute("Position Mode", "relative (percent)");
    node->deserializeAttributes(&absolute);
    EXPECT_FALSE(node->isUsingAbsolutePosition());
    EXPECT_EQ(node->getScreenRectangle(false), core::rect<s32>(320, 240, 426, 320));

    io::SAttributeExchangeOptions engineForm;
    engineForm.Flags = io::EAEF_ENGINE_FORM;
    io::CAttributes engine;
    node->serializeAttributes(&engine, &engineForm);
    EXPECT_EQ(engine.getAttributeCount(), 0u);
}

TEST_F(OverlayNodeTest, AlphaIsClampedAndANewLineForcesMultiline)
{
    CQuelt2DOverlayNode* node = addOverlay();
    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    for (auto [alpha, expected] : {std::pair{300, 255u}, {-5, 0u}, {77, 77u}}) {
        attributes.setAttribute("Alpha", alpha);
        node->deserializeAttributes(&attributes);
        EXPECT_EQ(node->getBackgroundColor().getAlpha(), expected) << alpha;
    }

    const c8* const alignments[] = {"top left", "center", "multiline", nullptr};
    attributes.setAttribute("Draw Text", true);
    attributes.setAttribute("Text", "two\nlines");
    attributes.setAttribute("Alignment", "top left", alignments);
    node->deserializeAttributes(&attributes);
    EXPECT_EQ(node->getAlignment(), EOTA_MULTILINE);
}

TEST_F(OverlayNodeTest, MultilineBreaksAsTheWordsFit)
{
    const s32 fitsTwoWords = widthOf(L"aaa bbb") + 6;
    const struct
    {
        const c8* Text;
        s32 Width;
        std::vector<std::wstring> Lines;
    } cases[] = {
        {"aaa bbb ccc", fitsTwoWords, {L"aaa bbb", L"ccc"}},
        {"aaa bbb ccc", 1000, {L"aaa bbb ccc"}},
        {"one\r\ntwo", 1000, {L"one ", L"two"}},
        {"one\ntwo", 1000, {L"one ", L"two"}},
        // A word wider than the panel starts its line, which cuts it, first or after a break.
        {"abcdefgh xyz", widthOf(L"abc"), {L"abcdefgh", L"xyz"}},
        {"xyz abcdefgh xyz", widthOf(L"abc"), {L"xyz", L"abcdefgh", L"xyz"}},
        {"abcdefgh\nabcdefgh", widthOf(L"abc"), {L"abcdefgh ", L"abcdefgh"}},
    };
    for (const auto& c : cases) {
        CQuelt2DOverlayNode* node = addMultilineOverlay(c.Text, c.Width);
        drawFrame();
        EXPECT_EQ(linesOf(node), c.Lines) << c.Text;
        node->remove();
    }
}

TEST_F(OverlayNodeTest, LinesAreRebuiltOnlyWhenTheTextChanges)
{
    CQuelt2DOverlayNode* node = addMultilineOverlay("aaa bbb ccc", widthOf(L"aaa bbb") + 6);
    EXPECT_EQ(node->getFont(), Device->getGUIEnvironment()->getBuiltInFont());
    drawFrame();
    drawFrame();
    test::Allocations = 0;
    test::CountAllocations = true;
    drawFrame();
    test::CountAllocations = false;
    EXPECT_EQ(test::Allocations, 0) << "a steady overlay frame allocates nothing";

    node->setText("aaa");
    drawFrame();
    EXPECT_EQ(linesOf(node), std::vector<std::wstring>{L"aaa"});
}

TEST_F(OverlayNodeTest, LinesFollowTheTextTheWidthAndTheAlignment)
{
    // The blank line between the two line feeds stays however often the lines are broken.
    CQuelt2DOverlayNode* node = addMultilineOverlay("aaa bbb\r\n\nccc", 1000);
    const std::vector<std::wstring> wide{L"aaa bbb ", L" ", L"ccc"};
    drawFrame();
    EXPECT_EQ(linesOf(node), wide);

    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    attributes.setAttribute("Width (pixels)", widthOf(L"aaa") + 6);
    node->deserializeAttributes(&attributes);
    drawFrame();
    EXPECT_EQ(linesOf(node), (std::vector<std::wstring>{L"aaa", L"bbb ", L" ", L"ccc"})) << "narrower";

    attributes.setAttribute("Width (pixels)", 1000);
    node->deserializeAttributes(&attributes);
    drawFrame();
    EXPECT_EQ(linesOf(node), wide) << "wide again";

    // A text drawn on one line meanwhile still counts as a change for the multiline layout.
    const c8* const alignments[] = {"top left", "center", "multiline", nullptr};
    attributes.setAttribute("Text", "ddd");
    attributes.setAttribute("Alignment", "top left", alignments);
    node->deserializeAttributes(&attributes);
    drawFrame();
    attributes.setAttribute("Alignment", "multiline", alignments);
    node->deserializeAttributes(&attributes);
    drawFrame();
    EXPECT_EQ(linesOf(node), std::vector<std::wstring>{L"ddd"});
}

// A word too long for any line shows only as far as the rectangle's edge: so much of it is
// broken, with the words after it.
TEST_F(OverlayNodeTest, AMillionCharacterWordIsBrokenWithAFewAllocations)
{
    const std::string word(1000000, 'W');
    CQuelt2DOverlayNode* node = addMultilineOverlay((word + " after").c_str(), 100);
    test::Allocations = 0;
    test::CountAllocations = true;
    drawFrame();
    test::CountAllocations = false;
    // Appending the word a character at a time would allocate once per character.
    EXPECT_LT(test::Allocations, 100);
    const std::vector<std::wstring> lines = linesOf(node);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::wstring(102, L'W'));
    EXPECT_EQ(lines[1], L"after");
}

// Of a long text of words only what the rectangle can show is broken into lines, and a taller
// rectangle breaks more of it.
TEST_F(OverlayNodeTest, ALongTextIsBrokenAsFarAsItsRectangleShows)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "word ";
    CQuelt2DOverlayNode* node = addMultilineOverlay(text.c_str(), 100);
    drawFrame();
    const std::vector<std::wstring> shown = linesOf(node);
    ASSERT_GT(shown.size(), 1u);
    EXPECT_LT(shown.size(), 1000u);
    EXPECT_EQ(shown[0].substr(0, 5), L"word ");

    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    attributes.setAttribute("Height (pixels)", 800);
    node->deserializeAttributes(&attributes);
    drawFrame();
    EXPECT_GT(linesOf(node).size(), shown.size());
    EXPECT_EQ(linesOf(node)[0], shown[0]);
}

// A text on one line keeps for drawing only the characters that reach into the rectangle.
TEST_F(OverlayNodeTest, AOneLineTextKeepsOnlyWhatItsRectangleShows)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "word ";
    for (const c8* alignment : {"center", "top left"}) {
        SCOPED_TRACE(alignment);
        CQuelt2DOverlayNode* node = addMultilineOverlay(text.c_str(), 100);
        io::CAttributes attributes;
        node->serializeAttributes(&attributes);
        const c8* const alignments[] = {"top left", "center", "multiline", nullptr};
        attributes.setAttribute("Alignment", alignment, alignments);
        node->deserializeAttributes(&attributes);
        test::AllocatedBytes = 0;
        test::CountAllocations = true;
        drawFrame();
        test::CountAllocations = false;
        EXPECT_LT(test::AllocatedBytes, 16 << 10);
        node->remove();
    }
}

TEST_F(OverlayNodeTest, DrawnTextLoadsItsSystemFont)
{
    CQuelt2DOverlayNode* node = addOverlay();
    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    attributes.setAttribute("Draw Text", true);
    node->deserializeAttributes(&attributes);
    EXPECT_EQ(node->getFont(), Device->getGUIEnvironment()->getBuiltInFont()) << "no text, no font";

    attributes.clear();
    node->serializeAttributes(&attributes);
    attributes.setAttribute("Text", "shown");
    node->deserializeAttributes(&attributes);
    gui::IGUIFont* systemFont = node->getFont();
    EXPECT_NE(systemFont, Device->getGUIEnvironment()->getBuiltInFont());
    EXPECT_EQ(systemFont, Device->getGUIEnvironment()->getFont("#fnt_10;default;arial;normal;normal;false", false));

    attributes.setAttribute("Font", "10;Default;Arial;Normal;Normal;False \n");
    node->deserializeAttributes(&attributes);
    EXPECT_STREQ(node->getFontDescriptor().c_str(), "#fnt_10;Default;Arial;Normal;Normal;False");
    attributes.setAttribute("Font", "broken");
    node->deserializeAttributes(&attributes);
    EXPECT_EQ(node->getFont(), systemFont) << "a font that cannot be made keeps the last good one";

    CQuelt2DOverlayNode* copy = static_cast<CQuelt2DOverlayNode*>(node->clone());
    EXPECT_EQ(copy->getFont(), systemFont);
    EXPECT_STREQ(copy->getText().c_str(), "shown");
    EXPECT_EQ(copy->getParent(), Root);
}

// An overlay drawing its text on one line, centred or from the upper left, shows what its font
// shows drawing the whole text into the rectangle, though it draws only the characters that
// reach into it: the second software renderer's pictures of both agree pixel for pixel.
class OverlayPicture : public ::testing::Test
{
protected:
    OverlayPicture()
        : FileSystem(io::createFileSystem()),
          Driver(video::createCinderDriver(SCREEN, false, FileSystem, nullptr)),
          Environment(gui::createGUIEnvironment(FileSystem, Driver, nullptr)),
          SceneManager(scene::createSceneManager(Driver, FileSystem, nullptr, Environment))
    {
    }

    ~OverlayPicture() override
    {
        SceneManager->drop();
        Environment->drop();
        Driver->drop();
        FileSystem->drop();
    }

    // Text without a background in a rectangle of 120 x 30 pixels at (30, 25); set as an
    // action sets it, so that a line break keeps the alignment.
    CQuelt2DOverlayNode* addOverlay(const c8* text, const c8* alignment, const c8* font)
    {
        CQuelt2DOverlayNode* node = new CQuelt2DOverlayNode(SceneManager->getRootSceneNode(), SceneManager, -1,
                                                            Environment, nullptr, core::vector3df(0, 0, 0));
        node->drop();
        io::CAttributes attributes;
        node->serializeAttributes(&attributes);
        const c8* const modes[] = {"absolute (pixels)", "relative (percent)", nullptr};
        attributes.setAttribute("Position Mode", "absolute (pixels)", modes);
        attributes.setAttribute("Draw Text", true);
        node->deserializeAttributes(&attributes);
        attributes.clear();
        node->serializeAttributes(&attributes);
        attributes.setAttribute("Pos X (pixels)", 30);
        attributes.setAttribute("Pos Y (pixels)", 25);
        attributes.setAttribute("Width (pixels)", 120);
        attributes.setAttribute("Height (pixels)", 30);
        attributes.setAttribute("Draw Background", false);
        attributes.setAttribute("Text", "-");
        attributes.setAttribute("Font", font);
        const c8* const alignments[] = {"top left", "center", "multiline", nullptr};
        attributes.setAttribute("Alignment", alignment, alignments);
        node->deserializeAttributes(&attributes);
        node->setText(text);
        return node;
    }

    template <typename TDraw>
    video::IImage* shoot(const TDraw& draw)
    {
        Driver->beginScene(true, true, video::SColor(255, 40, 60, 90));
        Driver->setScale2DToViewport(true);
        draw();
        Driver->setScale2DToViewport(false);
        return Driver->createScreenShot();
    }

    static s32 differingPixels(video::IImage* a, video::IImage* b)
    {
        s32 differing = 0;
        for (u32 y = 0; y < static_cast<u32>(SCREEN.Height); ++y) {
            for (u32 x = 0; x < static_cast<u32>(SCREEN.Width); ++x)
                differing += a->getPixel(x, y).color != b->getPixel(x, y).color;
        }
        return differing;
    }

    static const core::dimension2d<s32> SCREEN;
    ScopedTemporaryFolder SystemFonts;
    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    gui::IGUIEnvironment* Environment;
    scene::ISceneManager* SceneManager;
};

const core::dimension2d<s32> OverlayPicture::SCREEN(180, 80);

TEST_F(OverlayPicture, OneLineTextShowsAsTheWholeTextDrawnIntoTheRectangle)
{
    std::string words;
    for (int i = 0; i < 400; ++i)
        words += "word" + std::to_string(i) + " ";
    const std::string lines = "line\n" + words + "\r\nlast";
    const struct
    {
        const c8* Text;
        const c8* Font;
    } texts[] = {
        {"Fits", "not a descriptor"},
        {"Fits", "14;Default;Serif;Normal;Italic;False"},
        {"two\nlines", "not a descriptor"},
        {words.c_str(), "not a descriptor"},
        {words.c_str(), "14;Default;Serif;Normal;Italic;False"},
        {lines.c_str(), "12;Default;Sans;Bold;Normal;False"},
    };
    for (const auto& text : texts) {
        for (const c8* alignment : {"center", "top left"}) {
            SCOPED_TRACE(std::string(text.Text).substr(0, 12) + " " + text.Font + " " + alignment);
            CQuelt2DOverlayNode* node = addOverlay(text.Text, alignment, text.Font);
            video::IImage* drawn = shoot([node] { node->render(); });
            const core::rect<s32> plain = node->getScreenRectangle(false);
            const core::stringw wide(text.Text);
            const bool centred = std::string(alignment) == "center";
            video::IImage* whole = shoot([&] {
                node->getFont()->draw(wide.c_str(), plain, video::SColor(0xFFFFFFFF), centred, centred, &plain);
            });
            EXPECT_EQ(differingPixels(drawn, whole), 0);
            video::IImage* empty = shoot([] {});
            EXPECT_GT(differingPixels(drawn, empty), 20) << "text shows";
            for (video::IImage* image : {drawn, whole, empty})
                image->drop();
            node->remove();
        }
    }
}

} // namespace
