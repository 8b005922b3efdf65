#include <gtest/gtest.h>

#include <limits>

#include "engine/video/CBlit.h"
#include "engine/video/CFormatConverter.h"
#include "engine/video/CImage.h"
#include "engine/video/pixelAccess.h"

using namespace tarn;
using namespace tarn::video;

namespace {

typedef core::dimension2d<s32> Size;
typedef core::position2d<s32> Pos;

// Holds a new image and drops it at the end of the scope.
struct ImageRef
{
    explicit ImageRef(CImage* image) : Image(image) {}
    ImageRef(ImageRef&& other) : Image(other.Image) { other.Image = nullptr; }
    ImageRef(const ImageRef&) = delete;
    ~ImageRef()
    {
        if (Image)
            Image->drop();
    }
    CImage* operator->() const { return Image; }
    CImage* get() const { return Image; }
    CImage* Image;
};

ImageRef makeImage(E_COLOR_FORMAT format, s32 width, s32 height, u32 color)
{
    ImageRef image(new CImage(format, Size(width, height)));
    for (s32 y = 0; y < height; ++y)
        for (s32 x = 0; x < width; ++x)
            image->setPixel(x, y, color);
    return image;
}

u16 pixel16(CImage* image, s32 x, s32 y)
{
    return loadPixel16(static_cast<u8*>(image->lock()) + y * image->getPitch() + x * 2);
}

} // namespace

TEST(CImageTest, GeometryAndMasks)
{
    ImageRef a(new CImage(ECF_A1R5G5B5, Size(3, 2)));
    EXPECT_EQ(a->getPitch(), 6u);
    EXPECT_EQ(a->getImageDataSizeInBytes(), 12u);
    EXPECT_EQ(a->getImageDataSizeInPixels(), 6u);
    EXPECT_EQ(a->getAlphaMask(), 0x8000u);
    ImageRef b(new CImage(ECF_R8G8B8, Size(5, 1)));
    EXPECT_EQ(b->getPitch(), 15u);
    EXPECT_EQ(b->getBitsPerPixel(), 24u);
    EXPECT_EQ(getBitsPerPixelFromFormat((E_COLOR_FORMAT)7), 0u);
}

TEST(CImageTest, PixelAccessPerFormat)
{
    struct Case
    {
        E_COLOR_FORMAT format;
        u32 set;
        u32 expected;
    };
    const Case cases[] = {
        {ECF_A1R5G5B5, 0x80FF0000, 0xFFFF0000},
        {ECF_R5G6B5, 0x12FFFFFF, 0xFFF8FCF8},
        {ECF_R8G8B8, 0x80112233, 0xFF112233},
        {ECF_A8R8G8B8, 0x80112233, 0x80112233},
    };
    for (const Case& c : cases) {
        ImageRef image(new CImage(c.format, Size(2, 2)));
        image->setPixel(1, 1, c.set);
        EXPECT_EQ(image->getPixel(1, 1).color, c.expected) << c.format;
        image->setPixel(2, 0, 0);
        EXPECT_EQ(image->getPixel(0, 2).color, 0u);
    }
    ImageRef rgb = makeImage(ECF_R8G8B8, 1, 1, 0x80112233);
    const u8* bytes = static_cast<const u8*>(rgb->lock());
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[2], 0x33);
}

TEST(CImageTest, ForeignMemoryIsUsedOrCopied)
{
    u8* owned = new u8[4]{1, 2, 3, 4};
    ImageRef adopted(new CImage(ECF_A8R8G8B8, Size(1, 1), owned, true, true));
    EXPECT_EQ(adopted->lock(), owned);
    u32 word = 0x01020304;
    ImageRef copied(new CImage(ECF_A8R8G8B8, Size(1, 1), &word, false));
    EXPECT_NE(copied->lock(), (void*)&word);
    EXPECT_EQ(copied->getPixel(0, 0).color, 0x01020304u);
    ImageRef empty(new CImage(ECF_A8R8G8B8, (IImage*)nullptr));
    EXPECT_EQ(empty->getDimension(), Size(0, 0));
    EXPECT_EQ(empty->lock(), nullptr);
}

TEST(CImageTest, ConversionPremultipliesIntoSixteenBit)
{
    ImageRef source = makeImage(ECF_A8R8G8B8, 2, 1, 0x80FF0000);
    ImageRef target(new CImage(ECF_A1R5G5B5, Size(2, 1)));
    EXPECT_TRUE(blit(BLIT_TEXTURE, source.get(), target.get(), nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(pixel16(target.get(), 1, 0), 0xC000);
}

TEST(CImageTest, ConvertingConstructorHandlesEveryFormatPair)
{
    const E_COLOR_FORMAT formats[] = {ECF_A1R5G5B5, ECF_R5G6B5, ECF_R8G8B8, ECF_A8R8G8B8};
    for (E_COLOR_FORMAT from : formats) {
        ImageRef source = makeImage(from, 3, 2, 0xFFFFFFFF);
        source->setPixel(2, 1, 0xFF000000);
        for (E_COLOR_FORMAT to : formats) {
            ImageRef converted(new CImage(to, source.get()));
            EXPECT_EQ(converted->getPixel(0, 0).color & 0x00F8F8F8, 0x00F8F8F8u) << from << " to " << to;
            EXPECT_EQ(converted->getPixel(2, 1).color & 0x00FFFFFF, 0u) << from << " to " << to;
        }
    }
}

TEST(CImageTest, BlitFormatPairs)
{
    struct Case
    {
        E_BLIT_OPERATION operation;
        E_COLOR_FORMAT source;
        E_COLOR_FORMAT dest;
        bool available;
    };
    const Case cases[] = {
        {BLIT_TEXTURE, ECF_R5G6B5, ECF_R5G6B5, true},      {BLIT_TEXTURE, ECF_R5G6B5, ECF_A8R8G8B8, false},
        {BLIT_TEXTURE, ECF_A8R8G8B8, ECF_R5G6B5, false},   {BLIT_TEXTURE, ECF_R8G8B8, ECF_A1R5G5B5, true},
        {BLIT_TEXTURE, ECF_A1R5G5B5, ECF_R8G8B8, true},    {BLIT_TEXTURE, ECF_A8R8G8B8, ECF_R8G8B8, true},
        {BLIT_TEXTURE_ALPHA_BLEND, ECF_A8R8G8B8, ECF_A8R8G8B8, true},
        {BLIT_TEXTURE_ALPHA_BLEND, ECF_A1R5G5B5, ECF_A8R8G8B8, false},
        {BLIT_TEXTURE_ALPHA_BLEND, ECF_R8G8B8, ECF_R8G8B8, false},
        {BLIT_TEXTURE_ALPHA_COLOR_BLEND, ECF_A1R5G5B5, ECF_A1R5G5B5, true},
        {BLIT_COLOR, ECF_A8R8G8B8, ECF_R8G8B8, false},
    };
    for (const Case& c : cases) {
        ImageRef source = makeImage(c.source, 2, 2, 0xFF102030);
        ImageRef dest = makeImage(c.dest, 2, 2, 0xFF405060);
        const u32 before = dest->getPixel(0, 0).color;
        const core::rect<s32> all(0, 0, 2, 2);
        EXPECT_EQ(blit(c.operation, source.get(), dest.get(), nullptr, nullptr, &all, 0xFFFFFFFF), c.available)
            << c.operation << ": " << c.source << " to " << c.dest;
        if (!c.available) {
            EXPECT_EQ(dest->getPixel(0, 0).color, before);
        }
    }
}

TEST(CImageTest, BlendRowOperations)
{
    // 32-bit alpha blend: alpha 0 keeps, 255 replaces, 128 blends halfway.
    ImageRef source(new CImage(ECF_A8R8G8B8, Size(3, 1)));
    source->setPixel(0, 0, 0x00FFFFFF);
    source->setPixel(1, 0, 0xFFFFFFFF);
    source->setPixel(2, 0, 0x80FFFFFF);
    ImageRef dest = makeImage(ECF_A8R8G8B8, 3, 1, 0xFF000000);
    source->copyToWithAlpha(dest.get(), Pos(0, 0), core::rect<s32>(0, 0, 3, 1), 0xFFFFFFFF);
    EXPECT_EQ(dest->getPixel(0, 0).color, 0xFF000000u);
    EXPECT_EQ(dest->getPixel(1, 0).color, 0xFFFFFFFFu);
    EXPECT_EQ(dest->getPixel(2, 0).color, 0x00808080u);

    // 16-bit alpha-bit copy: a pixel without the alpha bit is or-ed in and clears alpha.
    ImageRef key(new CImage(ECF_A1R5G5B5, Size(2, 1)));
    storePixel16(key->lock(), 0x0000);
    storePixel16(static_cast<u8*>(key->lock()) + 2, 0x801F);
    ImageRef back(new CImage(ECF_A1R5G5B5, Size(2, 1)));
    back->fill(0xFFFF0000);
    key->copyToWithAlpha(back.get(), Pos(0, 0), core::rect<s32>(0, 0, 2, 1), 0xFFFFFFFF);
    EXPECT_EQ(pixel16(back.get(), 0, 0), 0x7C00);
    EXPECT_EQ(pixel16(back.get(), 1, 0), 0x801F);

    // Colour modulation halves the source's channels (127), then blends by 255 / 256.
    ImageRef white = makeImage(ECF_A8R8G8B8, 1, 1, 0xFFFFFFFF);
    ImageRef target = makeImage(ECF_A8R8G8B8, 1, 1, 0xFF000000);
    white->copyToWithAlpha(target.get(), Pos(0, 0), core::rect<s32>(0, 0, 1, 1), 0xFF808080);
    EXPECT_EQ(target->getPixel(0, 0).color, 0x007E7E7Eu);
}

TEST(CImageTest, CopyToClipsNegativePositions)
{
    ImageRef source(new CImage(ECF_A8R8G8B8, Size(8, 8)));
    for (s32 y = 0; y < 8; ++y)
        for (s32 x = 0; x < 8; ++x)
            source->setPixel(x, y, 0xFF000000 | (y << 8) | x);
    ImageRef target = makeImage(ECF_A8R8G8B8, 4, 4, 0);
    source->copyTo(target.get(), Pos(-5, -5));
    EXPECT_EQ(target->getPixel(0, 0).color, 0xFF000505u);
    EXPECT_EQ(target->getPixel(2, 2).color, 0xFF000707u);
    EXPECT_EQ(target->getPixel(3, 3).color, 0u);
    // A source rectangle reaching outside the source reads nothing outside it.
    ImageRef wide = makeImage(ECF_A8R8G8B8, 4, 4, 0);
    source->copyTo(wide.get(), Pos(0, 0), core::rect<s32>(6, 6, 12, 12));
    EXPECT_EQ(wide->getPixel(0, 0).color, 0xFF000606u);
    EXPECT_EQ(wide->getPixel(2, 2).color, 0u);
}

TEST(CImageTest, FillAndRectangles)
{
    ImageRef image(new CImage(ECF_A1R5G5B5, Size(3, 1)));
    image->fill(0x7F00FF00);
    for (s32 x = 0; x < 3; ++x)
        EXPECT_EQ(pixel16(image.get(), x, 0), 0x03E0);

    ImageRef rgb = makeImage(ECF_R8G8B8, 1, 1, 0xFF010203);
    rgb->fill(0xFFFFFFFF);
    EXPECT_EQ(rgb->getPixel(0, 0).color, 0xFF010203u);

    ImageRef argb = makeImage(ECF_A8R8G8B8, 2, 2, 0xFF102030);
    argb->drawRectangle(core::rect<s32>(0, 0, 1, 2), 0x00FFFFFF);
    EXPECT_EQ(argb->getPixel(0, 1).color, 0x00102030u);
    EXPECT_EQ(argb->getPixel(1, 1).color, 0xFF102030u);
    argb->drawRectangle(core::rect<s32>(1, 0, 5, 5), 0xFF00FF00);
    EXPECT_EQ(argb->getPixel(1, 1).color, 0xFF00FF00u);

    // Far-off corners neither overflow nor wrap: the rectangle covers the image.
    argb->drawRectangle(core::rect<s32>(-2000000000, -2000000000, 2000000000, 2000000000),
                        0xFF0000FF);
    EXPECT_EQ(argb->getPixel(0, 0).color, 0xFF0000FFu);
    EXPECT_EQ(argb->getPixel(1, 1).color, 0xFF0000FFu);
    const s32 least = std::numeric_limits<s32>::min();
    argb->copyTo(rgb.get(), Pos(least, least), core::rect<s32>(least, least, 1, 1));
    EXPECT_EQ(rgb->getPixel(0, 0).color, 0xFF0000FFu) << "source (0, 0) lands at least + (0 - least)";
}

TEST(CImageTest, LinesAreClippedAndOmitTheEndPixel)
{
    ImageRef image = makeImage(ECF_A8R8G8B8, 4, 4, 0);
    image->drawLine(Pos(0, 0), Pos(3, 0), 0xFFFFFFFF);
    EXPECT_EQ(image->getPixel(2, 0).color, 0xFFFFFFFFu);
    EXPECT_EQ(image->getPixel(3, 0).color, 0u);
    image->drawLine(Pos(2, 2), Pos(2, 2), 0xFFFFFFFF);
    image->drawLine(Pos(-10, 1), Pos(-1, 3), 0xFFFFFFFF);
    EXPECT_EQ(image->getPixel(2, 2).color, 0u);
    EXPECT_EQ(image->getPixel(0, 1).color, 0u);
    image->drawLine(Pos(-100, 3), Pos(100, 3), 0xFFFFFFFF);
    EXPECT_EQ(image->getPixel(0, 3).color, 0xFFFFFFFFu);
    EXPECT_EQ(image->getPixel(3, 3).color, 0u) << "the clipped end pixel is not drawn";
    image->drawLine(Pos(0, 3), Pos(3, 0), 0xFF0000FF);
    EXPECT_EQ(image->getPixel(1, 2).color, 0xFF0000FFu);

    ImageRef rgb = makeImage(ECF_R8G8B8, 2, 1, 0xFF000000);
    rgb->drawLine(Pos(0, 0), Pos(2, 0), 0xFFFFFFFF);
    EXPECT_EQ(rgb->getPixel(0, 0).color, 0xFF000000u);
}

TEST(CImageTest, ScalingCopies)
{
    ImageRef source(new CImage(ECF_A8R8G8B8, Size(2, 2)));
    source->setPixel(0, 0, 0xFF0000FF);
    source->setPixel(1, 0, 0xFF00FF00);
    source->setPixel(0, 1, 0xFFFF0000);
    source->setPixel(1, 1, 0xFFFFFFFF);
    ImageRef big = makeImage(ECF_A1R5G5B5, 4, 4, 0);
    source->copyToScaling(big.get());
    EXPECT_EQ(big->getPixel(1, 1).color, 0xFF0000FFu);
    EXPECT_EQ(big->getPixel(2, 3).color, 0xFFFFFFFFu);

    // R5G6B5 sources scale into 32-bit targets where the blitter cannot.
    ImageRef r5 = makeImage(ECF_R5G6B5, 1, 1, 0xFFFFFFFF);
    u32 out[4] = {};
    r5->copyToScaling(out, 2, 2, ECF_A8R8G8B8);
    EXPECT_EQ(out[3], 0xFFF8FCF8u);

    // Same size and format with a wider pitch pads each row with zeros.
    u8 padded[2 * 10];
    std::memset(padded, 0xAA, sizeof(padded));
    source->copyToScaling(padded, 2, 2, ECF_A8R8G8B8, 10);
    EXPECT_EQ(loadPixel32(padded + 10 + 4), 0xFFFFFFFFu);
    EXPECT_EQ(padded[9], 0);
}

TEST(CImageTest, BoxFilterDivisors)
{
    struct Case
    {
        s32 sourceWidth, sourceHeight, targetWidth, targetHeight;
        u32 expectedBlue;
    };
    // Every source pixel has blue 100: a 2 x 2 box sums 400 / 4; 3 x 1 sums 300 / 2 (clamped).
    const Case cases[] = {{4, 4, 2, 2, 100}, {3, 3, 2, 2, 100}, {3, 1, 1, 1, 150}};
    for (const Case& c : cases) {
        ImageRef source = makeImage(ECF_A8R8G8B8, c.sourceWidth, c.sourceHeight, 0xFF000064);
        ImageRef target = makeImage(ECF_A8R8G8B8, c.targetWidth, c.targetHeight, 0);
        source->copyToScalingBoxFilter(target.get(), 0);
        EXPECT_EQ(target->getPixel(0, 0).getBlue(), c.expectedBlue) << c.sourceWidth;
    }
    ImageRef source = makeImage(ECF_A8R8G8B8, 3, 3, 0xFF000064);
    ImageRef target = makeImage(ECF_A8R8G8B8, 2, 2, 0);
    source->copyToScalingBoxFilter(target.get(), 10);
    EXPECT_EQ(target->getPixel(1, 1).getBlue(), 110u);
}

TEST(CFormatConverterTest, RunConverters)
{
    const u16 a1 = 0xFC1F; // alpha, red 31, green 0, blue 31
    u8 bytes[4] = {};
    CFormatConverter::convert_A1R5G5B5toR8G8B8(&a1, 1, bytes);
    EXPECT_EQ(bytes[0], 0xF8);
    EXPECT_EQ(bytes[2], 0xF8);
    u16 r5;
    CFormatConverter::convert_A1R5G5B5toR5G6B5(&a1, 1, &r5);
    EXPECT_EQ(r5, 0xF81F);
    u16 back;
    const u16 green = 0x07E0;
    CFormatConverter::convert_R5G6B5toA1R5G5B5(&green, 1, &back);
    EXPECT_EQ(back, 0x83E0);
    CFormatConverter::convert_R5G6B5toR8G8B8(&green, 1, bytes);
    EXPECT_EQ(bytes[1], 0xFC);
    const u8 rgb[3] = {0xFF, 0x80, 0x08};
    u16 r16;
    CFormatConverter::convert_R8G8B8toR5G6B5(rgb, 1, &r16);
    EXPECT_EQ(r16, 0xFC01);
    const u32 argb = 0x80102030;
    CFormatConverter::convert_A8R8G8B8toB8G8R8(&argb, 1, bytes);
    EXPECT_EQ(bytes[0], 0x30);
    EXPECT_EQ(bytes[2], 0x10);
}

TEST(CFormatConverterTest, FileRowsWithPaddingAndFlip)
{
    // Width 3 at 1 bit: one byte per row, then one padding byte.
    const u8 bits[] = {0xA0, 0xEE, 0x40, 0xEE};
    u16 out[6];
    CFormatConverter::convert1BitTo16Bit(bits, out, 3, 2, 1, true);
    EXPECT_EQ(out[0], 0x8000);
    EXPECT_EQ(out[1], 0xFFFF);
    EXPECT_EQ(out[3], 0xFFFF);
    EXPECT_EQ(out[4], 0x8000);

    // Width 3 at 4 bits: the half-used byte is skipped, then the padding.
    const u32 palette[16] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    const u8 nibbles[] = {0x12, 0x30, 0xEE, 0x01, 0x20, 0xEE};
    CFormatConverter::convert4BitTo16Bit(nibbles, out, 3, 2, palette, 1, false);
    EXPECT_EQ(out[0], 0xFC00);
    EXPECT_EQ(out[2], 0x801F);
    EXPECT_EQ(out[3], 0x8000);
    EXPECT_EQ(out[5], 0x83E0);

    const u8 bgr[] = {1, 2, 3, 0, 4, 5, 6, 0};
    u8 rgb[6];
    CFormatConverter::convert24BitTo24Bit(bgr, rgb, 1, 2, 1, true, true);
    EXPECT_EQ(rgb[0], 6);
    EXPECT_EQ(rgb[5], 1);
}
