#include <gtest/gtest.h>

#include <vector>

#include "engine/video/software/cinderRasterizerFactories.h"
#include "tests/engine/video/software/cinderTestSupport.h"

namespace tarn {
namespace video {
namespace test {
namespace {

const f32 WhiteRGBA[4] = {1.f, 1.f, 1.f, 1.f};

// The columns of row y that hold colour.
std::vector<s32> columnsOf(CinderTarget& target, s32 y, u32 colour)
{
    std::vector<s32> columns;
    for (s32 x = 0; x < CinderTarget::Side; ++x)
        if (target.pixel(x, y) == colour)
            columns.push_back(x);
    return columns;
}

class CinderShapeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Shader = createTRGouraud2(Target.Depth);
        Target.bind(Shader);
    }
    void TearDown() override { Shader->drop(); }

    CinderTarget Target;
    ICinderShader* Shader = nullptr;
};

TEST_F(CinderShapeTest, SpansCoverPixelsFromCeilOfTheLeftToBeforeCeilOfTheRight)
{
    struct Case
    {
        f32 Left, Right;
        std::vector<s32> Columns;
    };
    const Case cases[] = {{3.2f, 7.0f, {4, 5, 6}}, {3.0f, 3.9f, {3}}, {3.5f, 3.9f, {}}};
    s32 row = 1;
    for (const Case& c : cases) {
        // One row: ceil(row - 0.5) .. ceil(row + 0.5) - 1.
        Target.fill(Shader, c.Left, (f32)row - 0.5f, c.Right, (f32)row + 0.5f,
                    projected(0, 0, 1.f, WhiteRGBA));
        EXPECT_EQ(columnsOf(Target, row, 0xFFFFFF), c.Columns) << c.Left << ".." << c.Right;
        EXPECT_TRUE(columnsOf(Target, row + 1, 0xFFFFFF).empty());
        row += 3;
    }
}

TEST_F(CinderShapeTest, RowsRunFromCeilOfTheTopAndFlatTrianglesDrawNothing)
{
    // Top edge exactly at 10: row 10 is its first row; the bottom vertex at 13 is not drawn.
    SCinderVertex a = projected(2, 10, 1.f, WhiteRGBA), b = projected(14, 10, 1.f, WhiteRGBA),
                  c = projected(8, 13, 1.f, WhiteRGBA);
    Shader->drawTriangle(&a, &b, &c);
    EXPECT_TRUE(columnsOf(Target, 9, 0xFFFFFF).empty());
    EXPECT_FALSE(columnsOf(Target, 10, 0xFFFFFF).empty());
    EXPECT_EQ(columnsOf(Target, 10, 0xFFFFFF).size(), 12u);
    EXPECT_FALSE(columnsOf(Target, 12, 0xFFFFFF).empty());
    EXPECT_TRUE(columnsOf(Target, 13, 0xFFFFFF).empty());

    // Both windings draw the same pixels.
    CinderTarget other;
    other.bind(Shader);
    Shader->drawTriangle(&a, &c, &b);
    for (s32 y = 0; y < CinderTarget::Side; ++y)
        EXPECT_EQ(columnsOf(other, y, 0xFFFFFF), columnsOf(Target, y, 0xFFFFFF));

    // Three vertices on one row.
    CinderTarget flat;
    flat.bind(Shader);
    SCinderVertex d = projected(2, 5, 1.f, WhiteRGBA), e = projected(8, 5, 1.f, WhiteRGBA),
                  f = projected(12, 5, 1.f, WhiteRGBA);
    Shader->drawTriangle(&d, &e, &f);
    for (s32 y = 0; y < CinderTarget::Side; ++y)
        EXPECT_TRUE(columnsOf(flat, y, 0xFFFFFF).empty());
    Target.bind(Shader);
}

TEST_F(CinderShapeTest, DepthTestPassesEqualDepthAndWritesOneOverW)
{
    Target.fill(Shader, 0, 0, 4, 4, projected(0, 0, 0.5f, WhiteRGBA));
    EXPECT_FLOAT_EQ(Target.depth(1, 1), 0.5f);
    // Farther (smaller 1/w) is hidden, equal passes again.
    const f32 red[4] = {1.f, 1.f, 0.f, 0.f};
    Target.fill(Shader, 0, 0, 4, 4, projected(0, 0, 0.25f, red));
    EXPECT_EQ(Target.pixel(1, 1), 0xFFFFFFu);
    const f32 green[4] = {1.f, 0.f, 1.f, 0.f};
    Target.fill(Shader, 0, 0, 4, 4, projected(0, 0, 0.5f, green));
    EXPECT_EQ(Target.pixel(1, 1), 0x00FF00u);
}

TEST(CinderTexelTest, NegativeCoordinatesWrapAndNoZ2KeepsTheTexelAlpha)
{
    CImage* image = solidImage(8, 8, 0x80102030);
    for (u32 y = 0; y < 8; ++y)
        image->setPixel(7, y, SColor(0x80A0B0C0));
    CSoftwareTexture2* texture = new CSoftwareTexture2(image, "columns", false);
    image->drop();
    ICinderShader* shader = createTRTextureGouraudNoZ2();
    CinderTarget target;
    target.bind(shader);

    struct Case
    {
        f32 U;
        u32 Texel;
    };
    // -0.25 texel wraps to the last column, 8.0 to column 0, 7.5 stays in column 7.
    const Case cases[] = {{-0.25f, 0x80A0B0C0}, {8.0f, 0x80102030}, {7.5f, 0x80A0B0C0}};
    for (const Case& c : cases) {
        shader->setTexture(0, texture, 0);
        target.fill(shader, 0, 0, 4, 4, projected(0, 0, 1.f, nullptr, c.U, 0.5f));
        EXPECT_EQ(target.pixel(1, 1), c.Texel) << c.U;
    }
    shader->setTexture(0, nullptr, 0);
    EXPECT_EQ(shader->getStage(0).Texture, nullptr);
    shader->drop();
    texture->drop();
}

TEST(CinderTexelTest, StageMasksPitchAndLevelOfDetail)
{
    CImage* image = solidImage(256, 256, 0xFF808080);
    CSoftwareTexture2* texture = new CSoftwareTexture2(image, "mipped", true);
    image->drop();
    ICinderShader* shader = createTRTextureGouraud2(nullptr);

    for (s32 lod : {0, 1}) {
        shader->setTexture(0, texture, lod);
        EXPECT_EQ(shader->getStage(0).XMask, 255u << 9);
        EXPECT_EQ(shader->getStage(0).YMask, 255u << 9);
        EXPECT_EQ(shader->getStage(0).PitchLog2, 10);
    }
    shader->setTexture(0, texture, 12);
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(2, 2));
    EXPECT_EQ(shader->getStage(0).XMask, 1u << 9);
    EXPECT_EQ(shader->getStage(0).PitchLog2, 3);
    EXPECT_EQ(shader->getStage(0).LodLevel, 12);
    shader->drop();
    texture->drop();
}

TEST(CinderColourTest, GouraudAlpha2BlendsByAlphaAndWritesDepthWhereverItDraws)
{
    CinderTarget target(0xFF000000);
    ICinderShader* shader = createTRGouraudAlpha2(target.Depth);
    target.bind(shader);
    const f32 halfRed[4] = {0.5f, 1.f, 0.f, 0.f};
    target.fill(shader, 0, 0, 4, 4, projected(0, 0, 1.f, halfRed));
    EXPECT_EQ(target.pixel(1, 1), 127u << 16);
    const f32 clear[4] = {0.f, 0.f, 1.f, 0.f};
    target.fill(shader, 4, 0, 8, 4, projected(0, 0, 0.75f, clear));
    EXPECT_EQ(target.pixel(5, 1), 0u);
    EXPECT_FLOAT_EQ(target.depth(5, 1), 0.75f);
    // Behind: nothing drawn, nothing written.
    target.fill(shader, 4, 0, 8, 4, projected(0, 0, 0.5f, halfRed));
    EXPECT_EQ(target.pixel(5, 1), 0u);
    EXPECT_FLOAT_EQ(target.depth(5, 1), 0.75f);
    shader->drop();
}

TEST(CinderColourTest, ReferenceRasterizerDrawsLikeTextureGouraud2)
{
    CSoftwareTexture2* texture = solidTexture(0xFFC86432);
    CinderTarget a, b;
    ICinderShader* reference = createCinderShader_Raster_Reference(a.Depth);
    ICinderShader* gouraud = createTRTextureGouraud2(b.Depth);
    a.bind(reference);
    b.bind(gouraud);
    reference->setTexture(0, texture, 0);
    gouraud->setTexture(0, texture, 0);
    const f32 grey[4] = {1.f, 0.5f, 0.5f, 0.5f};
    a.fill(reference, 1.3f, 2.2f, 9.7f, 11.1f, projected(0, 0, 1.f, grey, 0.3f, 2.6f));
    b.fill(gouraud, 1.3f, 2.2f, 9.7f, 11.1f, projected(0, 0, 1.f, grey, 0.3f, 2.6f));
    for (s32 y = 0; y < CinderTarget::Side; ++y)
        for (s32 x = 0; x < CinderTarget::Side; ++x)
            EXPECT_EQ(a.pixel(x, y), b.pixel(x, y));
    EXPECT_NE(a.pixel(5, 5), 0u);
    reference->drop();
    gouraud->drop();
    texture->drop();
}

class CinderWireTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Wire = createTRTextureWire2(Target.Depth);
        Target.bind(Wire);
    }
    void TearDown() override { Wire->drop(); }

    void line(f32 x0, f32 y0, f32 x1, f32 y1, const f32* colour = WhiteRGBA)
    {
        SCinderVertex a = projected(x0, y0, 1.f, colour), b = projected(x1, y1, 1.f, colour);
        Wire->drawLine(&a, &b);
    }

    CinderTarget Target;
    ICinderShader* Wire = nullptr;
};

TEST_F(CinderWireTest, LinesTruncateTheirEndsAndLeaveTheEndPoint)
{
    line(2.7f, 5.5f, 6.2f, 5.5f);
    EXPECT_EQ(columnsOf(Target, 5, 0xFFFFFF), (std::vector<s32>{2, 3, 4, 5}));
    // A line of one pixel draws nothing; 45 degrees steps diagonally.
    line(9.1f, 1.2f, 9.8f, 1.9f);
    EXPECT_TRUE(columnsOf(Target, 1, 0xFFFFFF).empty());
    line(10.f, 8.f, 14.f, 12.f);
    for (s32 i = 0; i < 4; ++i)
        EXPECT_EQ(columnsOf(Target, 8 + i, 0xFFFFFF), std::vector<s32>{10 + i});
}

TEST_F(CinderWireTest, TheUpperEndColoursTheLineAndColumnsOutsideTheTargetAreSkipped)
{
    const f32 red[4] = {1.f, 1.f, 0.f, 0.f};
    const f32 blue[4] = {1.f, 0.f, 0.f, 1.f};
    SCinderVertex lower = projected(3, 9, 1.f, red), upper = projected(3, 2, 1.f, blue);
    Wire->drawLine(&lower, &upper);
    EXPECT_EQ(Target.pixel(3, 2), 0x0000FFu);
    EXPECT_EQ(Target.pixel(3, 8), 0x0000FFu);
    EXPECT_EQ(Target.pixel(3, 9), 0u);

    // A line running past the right border stops at the last column.
    line(12.f, 14.f, 20.f, 14.f);
    EXPECT_EQ(columnsOf(Target, 14, 0xFFFFFF), (std::vector<s32>{12, 13, 14, 15}));
    EXPECT_EQ(Target.pixel(0, 15), 0u);
}

TEST_F(CinderWireTest, TrianglesDrawTheirEdgesColouredByEachEdgesUpperVertex)
{
    const f32 red[4] = {1.f, 1.f, 0.f, 0.f};
    const f32 green[4] = {1.f, 0.f, 1.f, 0.f};
    const f32 blue[4] = {1.f, 0.f, 0.f, 1.f};
    SCinderVertex top = projected(2, 1, 1.f, red), middle = projected(12, 6, 1.f, green),
                  bottom = projected(2, 12, 1.f, blue);
    Wire->drawTriangle(&bottom, &middle, &top);
    EXPECT_EQ(Target.pixel(2, 5), 0xFF0000u);   // top to bottom
    EXPECT_EQ(Target.pixel(11, 7), 0x00FF00u);  // middle to bottom
    EXPECT_EQ(Target.pixel(5, 2), 0xFF0000u);   // top to middle
    EXPECT_EQ(Target.pixel(6, 6), 0u);          // not filled
}

TEST(CinderLightMapTest, M4SwitchesToSingleTexelsAboveLevelTwoAndSkipsHiddenSpanStarts)
{
    // A texture whose neighbouring texels differ: bilinear samples between them mix.
    CImage* image = solidImage(8, 8, 0xFF000000);
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 1; x < 8; x += 2)
            image->setPixel(x, y, SColor(0xFF808080));
    CSoftwareTexture2* surface = new CSoftwareTexture2(image, "stripes", false);
    image->drop();
    CSoftwareTexture2* light = solidTexture(0xFF808080);
    CinderTarget target;
    ICinderShader* m4 = createTRTextureLightMap2_M4(target.Depth);
    target.bind(m4);

    const SCinderVertex halfway = projected(0, 0, 1.f, nullptr, 0.5f, 0.f, 0.f, 0.f);
    m4->setTexture(1, light, 0);
    m4->setTexture(0, surface, 2);
    target.fill(m4, 0, 0, 2, 2, halfway);
    // Half of 128, times 128 x 4: 0x40 * 0x80 * 4 >> 8 = 128.
    EXPECT_EQ(target.pixel(0, 0), 0x808080u);
    m4->setTexture(0, surface, 3);
    target.Depth->clear();
    target.fill(m4, 0, 0, 2, 2, halfway);
    EXPECT_EQ(target.pixel(0, 0), 0u);

    // Hidden leading pixels are skipped, the first visible one (equal depth) is drawn.
    target.Depth->clear();
    for (s32 x = 0; x < 6; ++x)
        target.Depth->lock()[4 * CinderTarget::Side + x] = x < 3 ? 2.f : 1.f;
    m4->setTexture(0, light, 0);
    target.fill(m4, 0, 3.5f, 6, 4.5f, projected(0, 0, 1.f));
    EXPECT_EQ(columnsOf(target, 4, 0xFFFFFF), (std::vector<s32>{3, 4, 5}));
    m4->drop();
    surface->drop();
    light->drop();
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
