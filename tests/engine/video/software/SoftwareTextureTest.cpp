#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/video/software/CSoftwareTexture.h"
#include "tests/engine/video/logRecorder.h"

namespace tarn {
namespace video {
namespace {

CSoftwareTexture* textureOf(s32 width, s32 height, const c8* name = "t")
{
    CImage* image = new CImage(ECF_A8R8G8B8, {width, height});
    image->fill(SColor(0xFFFF0000));
    CSoftwareTexture* texture = new CSoftwareTexture(image, name);
    image->drop();
    return texture;
}

TEST(SoftwareTextureTest, SidesAreRaisedToPowersOfTwoForTheRenderers)
{
    struct Case
    {
        s32 w, h, textureW, textureH;
    };
    for (const Case c : {Case{100, 64, 128, 64}, Case{64, 64, 64, 64}, Case{1, 1, 1, 1}, Case{3, 5, 4, 8}}) {
        CSoftwareTexture* texture = textureOf(c.w, c.h);
        EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(c.w, c.h));
        EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(c.w, c.h));
        EXPECT_EQ(texture->getTexture()->getDimension(), core::dimension2d<s32>(c.textureW, c.textureH));
        EXPECT_EQ(texture->getImage() == texture->getTexture(), c.w == c.textureW && c.h == c.textureH);
        EXPECT_EQ(texture->getPitch(), (u32)c.w * 2);
        EXPECT_EQ(texture->getColorFormat(), ECF_A1R5G5B5);
        EXPECT_EQ(texture->getDriverType(), DRIVER_SOFTWARE);
        EXPECT_EQ(texture->getTexture()->getPixel(0, 0).color, 0xFFFF0000u);
        texture->drop();
    }
}

TEST(SoftwareTextureTest, UnlockRefreshesTheScaledCopyWithAWarning)
{
    testing::CLogRecorder log;
    CSoftwareTexture* square = textureOf(64, 64);
    square->lock();
    square->unlock();
    EXPECT_TRUE(log.Lines.empty());
    square->drop();

    CSoftwareTexture* wide = textureOf(100, 64);
    u16* pixels = static_cast<u16*>(wide->lock(true));
    for (s32 i = 0; i < 100 * 64; ++i)
        pixels[i] = 0x801F; // opaque blue
    wide->unlock();
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0], "Performance warning, slow unlock of non power of 2 texture.");
    EXPECT_EQ(log.Levels[0], LOG_WARNING);
    EXPECT_EQ(wide->getTexture()->getPixel(127, 63).color, 0xFF0000FFu);
    wide->drop();
}

TEST(SoftwareTextureTest, NamesAreLowerCasedAndRenderTargetsMarked)
{
    CImage* image = new CImage(ECF_R5G6B5, {2, 2});
    CSoftwareTexture* texture = new CSoftwareTexture(image, "Maps/Sky.PNG", true);
    image->drop();
    EXPECT_STREQ(texture->getName().c_str(), "maps/sky.png");
    EXPECT_TRUE(texture->isRenderTarget());
    EXPECT_FALSE(texture->hasMipMaps());
    texture->drop();
}

} // namespace
} // namespace video
} // namespace tarn
