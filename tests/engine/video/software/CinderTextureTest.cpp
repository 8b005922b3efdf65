#include <gtest/gtest.h>

#include "engine/video/software/CSoftwareTexture2.h"
#include "engine/video/software/IDepthBuffer.h"
#include "tests/engine/video/software/cinderTestSupport.h"

namespace tarn {
namespace video {
namespace test {
namespace {

using Size = core::dimension2d<s32>;

TEST(CinderTextureTest, LevelZeroIsRoundedDownAndTheLevelsHalveDownToOnePixel)
{
    struct Case
    {
        Size Source;
        Size Levels[8];
    };
    const Case cases[] = {
        {{300, 200}, {{256, 128}, {128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}}},
        {{3, 3}, {{2, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {{256, 256}, {{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}}},
    };
    for (const Case& c : cases) {
        CImage* image = solidImage(c.Source.Width, c.Source.Height, 0xFF336699);
        CSoftwareTexture2 texture(image, "Levels", true);
        image->drop();
        EXPECT_EQ(texture.getName(), "levels");
        EXPECT_EQ(texture.getOriginalSize(), c.Source);
        EXPECT_TRUE(texture.hasMipMaps());
        EXPECT_EQ(texture.getDriverType(), DRIVER_CINDER);
        for (s32 level = 0; level < 8; ++level) {
            texture.setCurrentMipMapLOD(level);
            EXPECT_EQ(texture.getSize(), c.Levels[level]) << c.Source.Width << " level " << level;
            EXPECT_EQ(texture.getPitch(), (u32)c.Levels[level].Width * 4);
            // A box filter of one colour keeps the colour.
            EXPECT_EQ(static_cast<u32*>(texture.lock())[0], 0xFF336699u);
        }
    }
}

TEST(CinderTextureTest, WithoutMipMapsTheCurrentLevelStaysZero)
{
    CImage* image = solidImage(64, 32, 0xFF000000);
    image->setPixel(1, 0, SColor(0xFFFFFFFF));
    CSoftwareTexture2 texture(image, "flat", false);
    image->drop();
    texture.setCurrentMipMapLOD(3);
    EXPECT_EQ(texture.getSize(), Size(64, 32));
    EXPECT_FALSE(texture.hasMipMaps());
    // Converted unscaled, pixel for pixel.
    EXPECT_EQ(static_cast<u32*>(texture.lock())[1], 0xFFFFFFFFu);
    EXPECT_EQ(texture.getImage(), texture.getTexture());
}

TEST(CinderDepthBufferTest, ClearsToZeroAndResizesOnlyOnANewSize)
{
    IDepthBuffer* depth = createDepthBuffer({4, 3});
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->getPitch(), 16u);
    depth->clear();
    f32* cells = depth->lock();
    for (s32 i = 0; i < 12; ++i)
        EXPECT_EQ(cells[i], 0.f);
    cells[11] = 0.5f;
    depth->setSize({4, 3});
    EXPECT_EQ(depth->lock(), cells);
    EXPECT_EQ(depth->lock()[11], 0.5f);

    depth->setSize({8, 2});
    EXPECT_EQ(depth->getSize(), Size(8, 2));
    EXPECT_EQ(depth->getPitch(), 32u);
    depth->clear();
    EXPECT_EQ(depth->lock()[15], 0.f);

    // Negative sides hold no cells; clear does nothing then.
    depth->setSize({-3, 5});
    depth->clear();
    EXPECT_EQ(depth->lock(), nullptr);
    depth->drop();
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
