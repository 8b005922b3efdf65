#include "engine/core/tarnByteSwap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ByteSwap, ReversesTheBytes)
{
    EXPECT_EQ(tarn::byteSwap16(0x1234), 0x3412);
    EXPECT_EQ(tarn::byteSwap32(0x12345678u), 0x78563412u);
    EXPECT_EQ(tarn::byteSwap32(0xFF000080u), 0x800000FFu);
}

TEST(ByteSwap, FloatSwapsItsBitPatternAndSwapsBack)
{
    // 1.0f is 0x3F800000; reversed it is 0x0000803F.
    const tarn::f32 swapped = tarn::byteSwapFloat(1.0f);
    tarn::u32 bits;
    std::memcpy(&bits, &swapped, sizeof(bits));
    EXPECT_EQ(bits, 0x0000803Fu);
    EXPECT_EQ(tarn::byteSwapFloat(swapped), 1.0f);
}

} // namespace
