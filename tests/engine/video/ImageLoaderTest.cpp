#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/video/CImageLoaderBMP.h"
#include "engine/video/CImageLoaderJPG.h"
#include "engine/video/CImageLoaderPCX.h"
#include "engine/video/CImageLoaderPPM.h"
#include "engine/video/CImageLoaderPSD.h"
#include "engine/video/CImageLoaderPng.h"
#include "engine/video/CImageLoaderTGA.h"
#include "engine/video/CImageLoaderWAL.h"
#include "engine/video/imageFileHelpers.h"
#include "tests/engine/video/imageTestFiles.h"

using namespace tarn;
using namespace tarn::video;
using namespace tarn::testing;

namespace {

// Owns a loaded image (or null).
struct Loaded
{
    Loaded(const IImageLoader& loader, const Bytes& bytes) : Image(loadFromBytes(loader, bytes)) {}
    ~Loaded()
    {
        if (Image)
            Image->drop();
    }
    u32 pixel(u32 x, u32 y) const { return Image->getPixel(x, y).color; }
    IImage* Image;
};

Bytes bmpHeader(s32 width, s32 height, u32 bpp, u32 compression, u32 dataSize, u32 paletteEntries = 0)
{
    Bytes b = {'B', 'M'};
    const u32 offset = 54 + paletteEntries * 4;
    putLE32(b, offset + dataSize);
    putLE32(b, 0);
    putLE32(b, offset);
    putLE32(b, 40);
    putLE32(b, (u32)width);
    putLE32(b, (u32)height);
    putLE16(b, 1);
    putLE16(b, bpp);
    putLE32(b, compression);
    putLE32(b, dataSize);
    b.resize(54, 0);
    return b;
}

Bytes tgaHeader(u32 type, u32 width, u32 height, u32 depth, u32 descriptor)
{
    Bytes b = {0, 0, (u8)type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putLE16(b, width);
    putLE16(b, height);
    append(b, {(u8)depth, (u8)descriptor});
    return b;
}

Bytes psdHeader(u32 channels, u32 width, u32 height, u32 mode, u32 compression)
{
    Bytes b = {'8', 'B', 'P', 'S'};
    putBE16(b, 1);
    b.resize(12, 0);
    putBE16(b, channels);
    putBE32(b, height);
    putBE32(b, width);
    putBE16(b, 8);
    putBE16(b, mode);
    putBE32(b, 0);
    putBE32(b, 0);
    putBE32(b, 0);
    putBE16(b, compression);
    return b;
}

Bytes pcxHeader(u32 bpp, u32 planes, u32 xmax, u32 ymax, u32 bytesPerLine)
{
    Bytes b = {10, 5, 1, (u8)bpp};
    putLE16(b, 0);
    putLE16(b, 0);
    putLE16(b, xmax);
    putLE16(b, ymax);
    b.resize(16, 0);
    // The 16-colour palette: entry 0 black, 1 red, 2 green, 15 white.
    append(b, {0, 0, 0, 255, 0, 0, 0, 255, 0});
    b.resize(16 + 45, 0);
    append(b, {255, 255, 255});
    b.resize(65, 0);
    b.push_back((u8)planes);
    putLE16(b, bytesPerLine);
    b.resize(128, 0);
    return b;
}

// Every file must give no image.
void expectRefused(const IImageLoader& loader, std::initializer_list<const Bytes*> files)
{
    int index = 0;
    for (const Bytes* bytes : files) {
        const Loaded image(loader, *bytes);
        EXPECT_EQ(image.Image, nullptr) << "file " << index++;
    }
}

Bytes textFile(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

TEST(BMPLoaderTest, TwentyFourBitRowsArePaddedAndBottomUp)
{
    Bytes b = bmpHeader(3, 2, 24, 0, 24);
    // Bottom row: blue, green, red pixels; then 3 padding bytes.
    append(b, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
    append(b, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0});
    const Loaded image(CImageLoaderBMP(), b);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.Image->getColorFormat(), ECF_R8G8B8);
    EXPECT_EQ(image.pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(2, 1), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(0, 0), 0xFF030201u);
}

TEST(BMPLoaderTest, SixteenBitOddWidthAndTopDown)
{
    Bytes b = bmpHeader(1, -2, 16, 0, 8);
    append(b, {0x00, 0xFC, 0, 0, 0x1F, 0x80, 0, 0});
    const Loaded image(CImageLoaderBMP(), b);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(0, 1), 0xFF0000FFu);
}

TEST(BMPLoaderTest, PaletteImagesAndIndicesBeyondThePalette)
{
    Bytes b = bmpHeader(2, 1, 8, 0, 4, 2);
    append(b, {0, 0, 255, 0, 0, 255, 0, 0});
    append(b, {1, 200, 0, 0});
    const Loaded image(CImageLoaderBMP(), b);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(1, 0), 0xFF000000u) << "an index beyond the palette reads black";
}

TEST(BMPLoaderTest, RunLengthData)
{
    {
        Bytes b = bmpHeader(4, 2, 8, 1, 8, 256);
        for (u32 i = 0; i < 256; ++i)
            putLE32(b, i * 0x010101);
        append(b, {3, 7, 0, 0, 0, 1, 0, 0});
        const Loaded image(CImageLoaderBMP(), b);
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.pixel(2, 1), 0xFF000000u | (7 >> 3 << 3) * 0x010101);
        EXPECT_EQ(image.pixel(3, 1), 0xFF000000u);
    }
    const Bytes rle = {4, 0x12, 0, 4, 0xAB, 0xCD, 0, 1};
    const std::vector<u8> nibbles = CImageLoaderBMP::decompress4BitRLE(rle, 4, 1);
    EXPECT_EQ(nibbles, (std::vector<u8>{0x12, 0x12, 0xAB, 0xCD}));
    // Runs and deltas that reach past the rows are cut off.
    const Bytes overrun = {255, 9, 0, 2, 200, 200, 255, 9, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0};
    EXPECT_EQ(CImageLoaderBMP::decompress8BitRLE(overrun, 4, 2), (std::vector<u8>(8, 9)));
}

TEST(BMPLoaderTest, MalformedFilesFailCleanly)
{
    const Bytes good = bmpHeader(4, 4, 32, 0, 64);
    Bytes truncated = good;
    truncated.resize(54 + 20, 0);
    Bytes lowOffset = good;
    lowOffset[10] = 20;
    Bytes huge = bmpHeader(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 64);
    huge.resize(54 + 64, 0);
    Bytes wrongRle = bmpHeader(4, 4, 24, 1, 64);
    wrongRle.resize(54 + 64, 0);
    Bytes headerOnly = good;
    headerOnly.resize(30);
    expectRefused(CImageLoaderBMP(), {&truncated, &lowOffset, &huge, &wrongRle, &headerOnly});
}

TEST(TGALoaderTest, RowOrderFollowsDescriptorBit)
{
    for (const bool topFirst : {false, true}) {
        Bytes b = tgaHeader(2, 1, 2, 32, topFirst ? 0x28 : 0x08);
        append(b, {0x30, 0x20, 0x10, 0x80, 0x03, 0x02, 0x01, 0xFF});
        const Loaded image(CImageLoaderTGA(), b);
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.pixel(0, topFirst ? 0 : 1), 0x80102030u);
        EXPECT_EQ(image.pixel(0, topFirst ? 1 : 0), 0xFF010203u);
    }
}

TEST(TGALoaderTest, RunLengthPacketsAndColourMapSkip)
{
    Bytes b = {0, 1, 10, 0, 0, 2, 0, 24, 0, 0, 0, 0};
    putLE16(b, 4);
    putLE16(b, 1);
    append(b, {24, 0x20});
    append(b, {9, 9, 9, 9, 9, 9});
    append(b, {0x82, 1, 2, 3, 0x00, 4, 5, 6});
    const Loaded image(CImageLoaderTGA(), b);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.pixel(2, 0), 0xFF030201u);
    EXPECT_EQ(image.pixel(3, 0), 0xFF060504u);
}

TEST(TGALoaderTest, MalformedFilesFailCleanly)
{
    Bytes colourMapped = tgaHeader(1, 1, 1, 8, 0);
    colourMapped.push_back(0);
    Bytes shortRle = tgaHeader(10, 100, 100, 32, 0);
    append(shortRle, {0xFF, 1, 2, 3, 4});
    Bytes shortRaw = tgaHeader(2, 100, 100, 16, 0);
    shortRaw.resize(100, 0);
    Bytes depth8 = tgaHeader(2, 1, 1, 8, 0);
    depth8.push_back(0);
    // 65535 x 1024 pixels of 4 bytes claimed by a header alone, raw and run-length.
    Bytes hugeRaw = tgaHeader(2, 65535, 1024, 32, 0);
    append(hugeRaw, {1, 2});
    Bytes hugeRle = tgaHeader(10, 65535, 1024, 32, 0);
    append(hugeRle, {0xFF, 1, 2, 3, 4});
    expectRefused(CImageLoaderTGA(), {&colourMapped, &shortRle, &shortRaw, &depth8, &hugeRaw, &hugeRle});
    Bytes footer(30, 0);
    std::memcpy(&footer[footer.size() - 18], "TRUEVISION-XFILE.", 18);
    u8* copy = new u8[footer.size()];
    std::memcpy(copy, footer.data(), footer.size());
    io::IReadFile* file = io::createMemoryReadFile(copy, (s32)footer.size(), "x", true);
    EXPECT_TRUE(CImageLoaderTGA().acceptsFileContent(file));
    file->drop();
}

TEST(PSDLoaderTest, RawThreeChannelsAreOpaque)
{
    Bytes b = psdHeader(3, 2, 1, 3, 0);
    append(b, {10, 20, 30, 40, 50, 60});
    const Loaded image(CImageLoaderPSD(), b);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.pixel(0, 0), 0xFF0A1E32u);
    EXPECT_EQ(image.pixel(1, 0), 0xFF14283Cu);
}

TEST(PSDLoaderTest, RunLengthWithAlphaAndOverrun)
{
    Bytes b = psdHeader(4, 2, 1, 3, 1);
    for (u32 channel = 0; channel < 4; ++channel)
        putBE16(b, 2);
    // Red repeats 5 (run of 2), green copies 1 byte, blue runs past the row, alpha 0x80.
    append(b, {0xFF, 5, 0x00, 7, 0x80, 9, 0xFF, 0x80});
    const Loaded image(CImageLoaderPSD(), b);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.pixel(0, 0), 0x80050700u);
    EXPECT_EQ(image.pixel(1, 0), 0x80050000u);
}

TEST(PSDLoaderTest, ChannelsPastTheFifthAreSkipped)
{
    // Channels 0 to 4 give red, green, blue, (skipped) and alpha; 5 and 6 carry rows too.
    Bytes b = psdHeader(7, 2, 1, 3, 1);
    for (u32 channel = 0; channel < 7; ++channel)
        putBE16(b, 2);
    for (u8 value : {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70})
        append(b, {0xFF, value});
    const Loaded image(CImageLoaderPSD(), b);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.pixel(0, 0), 0x50102030u);
    EXPECT_EQ(image.pixel(1, 0), 0x50102030u);
}

TEST(PSDLoaderTest, MalformedFilesFailCleanly)
{
    Bytes cmyk = psdHeader(4, 1, 1, 4, 0);
    Bytes badSection = psdHeader(3, 1, 1, 3, 0);
    badSection[26 + 3] = 0x7F;
    Bytes shortRle = psdHeader(3, 4, 4, 3, 1);
    putBE16(shortRle, 0xFFFF);
    Bytes badCompression = psdHeader(3, 1, 1, 3, 2);
    // 65535 channels of 2^24 rows would need a 2 TiB row length table.
    Bytes hugeRowTable = psdHeader(65535, 1, 1u << 24, 3, 1);
    // Rows of 2^26 pixels given 2 bytes each: far too few to fill them.
    Bytes wideRows = psdHeader(500, 1u << 26, 1, 3, 1);
    for (u32 channel = 0; channel < 500; ++channel)
        putBE16(wideRows, 2);
    for (u32 channel = 0; channel < 500; ++channel)
        append(wideRows, {0x81, 7});
    expectRefused(CImageLoaderPSD(),
                  {&cmyk, &badSection, &shortRle, &badCompression, &hugeRowTable, &wideRows});
    // Raw data cut short gives an image whose unread pixels are 0.
    Bytes cut = psdHeader(3, 2, 1, 3, 0);
    append(cut, {1, 2, 3, 4, 5});
    const Loaded image(CImageLoaderPSD(), cut);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.pixel(0, 0), 0xFF010305u);
    EXPECT_EQ(image.pixel(1, 0), 0u);
}

TEST(PCXLoaderTest, PaletteAndTrueColourImages)
{
    {
        Bytes b = pcxHeader(8, 1, 2, 0, 4);
        append(b, {0xC3, 1, 0});
        Bytes palette(768, 0);
        palette[3] = 255;
        b.insert(b.end(), palette.begin(), palette.end());
        const Loaded image(CImageLoaderPCX(), b);
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.pixel(2, 0), 0xFFFF0000u);
    }
    {
        Bytes b = pcxHeader(8, 3, 1, 0, 2);
        append(b, {0xC1, 200, 0, 0xC2, 0x10, 0xC1, 0xC8, 0});
        const Loaded image(CImageLoaderPCX(), b);
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.Image->getColorFormat(), ECF_R8G8B8);
        EXPECT_EQ(image.pixel(0, 0), 0xFFC810C8u);
    }
    {
        // Four 1-bit planes: pixel 0 has planes 0 and 1 set (index 3), pixel 1 none.
        Bytes b = pcxHeader(1, 4, 1, 0, 1);
        append(b, {0x80, 0x80, 0x00, 0x00});
        const Loaded image(CImageLoaderPCX(), b);
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.pixel(1, 0), 0xFF000000u);
    }
}

TEST(PCXLoaderTest, MalformedFilesFailCleanly)
{
    Bytes inverted = pcxHeader(8, 3, 1, 0, 2);
    inverted[4] = 5;
    Bytes shortLines = pcxHeader(8, 3, 100, 100, 102);
    append(shortLines, {0xFF, 1});
    Bytes narrowLines = pcxHeader(8, 3, 10, 0, 2);
    narrowLines.resize(400, 0);
    Bytes depth2 = pcxHeader(2, 1, 1, 0, 2);
    expectRefused(CImageLoaderPCX(), {&inverted, &shortLines, &narrowLines, &depth2});
}

TEST(WALLoaderTest, PixelsComeFromTheBuiltInPalette)
{
    Bytes b(32, 0);
    putLE32(b, 2);
    putLE32(b, 1);
    putLE32(b, 100);
    b.resize(100, 0);
    append(b, {1, 240});
    const Loaded image(CImageLoaderWAL(), b);
    ASSERT_NE(image.Image, nullptr);
    EXPECT_EQ(image.pixel(0, 0), A1R5G5B5toA8R8G8B8(0x8000 | A8R8G8B8toA1R5G5B5(0x0F0F0F)));
    EXPECT_EQ(image.pixel(1, 0), 0xFFEF0000u);
    EXPECT_FALSE(CImageLoaderWAL().acceptsFileContent(nullptr));

    Bytes lying = b;
    lying[32] = 0xFF;
    lying[33] = 0xFF;
    const Loaded refused(CImageLoaderWAL(), lying);
    EXPECT_EQ(refused.Image, nullptr);
    // A width and height of 2^32 - 1 would overflow their product.
    Bytes widest(100, 0);
    std::fill(widest.begin() + 32, widest.begin() + 40, 0xFF);
    const Loaded widestRefused(CImageLoaderWAL(), widest);
    EXPECT_EQ(widestRefused.Image, nullptr);
}

TEST(PPMLoaderTest, TextAndBinaryVariants)
{
    {
        const Loaded image(CImageLoaderPPM(), textFile("P3 # colour\n2 1\n255\n255 0 0  0 0 255\n"));
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
        EXPECT_EQ(image.pixel(1, 0), 0xFF0000FFu);
    }
    {
        const Loaded image(CImageLoaderPPM(), textFile("P2\n1 1\n15\n15   \n"));
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.pixel(0, 0), 0xFF0F0F0Fu);
    }
    {
        // A comment inside a token skips to the next line and the token goes on there:
        // the maximum reads as "25" and the only sample as 200.
        const Loaded image(CImageLoaderPPM(), textFile("P2\n1 1\n2#c\n5 200\n"));
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.pixel(0, 0), 0xFFC8C8C8u);
    }
    {
        Bytes b = textFile("P4\n10 1\n");
        append(b, {0x80, 0x40});
        b.resize(14, 0);
        const Loaded image(CImageLoaderPPM(), b);
        ASSERT_NE(image.Image, nullptr);
        EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(image.pixel(1, 0), 0xFF000000u);
        EXPECT_EQ(image.pixel(9, 0), 0xFFFFFFFFu);
    }
}

// A binary raster starts after the one whitespace byte behind the header, so its first bytes
// may be whitespace themselves; a second line-end byte is a sample.
TEST(PPMLoaderTest, BinaryRastersMayStartWithWhitespaceBytes)
{
    struct SCase
    {
        const char* Header;
        Bytes Raster;
        s32 Width;
        // The first pixels of the row.
        std::vector<u32> Row;
    };
    const SCase cases[] = {
        {"P6 2 1 255\n", {9, 32, 10, 0, 13, 200}, 2, {0xFF09200Au, 0xFF000DC8u}},
        {"P6 1 1 255 ", {32, 32, 32}, 1, {0xFF202020u}},
        {"P5 3 1 255\r\n", {32, 9}, 3, {0xFF0A0A0Au, 0xFF202020u, 0xFF090909u}},
        {"P5\n3 1\n255\t", {11, 12, 0}, 3, {0xFF0B0B0Bu, 0xFF0C0C0Cu, 0xFF000000u}},
        // The set bits are white.
        {"P4 32 1\n", {0x20, 0x09, 0x0A, 0x0D}, 32, {0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u}},
    };
    for (const SCase& c : cases) {
        Bytes file = textFile(c.Header);
        file.insert(file.end(), c.Raster.begin(), c.Raster.end());
        const Loaded image(CImageLoaderPPM(), file);
        ASSERT_NE(image.Image, nullptr) << c.Header;
        EXPECT_EQ(image.Image->getDimension(), core::dimension2d<s32>(c.Width, 1)) << c.Header;
        for (u32 x = 0; x < c.Row.size(); ++x)
            EXPECT_EQ(image.pixel(x, 0), c.Row[x]) << c.Header << " pixel " << x;
    }
}

TEST(PPMLoaderTest, MalformedFilesFailCleanly)
{
    const char* texts[] = {"P6\n-4 -4\n255\n0000000000", "P3\n100 100\n255\n0 0 0 0 0", "P2\n1 1\n300\n1 ",
                           "P7\n1 1\n255\n0000", "P5 1"};
    for (const char* text : texts) {
        const Loaded image(CImageLoaderPPM(), textFile(text));
        EXPECT_EQ(image.Image, nullptr) << text;
    }
}

namespace {

// Headers of square pictures side pixels wide, with nothing after them that a loader reads
// before it knows the picture's size.
Bytes squarePng(u32 side)
{
    Bytes header;
    putBE32(header, side);
    putBE32(header, side);
    append(header, {8, 2, 0, 0, 0});
    Bytes b = PngSignature;
    appendPngChunk(b, "IHDR", header);
    appendPngChunk(b, "IDAT", Bytes{0x78, 0x9C});
    return b;
}

// Start of image, a baseline frame of three components (the first sampled 2 x 2) and the
// start of its scan.
Bytes squareJpeg(u32 side)
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8};
    putBE16(b, side);
    putBE16(b, side);
    append(b, {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    append(b, {0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0});
    return b;
}

Bytes squareWal(u32 side)
{
    Bytes b(32, 0);
    putLE32(b, side);
    putLE32(b, side);
    putLE32(b, 100);
    b.resize(100, 0);
    return b;
}

Bytes squarePpm(u32 side)
{
    return textFile("P6\n" + std::to_string(side) + " " + std::to_string(side) + "\n255\n");
}

} // namespace

// A header that claims more pixel storage than the limit allows, however far past it and
// past what any picture may take, is refused before the pixels are read, and the limit's
// holder is told; one within the limit is not refused for its size (those cut short are
// refused, but run-length BMP and raw PSD pictures, whose unread pixels are 0).
TEST(ImageSizeLimitTest, EveryFormatTellsAPicturePastTheLimitFromItsHeader)
{
    const CImageLoaderBMP bmp;
    const CImageLoaderPng png;
    const CImageLoaderJPG jpeg;
    const CImageLoaderTGA tga;
    const CImageLoaderPCX pcx;
    const CImageLoaderPPM ppm;
    const CImageLoaderPSD psd;
    const CImageLoaderWAL wal;
    const struct
    {
        const char* Format;
        const IImageLoader& Loader;
        Bytes (*Square)(u32 side);
        u32 Past;
    } cases[] = {
        {"BMP", bmp, [](u32 side) { return bmpHeader((s32)side, (s32)side, 24, 0, 0); }, 8192},
        {"BMP run-length", bmp, [](u32 side) { return bmpHeader((s32)side, (s32)side, 8, 1, 0); }, 20000},
        {"PNG", png, squarePng, 20000},
        {"JPEG", jpeg, squareJpeg, 60000},
        {"TGA", tga, [](u32 side) { return tgaHeader(2, side, side, 24, 0); }, 20000},
        {"TGA run-length", tga, [](u32 side) { return tgaHeader(10, side, side, 32, 0); }, 20000},
        {"PCX", pcx, [](u32 side) { return pcxHeader(8, 3, side - 1, side - 1, side); }, 20000},
        {"PPM", ppm, squarePpm, 20000},
        {"PSD", psd, [](u32 side) { return psdHeader(3, side, side, 3, 0); }, 20000},
        {"PSD run-length", psd, [](u32 side) { return psdHeader(3, side, side, 3, 1); }, 20000},
        {"WAL", wal, squareWal, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        for (const u32 side : {c.Past, 2000u, 200u}) {
            const CImageSizeLimit limit(24 << 20);
            const Loaded image(c.Loader, c.Square(side));
            if (side == c.Past) {
                EXPECT_EQ(image.Image, nullptr);
            }
            EXPECT_EQ(limit.passed(), side == c.Past) << side;
        }
    }
}
