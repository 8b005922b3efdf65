// The first software driver's triangle renderers on a small target: what each writes, the
// scan-line rules, clipping, culling and the z-buffer.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/video/CImage.h"
#include "engine/video/software/ITriangleRenderer.h"

namespace tarn {
namespace video {
namespace {

const s32 Side = 32;
const u16 Untouched = 0x0000;
const u16 Red = 0xFC00;
const u16 Blue = 0x801F;
const u16 White = 0xFFFF;

S2DVertex vertex(s32 x, s32 y, s16 z = 100, u16 color = White, s32 tx = 0, s32 ty = 0)
{
    S2DVertex v;
    v.Pos = core::position2d<s32>(x, y);
    v.TCoords = core::position2d<s32>(tx, ty);
    v.ZValue = (u16)z;
    v.Color = color;
    return v;
}

class TriangleRendererTest : public ::testing::Test
{
protected:
    TriangleRendererTest() : Target(new CImage(ECF_A1R5G5B5, {Side, Side})), ZBuffer(createZBuffer({Side, Side}))
    {
        fillTarget(Untouched);
        ZBuffer->clear();
    }

    ~TriangleRendererTest() override
    {
        if (Renderer)
            Renderer->drop();
        if (Texture)
            Texture->drop();
        ZBuffer->drop();
        Target->drop();
    }

    void use(ITriangleRenderer* renderer, const core::rect<s32>& viewPort = core::rect<s32>(0, 0, Side, Side))
    {
        if (Renderer)
            Renderer->drop();
        Renderer = renderer;
        Renderer->setRenderTarget(Target, viewPort);
        if (Texture)
            Renderer->setTexture(Texture);
    }

    // A texture of the given size whose texel words are made by texelAt.
    void makeTexture(s32 width, s32 height, const std::function<u16(s32, s32)>& texelAt)
    {
        Texture = new CImage(ECF_A1R5G5B5, {width, height});
        u16* texels = static_cast<u16*>(Texture->lock());
        for (s32 y = 0; y < height; ++y)
            for (s32 x = 0; x < width; ++x)
                texels[y * width + x] = texelAt(x, y);
    }

    void draw(std::vector<S2DVertex> vertices)
    {
        std::vector<u16> indices;
        for (u16 i = 0; i < vertices.size(); ++i)
            indices.push_back(i);
        Renderer->drawIndexedTriangleList(vertices.data(), (s32)vertices.size(), indices.data(),
                                          (s32)vertices.size() / 3);
    }

    void fillTarget(u16 word)
    {
        u16* pixels = static_cast<u16*>(Target->lock());
        for (s32 i = 0; i < Side * Side; ++i)
            pixels[i] = word;
    }

    u16 pixel(s32 x, s32 y) const { return static_cast<const u16*>(Target->lock())[y * Side + x]; }
    s16 depth(s32 x, s32 y) const { return ZBuffer->lock()[y * Side + x]; }

    // The pixels of one row that differ from the untouched word.
    std::vector<s32> drawnColumns(s32 y) const
    {
        std::vector<s32> columns;
        for (s32 x = 0; x < Side; ++x)
            if (pixel(x, y) != Untouched)
                columns.push_back(x);
        return columns;
    }

    CImage* Target;
    IZBuffer* ZBuffer;
    CImage* Texture = nullptr;
    ITriangleRenderer* Renderer = nullptr;
};

TEST_F(TriangleRendererTest, FlatFillsItsScanLinesInTheTopVertexColour)
{
    use(createTRFlat(ZBuffer));
    // A is (0, 0) after both sorts; the triangle is 10 lines high.
    draw({vertex(0, 0, 100, Blue), vertex(10, 0, 100, Red), vertex(0, 10, 100, Red)});
    for (s32 y = 0; y < 10; ++y) {
        EXPECT_EQ(pixel(0, y), Blue) << y;
        EXPECT_EQ(depth(0, y), 100) << y;
    }
    EXPECT_EQ(drawnColumns(10), std::vector<s32>()) << "the line of C is never written";
    EXPECT_EQ(pixel(9, 9), Untouched);
}

TEST_F(TriangleRendererTest, GouraudInterpolatesTheChannels)
{
    use(createTRGouraud(ZBuffer));
    draw({vertex(0, 0, 100, Red), vertex(20, 0, 100, Red), vertex(0, 20, 100, Red)});
    EXPECT_EQ(pixel(3, 3), Red);

    // Black at the left, full red at the right: red grows along a scan line.
    fillTarget(Untouched);
    ZBuffer->clear();
    draw({vertex(0, 0, 100, 0x8000), vertex(30, 0, 100, Red), vertex(0, 30, 100, 0x8000)});
    const auto red = [&](s32 x) { return pixel(x, 2) >> 10 & 31; };
    EXPECT_EQ(red(0), 0);
    EXPECT_LT(red(5), red(20));
    EXPECT_GE(red(26), 25);
    EXPECT_EQ(pixel(20, 2) & 0x83FF, 0x8000) << "only red is carried";
}

TEST_F(TriangleRendererTest, TexturedRenderersSampleAndModulateTheTexture)
{
    // Texel words hold their own coordinates.
    makeTexture(8, 8, [](s32 x, s32 y) { return (u16)(0x8000 | x << 5 | y); });
    const auto texturedTriangle = [](u16 color) {
        return std::vector<S2DVertex>{vertex(0, 0, 100, color, 0, 0), vertex(16, 0, 100, color, 8 * 256, 0),
                                      vertex(0, 16, 100, color, 0, 8 * 256)};
    };
    use(createTRTextureFlat(ZBuffer));
    draw(texturedTriangle(White));
    EXPECT_EQ(pixel(0, 0), 0x8000);
    EXPECT_EQ(pixel(6, 4), 0x8000 | 3 << 5 | 2);

    // Modulation by full white scales each channel by 31/32; by black gives black.
    Texture->drop();
    makeTexture(8, 8, [](s32, s32) { return White; });
    fillTarget(Untouched);
    ZBuffer->clear();
    use(createTRTextureGouraud(ZBuffer));
    draw(texturedTriangle(White));
    EXPECT_EQ(pixel(3, 3), 0x8000 | 30 << 10 | 30 << 5 | 30);
    fillTarget(Untouched);
    ZBuffer->clear();
    draw(texturedTriangle(0x8000));
    EXPECT_EQ(pixel(3, 3), 0x8000);
}

TEST_F(TriangleRendererTest, TextureCoordinatesRepeatAcrossTheTexture)
{
    // Column 0 is red, the rest blue; 64 * 256 lands on column 0 again.
    makeTexture(64, 32, [](s32 x, s32) { return x == 0 ? Red : Blue; });
    use(createTRTextureFlat(ZBuffer));
    draw({vertex(0, 0, 100, White, 64 * 256, 0), vertex(10, 0, 100, White, 64 * 256, 0),
          vertex(0, 10, 100, White, 64 * 256, 0)});
    EXPECT_EQ(pixel(2, 2), Red);
}

TEST_F(TriangleRendererTest, CounterClockwiseTrianglesAreCulledWhileCullingIsOn)
{
    use(createTRFlat(ZBuffer));
    draw({vertex(0, 0), vertex(0, 10), vertex(10, 0)});
    EXPECT_EQ(pixel(1, 1), Untouched);
    draw({vertex(0, 0), vertex(10, 0), vertex(0, 10)});
    EXPECT_EQ(pixel(1, 1), White);

    fillTarget(Untouched);
    ZBuffer->clear();
    Renderer->setBackfaceCulling(false);
    draw({vertex(0, 0), vertex(0, 10), vertex(10, 0)});
    EXPECT_EQ(pixel(1, 1), White);
}

TEST_F(TriangleRendererTest, SpanEndsAreTruncatedOnTheLeftAndRoundedOnTheRight)
{
    // On line 1 the left edge is at 3.9 and the right edge at 7.4, then at 7.5.
    struct SCase
    {
        s32 RightX;
        std::vector<s32> Columns;
    };
    const SCase cases[] = {{29, {3, 4, 5, 6}}, {30, {3, 4, 5, 6, 7}}};
    for (const SCase& c : cases) {
        use(createTRFlat(ZBuffer));
        Renderer->setBackfaceCulling(false);
        fillTarget(Untouched);
        ZBuffer->clear();
        draw({vertex(5, 0), vertex(-6, 10), vertex(c.RightX, 10)});
        EXPECT_EQ(drawnColumns(1), c.Columns) << c.RightX;
    }
}

TEST_F(TriangleRendererTest, NothingIsDrawnOutsideTheViewportOrBehindTheNearLimit)
{
    use(createTRFlat(ZBuffer), core::rect<s32>(0, 10, Side, 20));
    // Lowest vertex on the viewport's upper line; top vertex on its lower line.
    draw({vertex(0, 0), vertex(10, 0), vertex(0, 10)});
    draw({vertex(0, 20), vertex(10, 20), vertex(0, 30)});
    // All three depths negative.
    draw({vertex(0, 12, -5), vertex(10, 12, -1), vertex(0, 18, -7)});
    for (s32 y = 0; y < Side; ++y)
        EXPECT_EQ(drawnColumns(y), std::vector<s32>()) << y;

    // A triangle across the viewport is cut to its lines.
    draw({vertex(0, 0), vertex(20, 0), vertex(0, 30)});
    EXPECT_EQ(pixel(1, 9), Untouched);
    EXPECT_EQ(pixel(1, 10), White);
    EXPECT_EQ(pixel(1, 19), White);
    EXPECT_EQ(pixel(1, 20), Untouched);
}

TEST_F(TriangleRendererTest, LargerDepthWinsAndTiesKeepTheFirst)
{
    struct SCase
    {
        s16 FirstZ;
        s16 SecondZ;
        u16 Expected;
    };
    const SCase cases[] = {{100, 200, Blue}, {200, 100, Red}, {150, 150, Red}};
    for (const SCase& c : cases) {
        use(createTRFlat(ZBuffer));
        fillTarget(Untouched);
        ZBuffer->clear();
        draw({vertex(0, 0, c.FirstZ, Red), vertex(20, 0, c.FirstZ, Red), vertex(0, 20, c.FirstZ, Red),
              vertex(2, 2, c.SecondZ, Blue), vertex(22, 2, c.SecondZ, Blue), vertex(2, 22, c.SecondZ, Blue)});
        EXPECT_EQ(pixel(5, 5), c.Expected) << c.FirstZ << " then " << c.SecondZ;
        EXPECT_EQ(depth(5, 5), std::max(c.FirstZ, c.SecondZ));
    }
}

TEST_F(TriangleRendererTest, NoZDrawsOverEverythingAndLeavesTheZBufferAlone)
{
    makeTexture(4, 4, [](s32, s32) { return White; });
    use(createTRTextureGouraudNoZ());
    draw({vertex(0, 0, 300, Red), vertex(20, 0, 300, Red), vertex(0, 20, 300, Red), vertex(0, 0, 10, Blue),
          vertex(20, 0, 10, Blue), vertex(0, 20, 10, Blue)});
    EXPECT_EQ(pixel(3, 3), 0x8000 | 30);
    for (s32 y = 0; y < Side; ++y)
        for (s32 x = 0; x < Side; ++x)
            ASSERT_EQ(depth(x, y), 0);
}

TEST_F(TriangleRendererTest, AddSaturatesEachChannelAndKeepsTheDepth)
{
    makeTexture(4, 4, [](s32, s32) { return (u16)(0x8000 | 20 << 10 | 3 << 5 | 31); });
    use(createTRTextureGouraudAdd(ZBuffer));
    const std::vector<S2DVertex> triangle = {vertex(0, 0, 100, 0), vertex(20, 0, 100, 0), vertex(0, 20, 100, 0)};

    fillTarget(White);
    draw(triangle);
    EXPECT_EQ(pixel(3, 3), White);

    fillTarget(0x0000);
    draw(triangle);
    EXPECT_EQ(pixel(3, 3), 0x8000 | 20 << 10 | 3 << 5 | 31) << "the vertex colour is not read";

    fillTarget(0x0000 | 15 << 10 | 1 << 5);
    draw(triangle);
    EXPECT_EQ(pixel(3, 3), 0x8000 | 31 << 10 | 4 << 5 | 31);
    EXPECT_EQ(depth(3, 3), 0) << "the depth is tested, not written";
}

TEST_F(TriangleRendererTest, WireFramesPlotTheEdgesAndNeverTheViewportsRightColumn)
{
    using Factory = ITriangleRenderer* (*)(IZBuffer*);
    const Factory factories[] = {createTRFlatWire, createTRGouraudWire, createTRTextureFlatWire,
                                 createTRTextureGouraudWire};
    makeTexture(4, 4, [](s32, s32) { return White; });
    const core::rect<s32> viewports[] = {core::rect<s32>(0, 0, 16, Side), core::rect<s32>(0, 0, Side, Side)};
    for (const core::rect<s32>& view : viewports) {
        for (Factory factory : factories) {
            use(factory(ZBuffer), view);
            fillTarget(Untouched);
            ZBuffer->clear();
            // The right edge runs down the viewport's right border.
            const s32 right = view.LowerRightCorner.X;
            draw({vertex(2, 0), vertex(right, 0), vertex(right, 20)});
            const s32 leftEdge = 2 + 5 * (right - 2) / 20;
            EXPECT_EQ(drawnColumns(5), std::vector<s32>({leftEdge})) << right;
            for (s32 y = 0; y < Side; ++y)
                for (s32 x = right; x < Side; ++x)
                    ASSERT_EQ(pixel(x, y), Untouched) << x << "," << y;
            // A span's inside stays empty.
            EXPECT_EQ(pixel(8, 1), Untouched);
        }
    }
}

} // namespace
} // namespace video
} // namespace tarn
