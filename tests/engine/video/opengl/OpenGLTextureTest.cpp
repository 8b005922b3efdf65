// Textures of the OpenGL driver: formats chosen by the creation flags, mip maps, locking,
// sizes without non-power-of-two support and copy-based render targets.
#include "tests/engine/video/opengl/openGLTestSupport.h"

#include "engine/video/opengl/COpenGLTexture.h"

#include <vector>

namespace tarn {
namespace video {
namespace test {
namespace {


class OpenGLTextureTest : public OpenGLDriverTest
{
protected:
    SColor drawnCentre(ITexture* texture)
    {
        Driver->beginScene(true, true, ClearBlue);
        const core::dimension2d<s32>& size = texture->getOriginalSize();
        Driver->draw2DImage(texture, core::rect<s32>(0, 0, ScreenSide, ScreenSide),
                            core::rect<s32>(0, 0, size.Width, size.Height));
        IImage* shot = finishFrame();
        const SColor centre = shot ? framePixel(shot, ScreenSide / 2, ScreenSide / 2) : SColor(0);
        if (shot)
            shot->drop();
        return centre;
    }

    // Width of a texture's mip level as GL holds it; 0 when the level does not exist.
    GLint levelWidth(ITexture* texture, GLint level)
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<COpenGLTexture*>(texture)->getGLName());
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        return width;
    }

    // 16 x 16 pixels alternating red and blue.
    ITexture* checkerTexture(const c8* name)
    {
        CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(16, 16));
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 16; ++x)
                image->setPixel(x, y, (x + y) % 2 ? SColor(255, 255, 0, 0) : SColor(255, 0, 0, 255));
        ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return texture;
    }
};

TEST_F(OpenGLTextureTest, UploadsInTheFormatTheFlagsChoose)
{
    const struct
    {
        bool always16;
        bool noAlpha;
        E_COLOR_FORMAT expected;
    } cases[] = {
        {false, false, ECF_A8R8G8B8},
        {false, true, ECF_R8G8B8},
        {true, false, ECF_A1R5G5B5},
        {true, true, ECF_R5G6B5},
    };
    u32 n = 0;
    for (const auto& c : cases) {
        Driver->setTextureCreationFlag(ETCF_ALWAYS_32_BIT, !c.always16);
        Driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT, c.always16);
        Driver->setTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL, c.noAlpha);
        const core::stringc name = core::stringc("format") + core::stringc((s32)n++);
        ITexture* texture = solidTexture(name.c_str(), SColor(255, 240, 120, 16), ECF_R8G8B8);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.expected, texture->getColorFormat());
        EXPECT_TRUE(colorNear(SColor(255, 240, 120, 16), drawnCentre(texture), 8)) << c.expected;
    }
}

TEST_F(OpenGLTextureTest, BuildsMipMapsInBothWays)
{
    for (bool byHardware : {true, false}) {
        Driver->disableFeature(EVDF_MIP_MAP_AUTO_UPDATE, !byHardware);
        for (bool always16 : {false, true}) {
            Driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT, always16);
            Driver->setTextureCreationFlag(ETCF_ALWAYS_32_BIT, !always16);
            const core::stringc name = core::stringc("mip") + core::stringc((s32)byHardware * 2 + always16);
            ITexture* texture = checkerTexture(name.c_str());
            ASSERT_NE(nullptr, texture);
            EXPECT_TRUE(texture->hasMipMaps());
            EXPECT_EQ(8, levelWidth(texture, 1)) << byHardware << always16;
            EXPECT_EQ(1, levelWidth(texture, 4)) << byHardware << always16;
        }
    }
    Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, false);
    ITexture* plain = checkerTexture("plain");
    EXPECT_FALSE(plain->hasMipMaps());
    EXPECT_EQ(0, levelWidth(plain, 1));
}

TEST_F(OpenGLTextureTest, AWritableLockUploadsAgain)
{
    ITexture* texture = solidTexture("locked", SColor(255, 255, 0, 0));
    u32* pixels = static_cast<u32*>(texture->lock());
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ(8u * 4u, texture->getPitch());
    for (u32 i = 0; i < 64; ++i)
        pixels[i] = 0xFF00FF00;
    texture->unlock();
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), drawnCentre(texture)));
}

// GL keeps an uploaded texture's pixels: a lock reads them back, rows in their order.
TEST_F(OpenGLTextureTest, ALockReadsTheUploadedPixelsBack)
{
    for (bool always16 : {false, true}) {
        Driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT, always16);
        Driver->setTextureCreationFlag(ETCF_ALWAYS_32_BIT, !always16);
        CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
        image->fill(SColor(255, 0, 0, 255));
        for (u32 x = 0; x < 8; ++x)
            image->setPixel(x, 0, SColor(255, 255, 0, 0));
        image->setPixel(7, 7, SColor(255, 0, 255, 0));
        ITexture* texture = Driver->addTexture(always16 ? "rows16" : "rows32", image);
        image->drop();
        ASSERT_NE(nullptr, texture);

        const void* pixels = texture->lock(true);
        ASSERT_NE(nullptr, pixels) << always16;
        EXPECT_EQ(8u * (always16 ? 2u : 4u), texture->getPitch());
        auto at = [&](u32 x, u32 y) {
            return always16 ? SColor(A1R5G5B5toA8R8G8B8(static_cast<const u16*>(pixels)[y * 8 + x]))
                            : SColor(static_cast<const u32*>(pixels)[y * 8 + x]);
        };
        EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), at(3, 0), 8)) << always16;
        EXPECT_TRUE(colorNear(SColor(255, 0, 0, 255), at(3, 4), 8)) << always16;
        EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), at(7, 7), 8)) << always16;
        texture->unlock();
    }
}

TEST_F(OpenGLTextureTest, RegeneratesMipMapsFromWhatALockWrote)
{
    Driver->disableFeature(EVDF_MIP_MAP_AUTO_UPDATE);
    ITexture* texture = solidTexture("relevelled", SColor(255, 255, 0, 0));
    u32* pixels = static_cast<u32*>(texture->lock());
    ASSERT_NE(nullptr, pixels);
    for (u32 i = 0; i < 64; ++i)
        pixels[i] = 0xFF00FF00;
    texture->unlock();
    texture->regenerateMipMapLevels();

    glBindTexture(GL_TEXTURE_2D, static_cast<COpenGLTexture*>(texture)->getGLName());
    std::vector<u32> level(4 * 4);
    glGetTexImage(GL_TEXTURE_2D, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, level.data());
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), SColor(level[5])));
}

TEST_F(OpenGLTextureTest, RoundsSizesUpWithoutNonPowerOfTwoSupport)
{
    Driver->disableFeature(EVDF_TEXTURE_NPOT);
    ITexture* texture = solidTexture("odd", SColor(255, 0, 255, 0), ECF_A8R8G8B8, 6);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(core::dimension2d<s32>(6, 6), texture->getOriginalSize());
    EXPECT_EQ(core::dimension2d<s32>(8, 8), texture->getSize());
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), drawnCentre(texture)));
}

TEST_F(OpenGLTextureTest, CopiesRenderTargetsOutOfTheWindowWithoutFrameBuffers)
{
    Driver->disableFeature(EVDF_FRAMEBUFFER_OBJECT);
    ITexture* large = Driver->addRenderTargetTexture(core::dimension2d<s32>(1024, 1024), "large");
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(core::dimension2d<s32>(64, 64), large->getSize());
    ITexture* odd = Driver->addRenderTargetTexture(core::dimension2d<s32>(100, 20), "odd");
    ASSERT_NE(nullptr, odd);
    EXPECT_EQ(core::dimension2d<s32>(64, 20), odd->getSize());

    // A 16-bit copy reads back without overrunning it.
    Driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT);
    Driver->setTextureCreationFlag(ETCF_ALWAYS_32_BIT, false);
    ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(16, 16), "small");
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(ECF_A1R5G5B5, target->getColorFormat());
    EXPECT_TRUE(target->isRenderTarget());
    Driver->beginScene(true, true, ClearBlue);
    Driver->setRenderTarget(target, true, true, SColor(255, 255, 0, 0));
    Driver->draw2DRectangle(SColor(255, 0, 255, 0), core::rect<s32>(0, 0, 16, 4));
    Driver->setRenderTarget(nullptr, false, false);
    const u16* pixels = static_cast<const u16*>(target->lock(true));
    ASSERT_NE(nullptr, pixels);
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), SColor(A1R5G5B5toA8R8G8B8(pixels[1 * 16 + 8])), 8));
    EXPECT_TRUE(colorNear(SColor(255, 255, 0, 0), SColor(A1R5G5B5toA8R8G8B8(pixels[12 * 16 + 8])), 8));
    target->unlock();
    Driver->endScene();
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
