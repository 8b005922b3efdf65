// The Direct3D 8 texture on a real device: sizes, formats, mip levels, locking and render
// targets.
#include "d3d8TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/video/CImage.h"
#include "engine/video/d3d/CD3D8Texture.h"
#include "engine/video/pixelAccess.h"
#include "tests/engine/video/logRecorder.h"

namespace tarn {
namespace video {
namespace {

class D3D8TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(Device.getDevice(), nullptr);
        Driver = new test::CD3D8TestDriver(Device.getDevice());
        Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, false);
    }

    void TearDown() override
    {
        for (CD3D8Texture* texture : Textures)
            texture->drop();
        if (Driver)
            Driver->drop();
    }

    // A texture made with flags from an image of size and format whose pixel (x, y) is
    // pixel(x, y).
    template <typename PixelRule>
    CD3D8Texture* addTexture(u32 flags, core::dimension2d<s32> size, PixelRule pixel,
                             E_COLOR_FORMAT format = ECF_A8R8G8B8)
    {
        CImage* image = new CImage(format, size);
        for (s32 y = 0; y < size.Height; ++y)
            for (s32 x = 0; x < size.Width; ++x)
                image->setPixel(x, y, pixel(x, y));
        Textures.push_back(new CD3D8Texture(image, Driver, flags, "Texture"));
        image->drop();
        return Textures.back();
    }

    CD3D8Texture* addPlainTexture(u32 flags, core::dimension2d<s32> size, SColor colour = SColor(0xFF808080u))
    {
        return addTexture(flags, size, [colour](s32, s32) { return colour; });
    }

    CD3D8Texture* addRenderTarget(core::dimension2d<s32> size)
    {
        Textures.push_back(new CD3D8Texture(Driver, size, "Target"));
        return Textures.back();
    }

    long logCount(const std::string& line) const { return std::count(Log.Lines.begin(), Log.Lines.end(), line); }

    testing::CLogRecorder Log;
    test::CD3D8TestDevice Device{64, 64};
    test::CD3D8TestDriver* Driver = nullptr;
    std::vector<CD3D8Texture*> Textures;
};

D3DSURFACE_DESC levelDesc(CD3D8Texture* texture, UINT level)
{
    D3DSURFACE_DESC desc = {};
    texture->getDX8Texture()->GetLevelDesc(level, &desc);
    return desc;
}

// Pixel (x, y) of a mip level, read straight from Direct3D; 16- or 32-bit levels only.
u32 levelPixel(CD3D8Texture* texture, UINT level, s32 x, s32 y)
{
    D3DLOCKED_RECT locked;
    if (FAILED(texture->getDX8Texture()->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
        return 0xDEADBEEFu;
    const u8* row = static_cast<const u8*>(locked.pBits) + y * locked.Pitch;
    const u32 value = levelDesc(texture, level).Format == D3DFMT_A8R8G8B8 ? loadPixel32(row + x * 4)
                                                                          : loadPixel16(row + x * 2);
    texture->getDX8Texture()->UnlockRect(level);
    return value;
}

// Fills a whole 16- or 32-bit mip level with value, straight through Direct3D.
void fillLevel(CD3D8Texture* texture, UINT level, u32 value)
{
    const D3DSURFACE_DESC desc = levelDesc(texture, level);
    D3DLOCKED_RECT locked;
    ASSERT_TRUE(SUCCEEDED(texture->getDX8Texture()->LockRect(level, &locked, nullptr, 0)));
    for (UINT y = 0; y < desc.Height; ++y) {
        u8* row = static_cast<u8*>(locked.pBits) + y * locked.Pitch;
        for (UINT x = 0; x < desc.Width; ++x) {
            if (desc.Format == D3DFMT_A8R8G8B8)
                storePixel32(row + x * 4, value);
            else
                storePixel16(row + x * 2, (u16)value);
        }
    }
    texture->getDX8Texture()->UnlockRect(level);
}

TEST_F(D3D8TextureTest, ImageSidesRiseToPowersOfTwoOnlyWithoutDeviceSupport)
{
    CD3D8Texture* raised = addPlainTexture(ETCF_ALWAYS_32_BIT, {300, 200});
    EXPECT_EQ(raised->getSize(), core::dimension2d<s32>(512, 256));
    EXPECT_EQ(raised->getOriginalSize(), core::dimension2d<s32>(300, 200));
    EXPECT_EQ(levelDesc(raised, 0).Width, 512u);
    EXPECT_EQ(levelDesc(raised, 0).Height, 256u);
    EXPECT_GE(raised->getPitch(), 512u * 4);
    EXPECT_EQ(raised->getDriverType(), DRIVER_DIRECT3D8);
    EXPECT_FALSE(raised->isRenderTarget());
    EXPECT_FALSE(raised->hasMipMaps());
    EXPECT_EQ(raised->getDX8Texture()->GetLevelCount(), 1u);

    Driver->NonPowerOfTwo = true;
    CD3D8Texture* exact = addPlainTexture(ETCF_ALWAYS_32_BIT, {300, 200});
    EXPECT_EQ(exact->getSize(), core::dimension2d<s32>(300, 200));
    EXPECT_EQ(exact->getOriginalSize(), core::dimension2d<s32>(300, 200));
}

// The creation mode comes from the flags the texture is given; dropping alpha follows the
// driver's own flag. The image arrives in the texture's format.
TEST_F(D3D8TextureTest, CreationFlagsChooseTheFormat)
{
    struct Case
    {
        u32 flags;
        D3DFORMAT format;
        E_COLOR_FORMAT colorFormat;
        u32 pixel;
    };
    const Case cases[] = {
        {ETCF_ALWAYS_16_BIT | ETCF_OPTIMIZED_FOR_SPEED, D3DFMT_A1R5G5B5, ECF_A1R5G5B5, 0xFC00},
        {ETCF_ALWAYS_32_BIT, D3DFMT_A8R8G8B8, ECF_A8R8G8B8, 0xFFFF0000u},
        {ETCF_OPTIMIZED_FOR_QUALITY, D3DFMT_A8R8G8B8, ECF_A8R8G8B8, 0xFFFF0000u},
        {0, D3DFMT_A1R5G5B5, ECF_A1R5G5B5, 0xFC00},
    };
    for (const Case& c : cases) {
        CD3D8Texture* texture = addPlainTexture(c.flags, {4, 4}, SColor(0xFFFF0000u));
        EXPECT_EQ(levelDesc(texture, 0).Format, c.format) << c.flags;
        EXPECT_EQ(texture->getColorFormat(), c.colorFormat) << c.flags;
        EXPECT_EQ(levelPixel(texture, 0, 3, 3), c.pixel) << c.flags;
    }
}

// Without alpha, 32 bits ask for R8G8B8 (three bytes a pixel); a device that refuses it
// gives R5G6B5.
TEST_F(D3D8TextureTest, ThirtyTwoBitsWithoutAlphaGiveTwentyFourOrSixteenBits)
{
    Driver->setTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL, true);
    CD3D8Texture* texture = addPlainTexture(ETCF_ALWAYS_32_BIT, {4, 4}, SColor(0xFF102030u));
    ASSERT_NE(texture->getDX8Texture(), nullptr);
    const D3DFORMAT format = levelDesc(texture, 0).Format;
    const u8* bits = static_cast<const u8*>(texture->lock(true));
    ASSERT_NE(bits, nullptr);
    if (format == D3DFMT_R8G8B8) {
        EXPECT_EQ(texture->getColorFormat(), ECF_R8G8B8);
        EXPECT_EQ(bits[3 * 3], 0x30);
        EXPECT_EQ(bits[3 * 3 + 1], 0x20);
        EXPECT_EQ(bits[3 * 3 + 2], 0x10);
    } else {
        EXPECT_EQ(format, D3DFMT_R5G6B5);
        EXPECT_EQ(texture->getColorFormat(), ECF_R5G6B5);
        EXPECT_EQ(loadPixel16(bits + 3 * 2), A8R8G8B8toR5G6B5(0xFF102030u));
    }
    texture->unlock();
}

// Each 5-bit field is averaged as it stands, and one transparent pixel of four makes the
// result transparent.
TEST_F(D3D8TextureTest, SixteenBitMipLevelsNeedEveryAlphaBit)
{
    Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, true);
    const SColor box[4] = {SColor(0xFFFF0000u), SColor(0xFF00FF00u), SColor(0xFF0000FFu), SColor(0x00FFFFFFu)};
    CD3D8Texture* texture = addTexture(ETCF_ALWAYS_16_BIT, {2, 2}, [&](s32 x, s32 y) { return box[y * 2 + x]; });
    ASSERT_TRUE(texture->hasMipMaps());
    ASSERT_EQ(texture->getDX8Texture()->GetLevelCount(), 2u);
    // Red, green and blue each (31 + 31) / 4 = 15.
    EXPECT_EQ(levelPixel(texture, 1, 0, 0), 0x3DEFu);

    // All four opaque: opaque.
    fillLevel(texture, 0, 0x8000 | (31 << 10));
    fillLevel(texture, 1, 0);
    texture->regenerateMipMapLevels();
    EXPECT_EQ(levelPixel(texture, 1, 0, 0), 0x8000u | (31u << 10));
}

// A level made from one with a side below 3 is the last: square chains reach 1x1, a 256x4
// chain stops at level 2 (64x1).
TEST_F(D3D8TextureTest, TheChainEndsBelowAnUpperSideOfThree)
{
    Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, true);
    const u32 marker = 0x12345678u;
    const u32 colour = 0xFF204060u;
    struct Case
    {
        core::dimension2d<s32> size;
        UINT levels;
        UINT filled;
    };
    for (const Case& c : {Case{{256, 4}, 9, 2}, Case{{8, 8}, 4, 3}}) {
        CD3D8Texture* texture = addPlainTexture(ETCF_ALWAYS_32_BIT, c.size);
        ASSERT_EQ(texture->getDX8Texture()->GetLevelCount(), c.levels);
        for (UINT level = 1; level < c.levels; ++level)
            fillLevel(texture, level, marker);
        u8* bits = static_cast<u8*>(texture->lock());
        ASSERT_NE(bits, nullptr);
        for (s32 y = 0; y < c.size.Height; ++y)
            for (s32 x = 0; x < c.size.Width; ++x)
                storePixel32(bits + y * texture->getPitch() + x * 4, colour);
        texture->unlock();
        texture->regenerateMipMapLevels();
        for (UINT level = 1; level < c.levels; ++level)
            EXPECT_EQ(levelPixel(texture, level, 0, 0), level <= c.filled ? colour : marker)
                << c.size.Width << "x" << c.size.Height << " level " << level;
    }
}

TEST_F(D3D8TextureTest, SixteenBitMipLevelsWithoutAlphaStayUnfilledWithOneLine)
{
    const std::string line = "Unsupported mipmap format, cannot copy.";
    Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, true);
    Driver->setTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL, true);
    CD3D8Texture* texture = addPlainTexture(ETCF_ALWAYS_16_BIT, {16, 16}, SColor(0xFFFFFFFFu));
    EXPECT_EQ(levelDesc(texture, 0).Format, D3DFMT_R5G6B5);
    EXPECT_EQ(texture->getColorFormat(), ECF_R5G6B5);
    EXPECT_TRUE(texture->hasMipMaps());
    EXPECT_EQ(logCount(line), 1);

    const UINT levels = texture->getDX8Texture()->GetLevelCount();
    ASSERT_EQ(levels, 5u);
    for (UINT level = 1; level < levels; ++level)
        fillLevel(texture, level, 0x1234);
    texture->regenerateMipMapLevels();
    EXPECT_EQ(logCount(line), 2);
    for (UINT level = 1; level < levels; ++level)
        EXPECT_EQ(levelPixel(texture, level, 0, 0), 0x1234u) << level;
}

// Render targets take the back buffer's format, with an alpha byte where it has none.
TEST_F(D3D8TextureTest, RenderTargetsRiseToPowersOfTwoSilently)
{
    CD3D8Texture* target = addRenderTarget({100, 60});
    ASSERT_NE(target->getDX8Texture(), nullptr);
    EXPECT_TRUE(Log.Lines.empty());
    EXPECT_TRUE(target->isRenderTarget());
    EXPECT_EQ(target->getSize(), core::dimension2d<s32>(128, 64));
    EXPECT_EQ(target->getOriginalSize(), core::dimension2d<s32>(100, 60));
    EXPECT_EQ(levelDesc(target, 0).Width, 128u);
    EXPECT_EQ(levelDesc(target, 0).Height, 64u);
    EXPECT_EQ(target->getRenderTargetSurface() != nullptr, true);

    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_TRUE(SUCCEEDED(Device.getDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)));
    D3DSURFACE_DESC backBufferDesc;
    backBuffer->GetDesc(&backBufferDesc);
    backBuffer->Release();
    ASSERT_EQ(backBufferDesc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(levelDesc(target, 0).Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(target->getColorFormat(), ECF_A8R8G8B8);
    EXPECT_EQ(target->getPitch(), 128u * 4);
}

// A lock copies the target into system memory; writes there never reach the target.
TEST_F(D3D8TextureTest, LockingARenderTargetReadsACopy)
{
    CD3D8Texture* target = addRenderTarget({64, 64});
    ASSERT_NE(target->getRenderTargetSurface(), nullptr);
    IDirect3DDevice8* device = Device.getDevice();
    IDirect3DSurface8* backBuffer = nullptr;
    IDirect3DSurface8* depth = nullptr;
    device->GetRenderTarget(&backBuffer);
    device->GetDepthStencilSurface(&depth);
    ASSERT_TRUE(SUCCEEDED(device->SetRenderTarget(target->getRenderTargetSurface(), nullptr)));
    ASSERT_TRUE(SUCCEEDED(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2080C0u, 1.0f, 0)));
    device->SetRenderTarget(backBuffer, depth);
    backBuffer->Release();
    if (depth)
        depth->Release();

    u8* bits = static_cast<u8*>(target->lock());
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(loadPixel32(bits + 63 * 4) & 0xFFFFFF, 0x2080C0u);
    storePixel32(bits, 0xFF000000u);
    target->unlock();

    bits = static_cast<u8*>(target->lock(true));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(loadPixel32(bits) & 0xFFFFFF, 0x2080C0u);
    target->unlock();
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(D3D8TextureTest, WithoutADeviceNothingIsCreated)
{
    test::CD3D8TestDriver* driver = new test::CD3D8TestDriver(nullptr);
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
    CD3D8Texture* texture = new CD3D8Texture(image, driver, ETCF_ALWAYS_32_BIT, "Texture");
    EXPECT_EQ(texture->getDX8Texture(), nullptr);
    EXPECT_EQ(texture->lock(), nullptr);
    EXPECT_EQ(logCount("Could not create DIRECT3D8 Texture."), 1);
    texture->drop();
    image->drop();

    CD3D8Texture* target = new CD3D8Texture(driver, core::dimension2d<s32>(100, 60), "Target");
    EXPECT_EQ(target->getDX8Texture(), nullptr);
    EXPECT_EQ(target->getRenderTargetSurface(), nullptr);
    EXPECT_EQ(target->lock(), nullptr);
    EXPECT_EQ(target->getSize(), core::dimension2d<s32>(128, 64));
    target->drop();
    driver->drop();
}

} // namespace
} // namespace video
} // namespace tarn
