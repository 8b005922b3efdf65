// Textures of the Direct3D 9 driver on a real device: sizes, formats, mip levels, locking
// and render targets.
#include "d3d9TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/video/CImage.h"
#include "engine/video/d3d/CD3D9Driver.h"
#include "engine/video/d3d/CD3D9Texture.h"
#include "engine/video/d3d/SDepthSurface.h"
#include "engine/video/pixelAccess.h"

namespace tarn {
namespace video {
namespace {

const E_TEXTURE_CREATION_FLAG AllFlags[] = {ETCF_ALWAYS_16_BIT,       ETCF_ALWAYS_32_BIT,   ETCF_OPTIMIZED_FOR_QUALITY,
                                            ETCF_OPTIMIZED_FOR_SPEED, ETCF_CREATE_MIP_MAPS, ETCF_NO_ALPHA_CHANNEL};

// A device on a small window, with the recording layer in place for the tests that choose
// Direct3D's answers.
class D3D9TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Device = test::createD3D9Device(64, 64, &Log);
        ASSERT_NE(Device, nullptr);
        Driver = static_cast<CD3D9Driver*>(Device->getVideoDriver());
    }

    void TearDown() override
    {
        if (Device)
            Device->drop();
    }

    void setCreationFlags(u32 flags)
    {
        for (E_TEXTURE_CREATION_FLAG flag : AllFlags)
            Driver->setTextureCreationFlag(flag, (flags & flag) != 0);
    }

    // A texture from an image of size and format whose pixel (x, y) is pixel(x, y).
    template <typename PixelRule>
    CD3D9Texture* addTexture(const char* name, core::dimension2d<s32> size, PixelRule pixel,
                             E_COLOR_FORMAT format = ECF_A8R8G8B8)
    {
        CImage* image = new CImage(format, size);
        for (s32 y = 0; y < size.Height; ++y)
            for (s32 x = 0; x < size.Width; ++x)
                image->setPixel(x, y, pixel(x, y));
        ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return static_cast<CD3D9Texture*>(texture);
    }

    CD3D9Texture* addPlainTexture(const char* name, core::dimension2d<s32> size,
                                  E_COLOR_FORMAT format = ECF_A8R8G8B8)
    {
        return addTexture(name, size, [](s32, s32) { return SColor(0xFF808080u); }, format);
    }

    CD3D9Texture* addRenderTarget(core::dimension2d<s32> size, const char* name)
    {
        return static_cast<CD3D9Texture*>(Driver->addRenderTargetTexture(size, name));
    }

    long logCount(const std::string& line) const { return std::count(Log.LogLines.begin(), Log.LogLines.end(), line); }

    test::CD3D9Script Script;
    test::CRecordingReceiver Log;
    TarnwickDevice* Device = nullptr;
    CD3D9Driver* Driver = nullptr;
};

D3DSURFACE_DESC levelDesc(CD3D9Texture* texture, UINT level)
{
    D3DSURFACE_DESC desc = {};
    texture->getDX9Texture()->GetLevelDesc(level, &desc);
    return desc;
}

// Pixel (x, y) of a mip level, read straight from Direct3D.
u32 levelPixel(CD3D9Texture* texture, UINT level, s32 x, s32 y)
{
    D3DLOCKED_RECT locked;
    if (FAILED(texture->getDX9Texture()->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
        return 0xDEADBEEFu;
    const u8* row = static_cast<const u8*>(locked.pBits) + y * locked.Pitch;
    const u32 value = levelDesc(texture, level).Format == D3DFMT_A8R8G8B8 ? loadPixel32(row + x * 4)
                                                                          : loadPixel16(row + x * 2);
    texture->getDX9Texture()->UnlockRect(level);
    return value;
}

TEST_F(D3D9TextureTest, ImageSidesRiseToPowersOfTwoOnlyWithoutDeviceSupport)
{
    ASSERT_TRUE(Driver->queryFeature(EVDF_TEXTURE_NPOT));
    CD3D9Texture* exact = addPlainTexture("exact", {300, 200});
    EXPECT_EQ(exact->getSize(), core::dimension2d<s32>(300, 200));
    EXPECT_EQ(exact->getOriginalSize(), core::dimension2d<s32>(300, 200));

    Driver->disableFeature(EVDF_TEXTURE_NPOT);
    Driver->disableFeature(EVDF_TEXTURE_NSQUARE);
    CD3D9Texture* raised = addPlainTexture("raised", {300, 200});
    EXPECT_EQ(raised->getSize(), core::dimension2d<s32>(512, 256));
    EXPECT_EQ(raised->getOriginalSize(), core::dimension2d<s32>(300, 200));
    EXPECT_EQ(levelDesc(raised, 0).Width, 512u);
    EXPECT_EQ(levelDesc(raised, 0).Height, 256u);
    EXPECT_EQ(raised->getDriverType(), DRIVER_DIRECT3D9);
    EXPECT_FALSE(raised->isRenderTarget());
}

// The creation mode comes from the flags the texture is given (the first of speed, 16 bit,
// 32 bit and quality); dropping alpha follows the driver's own flag.
TEST_F(D3D9TextureTest, CreationFlagsChooseTheFormat)
{
    struct Case
    {
        u32 flags;
        E_COLOR_FORMAT imageFormat;
        E_COLOR_FORMAT expected;
        D3DFORMAT expectedD3D;
    };
    const Case cases[] = {
        {ETCF_ALWAYS_32_BIT, ECF_A1R5G5B5, ECF_A8R8G8B8, D3DFMT_A8R8G8B8},
        {ETCF_ALWAYS_16_BIT | ETCF_OPTIMIZED_FOR_SPEED, ECF_A8R8G8B8, ECF_A1R5G5B5, D3DFMT_A1R5G5B5},
        {ETCF_ALWAYS_16_BIT | ETCF_ALWAYS_32_BIT, ECF_A8R8G8B8, ECF_A1R5G5B5, D3DFMT_A1R5G5B5},
        {ETCF_ALWAYS_32_BIT | ETCF_OPTIMIZED_FOR_QUALITY, ECF_R5G6B5, ECF_A8R8G8B8, D3DFMT_A8R8G8B8},
        {ETCF_OPTIMIZED_FOR_QUALITY, ECF_R8G8B8, ECF_A8R8G8B8, D3DFMT_A8R8G8B8},
        {ETCF_OPTIMIZED_FOR_QUALITY, ECF_R5G6B5, ECF_A1R5G5B5, D3DFMT_A1R5G5B5},
        {0, ECF_A8R8G8B8, ECF_A1R5G5B5, D3DFMT_A1R5G5B5},
        {ETCF_ALWAYS_16_BIT | ETCF_NO_ALPHA_CHANNEL, ECF_A8R8G8B8, ECF_R5G6B5, D3DFMT_R5G6B5},
        // The device refuses R8G8B8, so the 16-bit format without alpha stands in.
        {ETCF_ALWAYS_32_BIT | ETCF_NO_ALPHA_CHANNEL, ECF_A8R8G8B8, ECF_R5G6B5, D3DFMT_R5G6B5},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "format" + std::to_string(n++);
        Driver->setTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL, (c.flags & ETCF_NO_ALPHA_CHANNEL) != 0);
        CImage* image = new CImage(c.imageFormat, core::dimension2d<s32>(8, 4));
        CD3D9Texture* texture = new CD3D9Texture(image, Driver, c.flags, name.c_str());
        image->drop();
        ASSERT_NE(texture->getDX9Texture(), nullptr) << name;
        EXPECT_EQ(texture->getColorFormat(), c.expected) << name;
        EXPECT_EQ(levelDesc(texture, 0).Format, c.expectedD3D) << name;
        EXPECT_GE(texture->getPitch(), 8u * getBitsPerPixelFromFormat(c.expected) / 8) << name;
        texture->drop();
    }
}

TEST_F(D3D9TextureTest, LockShowsTheImageInTheTexturesFormatAndKeepsWrites)
{
    setCreationFlags(ETCF_ALWAYS_32_BIT);
    CD3D9Texture* wide = addTexture("wide", {4, 3}, [](s32 x, s32 y) { return SColor(0xFF000000u | (y << 8) | x); });
    const u8* bits = static_cast<const u8*>(wide->lock(true));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(loadPixel32(bits + 2 * wide->getPitch() + 3 * 4), 0xFF000203u);
    wide->unlock();

    u8* writable = static_cast<u8*>(wide->lock());
    ASSERT_NE(writable, nullptr);
    storePixel32(writable + wide->getPitch() + 4, 0x12345678u);
    wide->unlock();
    EXPECT_EQ(levelPixel(wide, 0, 1, 1), 0x12345678u);

    setCreationFlags(ETCF_ALWAYS_16_BIT);
    CD3D9Texture* narrow = addTexture("narrow", {2, 2}, [](s32, s32) { return SColor(0xFFFF0000u); });
    const u8* words = static_cast<const u8*>(narrow->lock(true));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(loadPixel16(words + narrow->getPitch() + 2), 0xFC00u);
    narrow->unlock();
}

TEST_F(D3D9TextureTest, MipChainOfAWideTextureIsBoxFilteredDownToOnePixel)
{
    setCreationFlags(ETCF_ALWAYS_32_BIT | ETCF_CREATE_MIP_MAPS);
    CD3D9Texture* texture = addTexture("wide mips", {64, 2}, [](s32 x, s32 y) { return SColor(x * 4 + y * 2); });
    ASSERT_TRUE(texture->hasMipMaps());
    ASSERT_EQ(texture->getDX9Texture()->GetLevelCount(), 7u);
    // Blue averages to 8x + 3 in level 1 and to 127 in the last level; alpha stays 0.
    EXPECT_EQ(levelPixel(texture, 1, 31, 0), 8u * 31 + 3);
    EXPECT_EQ(levelPixel(texture, 6, 0, 0), 127u);

    // New level-0 pixels reach the chain through regenerateMipMapLevels.
    u8* bits = static_cast<u8*>(texture->lock());
    ASSERT_NE(bits, nullptr);
    for (s32 y = 0; y < 2; ++y)
        for (s32 x = 0; x < 64; ++x)
            storePixel32(bits + y * texture->getPitch() + x * 4, 0xFF00FF00u);
    texture->unlock();
    texture->regenerateMipMapLevels();
    EXPECT_EQ(levelPixel(texture, 6, 0, 0), 0xFF00FF00u);
}

TEST_F(D3D9TextureTest, SixteenBitMipsAverageAlphaAsEightBits)
{
    setCreationFlags(ETCF_ALWAYS_16_BIT | ETCF_CREATE_MIP_MAPS);
    // Left 2x2 box: three opaque pixels of four; right box: two.
    CD3D9Texture* texture = addTexture("alpha mips", {4, 2}, [](s32 x, s32 y) {
        const bool opaque = x == 0 || (x == 1 && y == 0) || (x == 2);
        return SColor(opaque ? 0xFFFFFFFFu : 0x00FFFFFFu);
    });
    ASSERT_EQ(texture->getColorFormat(), ECF_A1R5G5B5);
    EXPECT_EQ(levelPixel(texture, 1, 0, 0), 0xFFFFu);
    EXPECT_EQ(levelPixel(texture, 1, 1, 0), 0x7FFFu);
}

TEST_F(D3D9TextureTest, WithoutMipMapsThereIsOneLevelAndNothingToRegenerate)
{
    setCreationFlags(ETCF_ALWAYS_32_BIT);
    CD3D9Texture* texture = addPlainTexture("single level", {16, 16});
    EXPECT_FALSE(texture->hasMipMaps());
    EXPECT_EQ(texture->getDX9Texture()->GetLevelCount(), 1u);
    texture->regenerateMipMapLevels();
    EXPECT_EQ(levelPixel(texture, 0, 15, 15), 0xFF808080u);
}

TEST_F(D3D9TextureTest, WithoutAnImageTheTextureStaysEmpty)
{
    CD3D9Texture* texture = new CD3D9Texture(nullptr, Driver, ETCF_ALWAYS_32_BIT, "No Image");
    EXPECT_EQ(texture->getName(), "no image");
    EXPECT_EQ(texture->getDX9Texture(), nullptr);
    EXPECT_EQ(texture->lock(), nullptr);
    texture->unlock();
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(0, 0));
    EXPECT_EQ(texture->getRenderTargetSurface(), nullptr);
    texture->drop();
}

TEST_F(D3D9TextureTest, RenderTargetsRiseToPowersOfTwoOnlyWithoutDeviceSupport)
{
    const std::string powerLine = "RenderTarget size has to be a power of two";
    CD3D9Texture* exact = addRenderTarget({100, 60}, "exact");
    ASSERT_NE(exact, nullptr);
    EXPECT_TRUE(exact->isRenderTarget());
    EXPECT_EQ(exact->getSize(), core::dimension2d<s32>(100, 60));
    EXPECT_EQ(logCount(powerLine), 0);

    Driver->disableFeature(EVDF_TEXTURE_NPOT);
    CD3D9Texture* raised = addRenderTarget({100, 60}, "raised");
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->getSize(), core::dimension2d<s32>(128, 64));
    EXPECT_EQ(raised->getOriginalSize(), core::dimension2d<s32>(100, 60));
    EXPECT_EQ(logCount(powerLine), 1);

    EXPECT_EQ(raised->getColorFormat(), Driver->getColorFormat());
    EXPECT_EQ(raised->getPitch(), 128u * 4);
    EXPECT_FALSE(raised->hasMipMaps());
    const D3DSURFACE_DESC desc = levelDesc(raised, 0);
    EXPECT_EQ(desc.Usage, (DWORD)D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_NE(raised->getRenderTargetSurface(), nullptr);
    EXPECT_NE(raised->getDepthSurface(), nullptr);
}

TEST_F(D3D9TextureTest, LockingARenderTargetReadsWhatWasRenderedIntoIt)
{
    CD3D9Texture* target = addRenderTarget({64, 32}, "drawn");
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(Driver->setRenderTarget(target, true, true, SColor(0xFF204080u)));
    ASSERT_TRUE(Driver->setRenderTarget(nullptr, false, false, SColor(0)));

    const u8* bits = static_cast<const u8*>(target->lock(true));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(loadPixel32(bits + 31 * target->getPitch() + 63 * 4) & 0x00FFFFFFu, 0x204080u);
    target->unlock();

    // Writes go to the system-memory copy only; the next lock copies the target again,
    // into the same copy.
    u8* writable = static_cast<u8*>(target->lock());
    ASSERT_NE(writable, nullptr);
    storePixel32(writable, 0xFFFFFFFFu);
    target->unlock();
    const u8* again = static_cast<const u8*>(target->lock(true));
    EXPECT_EQ(again, writable);
    EXPECT_EQ(loadPixel32(again) & 0x00FFFFFFu, 0x204080u);
    target->unlock();
}

// A depth surface (larger than the window's) lives while a target uses it; the last one
// takes it out of the driver's list, so the next target of that size gets a new one.
TEST_F(D3D9TextureTest, TheLastRenderTargetOnADepthSurfaceLetsItGo)
{
    Script.Recording = true;
    ITexture* first = addRenderTarget({96, 96}, "first");
    ITexture* second = addRenderTarget({96, 96}, "second");
    EXPECT_EQ(Script.count("CreateDepthStencilSurface"), 1u);

    Driver->removeTexture(first);
    ITexture* third = addRenderTarget({96, 96}, "third");
    EXPECT_EQ(Script.count("CreateDepthStencilSurface"), 1u);

    Driver->removeTexture(second);
    Driver->removeTexture(third);
    CD3D9Texture* fourth = addRenderTarget({96, 96}, "fourth");
    EXPECT_EQ(Script.count("CreateDepthStencilSurface"), 2u);
    ASSERT_NE(fourth->getDepthSurface(), nullptr);
    EXPECT_EQ(fourth->getDepthSurface()->Size, core::dimension2d<s32>(96, 96));
    EXPECT_EQ(fourth->getDepthSurface()->getReferenceCount(), 1);
}

TEST_F(D3D9TextureTest, RenderTargetsAreMadeAgainAfterAResize)
{
    CD3D9Texture* target = addRenderTarget({32, 32}, "kept");
    ASSERT_NE(target, nullptr);
    const IDirect3DTexture9* before = target->getDX9Texture();
    ASSERT_NE(before, nullptr);
    Driver->handleResize({80, 48});
    EXPECT_NE(target->getDX9Texture(), nullptr);
    EXPECT_EQ(target->getSize(), core::dimension2d<s32>(32, 32));
    EXPECT_EQ(levelDesc(target, 0).Usage, (DWORD)D3DUSAGE_RENDERTARGET);
    EXPECT_NE(target->getRenderTargetSurface(), nullptr);
}

TEST_F(D3D9TextureTest, ARefusedFormatIsAskedAgainInSixteenBitsThenGivenUp)
{
    setCreationFlags(ETCF_ALWAYS_32_BIT | ETCF_CREATE_MIP_MAPS);
    Script.Recording = true;
    Script.Results["CreateTexture"] = {D3DERR_INVALIDCALL};
    CD3D9Texture* fallback = addPlainTexture("fallback", {8, 8});
    const std::vector<test::SD3D9Call> expected = {
        {"CreateTexture", {8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED}},
        {"CreateTexture", {8, 8, 0, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED}},
    };
    EXPECT_EQ(Script.Calls, expected);
    EXPECT_EQ(fallback->getColorFormat(), ECF_A1R5G5B5);
    EXPECT_TRUE(fallback->hasMipMaps());

    Script.Results["CreateTexture"] = {D3DERR_OUTOFVIDEOMEMORY, D3DERR_OUTOFVIDEOMEMORY};
    CD3D9Texture* none = addPlainTexture("none", {8, 8});
    EXPECT_EQ(logCount("Could not create DIRECT3D9 Texture."), 1);
    EXPECT_EQ(none->getDX9Texture(), nullptr);
    EXPECT_EQ(none->getOriginalSize(), core::dimension2d<s32>(8, 8));
    EXPECT_EQ(none->lock(), nullptr);
    EXPECT_FALSE(none->hasMipMaps());
}

TEST_F(D3D9TextureTest, AFailedRenderTargetNamesTheReasonAndHasNoSurface)
{
    struct Case
    {
        HRESULT result;
        const char* line;
    };
    const Case cases[] = {
        {D3DERR_INVALIDCALL, "Could not create render target texture: Invalid Call"},
        {D3DERR_OUTOFVIDEOMEMORY, "Could not create render target texture: Out of Video Memory"},
        {E_OUTOFMEMORY, "Could not create render target texture: Out of Memory"},
        {E_FAIL, "Could not create render target texture"},
    };
    for (const Case& c : cases) {
        Script.Results["CreateTexture"] = {c.result};
        CD3D9Texture* target = new CD3D9Texture(Driver, {16, 16}, "failed");
        EXPECT_EQ(logCount(c.line), 1) << c.line;
        EXPECT_EQ(target->getDX9Texture(), nullptr);
        EXPECT_EQ(target->getRenderTargetSurface(), nullptr);
        EXPECT_EQ(target->lock(), nullptr);
        target->drop();
    }
}

} // namespace
} // namespace video
} // namespace tarn
