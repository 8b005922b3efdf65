#include <gtest/gtest.h>

#include "engine/video/EVideoDriverEnums.h"
#include "engine/video/d3d/d3dTextureFormat.h"

namespace tarn {
namespace video {
namespace {

TEST(TextureFormatTest, CreationFlagsAndImageChooseTheFormat)
{
    struct Case
    {
        const char* what;
        u32 flags;
        E_COLOR_FORMAT image;
        bool noAlpha;
        E_COLOR_FORMAT expected;
    };
    const Case cases[] = {
        {"no mode counts as speed", 0, ECF_A8R8G8B8, false, ECF_A1R5G5B5},
        {"speed wins over 32 bit", ETCF_OPTIMIZED_FOR_SPEED | ETCF_ALWAYS_32_BIT, ECF_A8R8G8B8, false, ECF_A1R5G5B5},
        {"16 bit wins over 32 bit", ETCF_ALWAYS_16_BIT | ETCF_ALWAYS_32_BIT, ECF_A8R8G8B8, false, ECF_A1R5G5B5},
        {"16 bit with speed", ETCF_ALWAYS_16_BIT | ETCF_OPTIMIZED_FOR_SPEED, ECF_R8G8B8, false, ECF_A1R5G5B5},
        {"32 bit wins over quality", ETCF_ALWAYS_32_BIT | ETCF_OPTIMIZED_FOR_QUALITY, ECF_R5G6B5, false,
         ECF_A8R8G8B8},
        {"quality keeps a 24-bit image in 32 bits", ETCF_OPTIMIZED_FOR_QUALITY, ECF_R8G8B8, false, ECF_A8R8G8B8},
        {"quality keeps a 16-bit image in 16 bits", ETCF_OPTIMIZED_FOR_QUALITY, ECF_R5G6B5, false, ECF_A1R5G5B5},
        {"32 bit without alpha", ETCF_ALWAYS_32_BIT, ECF_A8R8G8B8, true, ECF_R8G8B8},
        {"16 bit without alpha", ETCF_ALWAYS_16_BIT, ECF_A8R8G8B8, true, ECF_R5G6B5},
        {"mip maps alone count as speed", ETCF_CREATE_MIP_MAPS, ECF_A8R8G8B8, false, ECF_A1R5G5B5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textureColorFormat(c.flags, c.image, c.noAlpha), c.expected) << c.what;
}

TEST(TextureFormatTest, RefusedFormatsFallBackToSixteenBitsOnce)
{
    E_COLOR_FORMAT format = ECF_A8R8G8B8;
    EXPECT_TRUE(sixteenBitFallback(format));
    EXPECT_EQ(format, ECF_A1R5G5B5);
    EXPECT_FALSE(sixteenBitFallback(format));
    EXPECT_EQ(format, ECF_A1R5G5B5);

    format = ECF_R8G8B8;
    EXPECT_TRUE(sixteenBitFallback(format));
    EXPECT_EQ(format, ECF_R5G6B5);
    EXPECT_FALSE(sixteenBitFallback(format));
}

TEST(TextureFormatTest, PowerOfTwoSizeRaisesEachSide)
{
    EXPECT_EQ(powerOfTwoSize({300, 200}), core::dimension2d<s32>(512, 256));
    EXPECT_EQ(powerOfTwoSize({100, 60}), core::dimension2d<s32>(128, 64));
    EXPECT_EQ(powerOfTwoSize({256, 1}), core::dimension2d<s32>(256, 1));
    EXPECT_EQ(powerOfTwoSize({0, -4}), core::dimension2d<s32>(1, 1));
}

} // namespace
} // namespace video
} // namespace tarn
