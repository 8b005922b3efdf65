// Billboard text: one camera-facing quad per character, cut from a bitmap font's sprite bank.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/CGUISpriteBank.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/scene/nodes/CBillboardTextSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/ITexture.h"

#include <utility>
#include <vector>

using namespace tarn;
using namespace guitest;

namespace {

// A bitmap font whose characters map to sprites by their code minus 'A'; each sprite has
// one frame on the texture and rectangle the test gives it, and its glyph the hangs given.
class CGlyphFont : public gui::IGUIFontBitmap
{
public:
    CGlyphFont(gui::E_GUI_FONT_TYPE type = gui::EGFT_BITMAP) : Type(type), Bank(new gui::CGUISpriteBank(nullptr)) {}
    ~CGlyphFont() override { Bank->drop(); }

    void addGlyph(u32 texture, const core::rect<s32>& rect, s32 underhang = 0, s32 overhang = 0)
    {
        Hangs.push_back({underhang, overhang});
        Bank->getPositions().push_back(rect);
        gui::SGUISprite sprite;
        sprite.Frames.push_back({texture, Bank->getPositions().size() - 1});
        Bank->getSprites().push_back(sprite);
    }

    void draw(const wchar_t*, const core::rect<s32>&, video::SColor, bool, bool, const core::rect<s32>*) override {}
    core::dimension2d<s32> getDimension(const wchar_t*) const override { return {0, LineHeight}; }
    s32 getCharacterFromPos(const wchar_t*, s32) const override { return -1; }
    gui::E_GUI_FONT_TYPE getType() const override { return Type; }
    void setKerningWidth(s32) override {}
    void setKerningHeight(s32) override {}
    // As the image font: this letter's overhang and the previous letter's underhang.
    s32 getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const override
    {
        return (thisLetter ? hangsOf(*thisLetter).second + (previousLetter ? hangsOf(*previousLetter).first : 0) : 0);
    }
    std::pair<s32, s32> hangsOf(wchar_t c) const
    {
        const size_t glyph = static_cast<size_t>(c - L'A');
        return glyph < Hangs.size() ? Hangs[glyph] : std::pair<s32, s32>(0, 0);
    }
    s32 getKerningHeight() const override { return 0; }
    gui::IGUISpriteBank* getSpriteBank() const override { return Bank; }
    u32 getSpriteNoFromChar(const wchar_t* c) const override { return static_cast<u32>(*c - L'A'); }
    s32 getGlyphTop() const override { return GlyphTop; }

    gui::E_GUI_FONT_TYPE Type;
    gui::CGUISpriteBank* Bank;
    std::vector<std::pair<s32, s32>> Hangs;
    // The font's lines; without a line height every glyph spans the line.
    s32 LineHeight = 0;
    s32 GlyphTop = 0;
};

class BillboardTextFixture : public GUIFixture
{
protected:
    void SetUp() override
    {
        GUIFixture::SetUp();
        Manager = scene::createSceneManager(Driver, FileSystem, nullptr, Environment);
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
        for (const c8* name : {"glyphs0", "glyphs1"})
            Font.Bank->addTexture(Driver->addTexture(core::dimension2d<s32>(64, 64), name));
    }

    void TearDown() override
    {
        Manager->drop();
        GUIFixture::TearDown();
    }

    scene::CBillboardTextSceneNode* addText(const wchar_t* text, f32 width)
    {
        return static_cast<scene::CBillboardTextSceneNode*>(Manager->addBillboardTextSceneNode(
            &Font, text, nullptr, core::dimension2d<f32>(width, 2), core::vector3df(0, 0, 0), -1,
            video::SColor(0xFFFF0000), video::SColor(0xFF0000FF)));
    }

    // Left and right x of the quad whose vertices start at first in buffer.
    static std::pair<f32, f32> quadSpan(scene::IMeshBuffer* buffer, u32 first)
    {
        return {buffer->getPosition(first + 2).X, buffer->getPosition(first).X};
    }

    CGlyphFont Font;
    scene::ISceneManager* Manager = nullptr;
};

TEST_F(BillboardTextFixture, QuadsShareTheWidthByTexelWidthAndSpanTheLineCentred)
{
    Font.addGlyph(0, core::rect<s32>(0, 0, 10, 8));
    Font.addGlyph(0, core::rect<s32>(10, 0, 40, 8));
    scene::CBillboardTextSceneNode* node = addText(L"AB", 8);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), scene::ESNT_TEXT);
    EXPECT_EQ(node->clone(nullptr, nullptr, nullptr), nullptr);
    ASSERT_EQ(node->getMaterialCount(), 2u);
    EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(node->getMaterial(0).ZWriteEnable);
    EXPECT_EQ(node->getMaterial(1).getTexture(0), Font.Bank->getTexture(1));

    Manager->drawAll();
    scene::IMeshBuffer* buffer = node->getMesh()->getMeshBuffer(0);
    ASSERT_EQ(buffer->getVertexCount(), 8u);
    const std::pair<f32, f32> first = quadSpan(buffer, 0);
    const std::pair<f32, f32> second = quadSpan(buffer, 4);
    EXPECT_FLOAT_EQ(first.first, -4.f);
    EXPECT_FLOAT_EQ(first.second, -2.f);
    EXPECT_FLOAT_EQ(second.first, -2.f);
    EXPECT_FLOAT_EQ(second.second, 4.f);
    EXPECT_FLOAT_EQ(buffer->getPosition(0).Y, -1.f); // the lower edge, half the height below
    EXPECT_FLOAT_EQ(buffer->getPosition(1).Y, 1.f);
}

// A glyph wider than its advance (reaching 2 texels beyond it on both sides, as the system
// fonts' italics do) overhangs its neighbours: the pens keep the advances, and the line of
// advances spans the width, centred.
TEST_F(BillboardTextFixture, GlyphsReachingBeyondTheirAdvancesKeepThePens)
{
    Font.addGlyph(0, core::rect<s32>(0, 0, 10, 8));
    Font.addGlyph(0, core::rect<s32>(10, 0, 24, 8), -2, -2);
    const struct
    {
        const wchar_t* Text;
        std::vector<std::pair<f32, f32>> Quads;
    } cases[] = {
        {L"ABA", {{-15, -5}, {-7, 7}, {5, 15}}},
        {L"BA", {{-12, 2}, {0, 10}}},
        {L"AB", {{-10, 0}, {-2, 12}}},
    };
    for (const auto& c : cases) {
        scene::CBillboardTextSceneNode* node = addText(c.Text, 10.f * static_cast<f32>(c.Quads.size()));
        Manager->drawAll();
        scene::IMeshBuffer* buffer = node->getMesh()->getMeshBuffer(0);
        for (u32 i = 0; i < c.Quads.size(); ++i) {
            const std::pair<f32, f32> quad = quadSpan(buffer, 4 * i);
            EXPECT_NEAR(quad.first, c.Quads[i].first, 1e-4f) << core::stringc(c.Text).c_str() << " " << i;
            EXPECT_NEAR(quad.second, c.Quads[i].second, 1e-4f) << core::stringc(c.Text).c_str() << " " << i;
        }
        node->remove();
    }
}

// Lines 10 texels high span the billboard's height of 2: glyph boxes taller than the line,
// drawn 2 texels above its top, reach beyond the billboard as the font's draw reaches beyond
// the line; a box as tall as the line from its top spans the billboard.
TEST_F(BillboardTextFixture, GlyphBoxesStandOnTheFontsLineWithTheirOwnHeights)
{
    Font.addGlyph(0, core::rect<s32>(0, 0, 8, 14));
    Font.addGlyph(0, core::rect<s32>(8, 0, 16, 10));
    Font.LineHeight = 10;
    const struct
    {
        s32 GlyphTop;
        f32 Spans[2][2]; // the top and bottom of each quad
    } cases[] = {
        {-2, {{1.4f, -1.4f}, {1.4f, -0.6f}}},
        {0, {{1.f, -1.8f}, {1.f, -1.f}}},
    };
    for (const auto& c : cases) {
        Font.GlyphTop = c.GlyphTop;
        scene::CBillboardTextSceneNode* node = addText(L"AB", 8);
        Manager->drawAll();
        scene::IMeshBuffer* buffer = node->getMesh()->getMeshBuffer(0);
        for (u32 i = 0; i < 2; ++i) {
            EXPECT_NEAR(buffer->getPosition(4 * i + 1).Y, c.Spans[i][0], 1e-4f) << c.GlyphTop << " " << i;
            EXPECT_NEAR(buffer->getPosition(4 * i).Y, c.Spans[i][1], 1e-4f) << c.GlyphTop << " " << i;
        }
        node->remove();
    }
}

TEST_F(BillboardTextFixture, CharactersOfTwoTexturesFillTwoBuffersInTextOrder)
{
    Font.addGlyph(0, core::rect<s32>(0, 0, 8, 8));
    Font.addGlyph(1, core::rect<s32>(0, 0, 8, 8));
    scene::CBillboardTextSceneNode* node = addText(L"ABAB", 8);
    const core::array<scene::CBillboardTextSceneNode::SSymbolInfo>& symbols = node->getSymbols();
    ASSERT_EQ(symbols.size(), 4u);
    const u32 expected[4][2] = {{0, 0}, {1, 0}, {0, 4}, {1, 4}}; // buffer, first vertex
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(symbols[i].bufNo, expected[i][0]) << i;
        EXPECT_EQ(symbols[i].firstVert, expected[i][1]) << i;
    }
    Manager->drawAll();
    // The second "A" stands right of the first, though both sit in buffer 0.
    EXPECT_LT(node->getMesh()->getMeshBuffer(0)->getPosition(0).X, node->getMesh()->getMeshBuffer(0)->getPosition(4).X);
}

// A font adds textures as their characters are first asked for: the node gives each a buffer
// of its own, with the material of the first buffer.
TEST_F(BillboardTextFixture, ATextureTheFontAddsLaterGetsABufferOfItsOwn)
{
    Font.addGlyph(0, core::rect<s32>(0, 0, 8, 8));
    scene::CBillboardTextSceneNode* node = addText(L"A", 8);
    ASSERT_EQ(node->getMaterialCount(), 2u);
    node->getMaterial(0).Wireframe = true;

    Font.Bank->addTexture(Driver->addTexture(core::dimension2d<s32>(64, 64), "glyphs2"));
    Font.addGlyph(2, core::rect<s32>(0, 0, 8, 8));
    node->setText(L"AB");
    ASSERT_EQ(node->getSymbols().size(), 2u);
    EXPECT_EQ(node->getSymbols()[1].bufNo, 2u);
    ASSERT_EQ(node->getMaterialCount(), 3u);
    EXPECT_TRUE(node->getMaterial(2).Wireframe);
    EXPECT_EQ(node->getMaterial(2).getTexture(0), Font.Bank->getTexture(2));
    EXPECT_EQ(node->getMesh()->getMeshBuffer(2)->getIndexCount(), 6u);
}

TEST_F(BillboardTextFixture, SettingAndDrawingTextCountNoChangeToTheFontsBank)
{
    Font.addGlyph(0, core::rect<s32>(0, 0, 8, 8));
    Font.addGlyph(1, core::rect<s32>(0, 0, 8, 8));
    const u64 before = Font.Bank->changeCount();
    scene::CBillboardTextSceneNode* node = addText(L"AB", 8);
    Manager->drawAll();
    node->setText(L"BA");
    Manager->drawAll();
    EXPECT_EQ(node->getSymbols().size(), 2u);
    EXPECT_EQ(Font.Bank->changeCount(), before);
}

TEST_F(BillboardTextFixture, SizeAndColours)
{
    Font.addGlyph(0, core::rect<s32>(0, 0, 8, 8));
    scene::CBillboardTextSceneNode* node = addText(L"A", 0);
    EXPECT_EQ(node->getSize().Width, 1.f);
    node->setSize(core::dimension2d<f32>(0, 0));
    EXPECT_EQ(node->getSize(), core::dimension2d<f32>(1, 1));

    node->setColor(video::SColor(0xFF00FF00));
    video::SColor top, bottom;
    node->getColor(top, bottom);
    EXPECT_EQ(top, video::SColor(0xFFFF0000));
    EXPECT_EQ(bottom, video::SColor(0xFF0000FF));
    const video::S3DVertex* vertices =
        static_cast<const video::S3DVertex*>(node->getMesh()->getMeshBuffer(0)->getVertices());
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(vertices[i].Color, video::SColor(0xFF00FF00)) << i;
}

// Characters naming a missing sprite, rectangle or texture are left out; a line whose widths
// add up to 0 gets no layout (and no division by zero).
TEST_F(BillboardTextFixture, BadFontNumbersAreSkippedAndAZeroWidthLineIsNotLaidOut)
{
    Font.addGlyph(0, core::rect<s32>(0, 0, 0, 8)); // 'A': no width
    Font.addGlyph(7, core::rect<s32>(0, 0, 8, 8)); // 'B': a texture the bank lacks
    Font.Bank->getSprites().push_back(gui::SGUISprite()); // 'C': no frame
    Font.Bank->getSprites().push_back(gui::SGUISprite());
    Font.Bank->getSprites()[3].Frames.push_back({0, 99}); // 'D': a rectangle the bank lacks
    scene::CBillboardTextSceneNode* node = addText(L"ABCDZ", 8);
    ASSERT_EQ(node->getSymbols().size(), 1u);
    Manager->drawAll();
    const core::vector3df& corner = node->getMesh()->getMeshBuffer(0)->getPosition(0);
    EXPECT_EQ(corner, core::vector3df(0, 0, 0));
}

TEST_F(BillboardTextFixture, OnlyBitmapFontsAreTaken)
{
    CGlyphFont vectorFont(gui::EGFT_VECTOR);
    scene::IBillboardSceneNode* node = Manager->addBillboardTextSceneNode(&vectorFont, L"A");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getMaterialCount(), 0u);
    Manager->drawAll();
}

} // namespace
