#include <gtest/gtest.h>

#include <vector>

#include "engine/video/d3d/mipMapBoxFilter.h"
#include "engine/video/pixelAccess.h"

namespace tarn {
namespace video {
namespace {

// A level in a buffer of exactly its rows, so that the sanitizer sees any read past it.
// Padding bytes at the end of each row read 0xEE.
struct TestLevel
{
    TestLevel(s32 width, s32 height, s32 bytesPerPixel, s32 padding = 0)
        : Bytes((std::size_t)(width * bytesPerPixel + padding) * height, 0xEE),
          Level{Bytes.data(), width, height, width * bytesPerPixel + padding}
    {
    }

    u8* pixel(s32 x, s32 y, s32 bytesPerPixel) { return Bytes.data() + y * Level.Pitch + x * bytesPerPixel; }
    u32 at32(s32 x, s32 y) { return loadPixel32(pixel(x, y, 4)); }
    void set32(s32 x, s32 y, u32 value) { storePixel32(pixel(x, y, 4), value); }
    u16 at16(s32 x, s32 y) { return loadPixel16(pixel(x, y, 2)); }
    void set16(s32 x, s32 y, u16 value) { storePixel16(pixel(x, y, 2), value); }

    std::vector<u8> Bytes;
    SMipLevel Level;
};

TEST(MipMapBoxFilterTest, EachByteIsTheTruncatedAverageOfTheBox)
{
    TestLevel upper(2, 2, 4);
    upper.set32(0, 0, 0xFF000001u);
    upper.set32(1, 0, 0xFF000002u);
    upper.set32(0, 1, 0x00FF0002u);
    upper.set32(1, 1, 0x0000FF02u);
    TestLevel lower(1, 1, 4);
    downsampleMipLevel32(upper.Level, lower.Level);
    // alpha 510 / 4, red 255 / 4, green 255 / 4, blue 7 / 4.
    EXPECT_EQ(lower.at32(0, 0), 0x7F3F3F01u);
}

// A 64x2 texture: from level 1 (32x1) on, every box repeats the single row, down to 1x1.
TEST(MipMapBoxFilterTest, AChainFromAWideTextureRepeatsItsSingleRow)
{
    TestLevel level0(64, 2, 4);
    for (s32 x = 0; x < 64; ++x) {
        level0.set32(x, 0, (u32)x * 4);
        level0.set32(x, 1, (u32)x * 4 + 2);
    }
    std::vector<TestLevel> chain;
    chain.reserve(7);
    chain.emplace_back(std::move(level0));
    for (s32 width = 32; width >= 1; width /= 2) {
        chain.emplace_back(width, 1, 4);
        downsampleMipLevel32(chain[chain.size() - 2].Level, chain.back().Level);
    }
    ASSERT_EQ(chain.size(), 7u);
    // Level 1 averages both rows: (8x + (8x + 4) + (8x + 2) + (8x + 6)) / 4 = 8x + 3.
    EXPECT_EQ(chain[1].at32(0, 0), 3u);
    EXPECT_EQ(chain[1].at32(31, 0), 8u * 31 + 3);
    // Each later level averages neighbour pairs of the single row above.
    EXPECT_EQ(chain[2].at32(5, 0), (2 * (8u * 10 + 3) + 2 * (8u * 11 + 3)) / 4);
    EXPECT_EQ(chain[6].at32(0, 0), 127u);
}

TEST(MipMapBoxFilterTest, ASingleColumnRepeatsItselfAndPaddingIsNeverRead)
{
    TestLevel upper(1, 4, 2, 6);
    const u16 column[] = {0x7C00, 0x7C00, 0x001F, 0x0000};
    for (s32 y = 0; y < 4; ++y)
        upper.set16(0, y, column[y]);
    TestLevel lower(1, 2, 2, 2);
    downsampleMipLevel16(upper.Level, lower.Level, averageR5G6B5Expanded);
    EXPECT_EQ(lower.at16(0, 0), 0x7C00);
    // Blue 0xF8 / 2 = 0x7C gives 15.
    EXPECT_EQ(lower.at16(0, 1), 0x000F);
    // The row padding of the lower level stays as it was.
    EXPECT_EQ(lower.Bytes[2], 0xEE);
    EXPECT_EQ(lower.Bytes[3], 0xEE);
}

TEST(MipMapBoxFilterTest, SixteenBitAverages)
{
    struct Case
    {
        const char* what;
        MipBoxAverage16 average;
        u16 box[4];
        u16 expected;
    };
    const Case cases[] = {
        {"two opaque of four: average alpha 127, transparent", averageA1R5G5B5Expanded,
         {0x8000, 0x8000, 0x0000, 0x0000}, 0x0000},
        {"three opaque of four: average alpha 191, opaque", averageA1R5G5B5Expanded,
         {0x8000, 0x8000, 0x8000, 0x0000}, 0x8000},
        {"red 31, 31, 0, 0 expands to 255 and averages to 127", averageA1R5G5B5Expanded,
         {0xFC00, 0xFC00, 0x8000, 0x8000}, 0x8000 | (15 << 10)},
        {"the expansion's low bits count: green 31, 31, 31, 2 gives 24, not 23", averageA1R5G5B5Expanded,
         {31 << 5, 31 << 5, 31 << 5, 2 << 5}, 24 << 5},
        {"six-bit green 63, 63, 63, 0 gives 0xBD, kept as 47", averageR5G6B5Expanded,
         {0x07E0, 0x07E0, 0x07E0, 0x0000}, 47 << 5},
        {"five-bit red and blue average with zero low bits", averageR5G6B5Expanded,
         {0xF81F, 0x0000, 0xF81F, 0x0000}, (15 << 11) | 15},
        {"fields: three opaque of four give a transparent pixel", averageA1R5G5B5Fields,
         {0x8000, 0x8000, 0x8000, 0x0000}, 0x0000},
        {"fields: four opaque give an opaque pixel", averageA1R5G5B5Fields,
         {0x8000, 0x8000, 0x8000, 0x8000}, 0x8000},
        {"fields: green 31, 31, 31, 2 averages the 5-bit values to 23", averageA1R5G5B5Fields,
         {31 << 5, 31 << 5, 31 << 5, 2 << 5}, 23 << 5},
        {"fields: red 31, 30, 1, 0 and blue 3, 0, 0, 0 truncate", averageA1R5G5B5Fields,
         {0xFC03, 0xF800, 0x8400, 0x8000}, 0x8000 | (15 << 10)},
    };
    for (const Case& c : cases) {
        TestLevel upper(2, 2, 2);
        upper.set16(0, 0, c.box[0]);
        upper.set16(1, 0, c.box[1]);
        upper.set16(0, 1, c.box[2]);
        upper.set16(1, 1, c.box[3]);
        TestLevel lower(1, 1, 2);
        downsampleMipLevel16(upper.Level, lower.Level, c.average);
        EXPECT_EQ(lower.at16(0, 0), c.expected) << c.what;
    }
}

TEST(MipMapBoxFilterTest, OddSidesDropTheirLastColumnAndRow)
{
    TestLevel upper(5, 3, 4);
    for (s32 y = 0; y < 3; ++y)
        for (s32 x = 0; x < 5; ++x)
            upper.set32(x, y, (x == 4 || y == 2) ? 0xFFFFFFFFu : (u32)(x + 10 * y));
    TestLevel lower(2, 1, 4);
    downsampleMipLevel32(upper.Level, lower.Level);
    EXPECT_EQ(lower.at32(0, 0), (0u + 1 + 10 + 11) / 4);
    EXPECT_EQ(lower.at32(1, 0), (2u + 3 + 12 + 13) / 4);
}

} // namespace
} // namespace video
} // namespace tarn
