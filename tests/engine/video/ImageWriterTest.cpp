#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "engine/video/CImage.h"
#include "engine/video/CImageLoaderJPG.h"
#include "engine/video/CImageLoaderPCX.h"
#include "engine/video/CImageLoaderPng.h"
#include "engine/video/CImageLoaderTGA.h"
#include "engine/video/CImageWriterBMP.h"
#include "engine/video/CImageWriterJPG.h"
#include "engine/video/CImageWriterPCX.h"
#include "engine/video/CImageWriterPNG.h"
#include "engine/video/CImageWriterPPM.h"
#include "engine/video/CImageWriterPSD.h"
#include "engine/video/CImageWriterTGA.h"
#include "tests/engine/video/imageTestFiles.h"

using namespace tarn;
using namespace tarn::video;
using namespace tarn::testing;

namespace {

// An image whose pixel (x, y) has red x * 40, green y * 40, blue 200 and alpha 128 + x.
CImage* makeGradient(E_COLOR_FORMAT format, s32 width, s32 height)
{
    CImage* image = new CImage(format, core::dimension2d<s32>(width, height));
    for (s32 y = 0; y < height; ++y)
        for (s32 x = 0; x < width; ++x)
            image->setPixel(x, y, SColor(128 + x, x * 40, y * 40, 200));
    return image;
}

Bytes write(const IImageWriter& writer, IImage* image, u32 param = 0, bool* ok = nullptr)
{
    CMemoryWriteFile file("out");
    const bool written = writer.writeImage(&file, image, param);
    if (ok)
        *ok = written;
    return file.Data;
}

// Writes the image and reads it back; the caller drops the result.
IImage* roundTrip(const IImageWriter& writer, const IImageLoader& loader, IImage* image, u32 param = 0)
{
    bool ok = false;
    const Bytes bytes = write(writer, image, param, &ok);
    EXPECT_TRUE(ok);
    return loadFromBytes(loader, bytes);
}

} // namespace

TEST(ImageWriterTest, ExtensionsAreCaseSensitive)
{
    const CImageWriterBMP bmp;
    const CImageWriterJPG jpg;
    const CImageWriterPNG png;
    EXPECT_TRUE(bmp.isAWriteableFileExtension("a.bmp"));
    EXPECT_FALSE(bmp.isAWriteableFileExtension("a.BMP"));
    EXPECT_FALSE(png.isAWriteableFileExtension("a.PNG"));
    EXPECT_TRUE(jpg.isAWriteableFileExtension("a.b.jpeg"));
    EXPECT_FALSE(jpg.isAWriteableFileExtension("a.jpeg.txt"));
    EXPECT_FALSE(CImageLoaderPng().acceptsFileName("x.png.bak"));
}

TEST(ImageWriterTest, BMPHeaderAndPaddedRows)
{
    CImage* image = makeGradient(ECF_A8R8G8B8, 3, 2);
    const Bytes bytes = write(CImageWriterBMP(), image);
    ASSERT_EQ(bytes.size(), 78u);
    const Bytes header(bytes.begin(), bytes.begin() + 54);
    Bytes expected = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
                      0, 0, 0, 0, 24, 0, 0, 0};
    expected.resize(54, 0);
    EXPECT_EQ(header, expected);
    // The bottom row (y = 1) first: blue, green, red, then 3 zero bytes.
    EXPECT_EQ(bytes[54], 200);
    EXPECT_EQ(bytes[55], 40);
    EXPECT_EQ(bytes[54 + 9], 0);
    EXPECT_EQ(bytes[54 + 12 + 5], 40);
    image->drop();
}

TEST(ImageWriterTest, TGAStoresSixteenBitWithAlphaBit)
{
    CImage* image = makeGradient(ECF_R5G6B5, 2, 1);
    const Bytes bytes = write(CImageWriterTGA(), image);
    ASSERT_EQ(bytes.size(), 18u + 4 + 26);
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[16], 16);
    EXPECT_EQ(bytes[17], 0x21);
    EXPECT_EQ(bytes[19] & 0x80, 0x80);
    EXPECT_EQ(std::string((const char*)&bytes[18 + 4 + 8]), "TRUEVISION-XFILE.");

    for (const E_COLOR_FORMAT format : {ECF_A1R5G5B5, ECF_R8G8B8, ECF_A8R8G8B8}) {
        CImage* source = makeGradient(format, 3, 2);
        IImage* loaded = roundTrip(CImageWriterTGA(), CImageLoaderTGA(), source);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getColorFormat(), format);
        EXPECT_EQ(loaded->getPixel(2, 1).color, source->getPixel(2, 1).color);
        loaded->drop();
        source->drop();
    }
    image->drop();
}

TEST(ImageWriterTest, PPMTextLayout)
{
    CImage* image = makeGradient(ECF_R8G8B8, 3, 2);
    const Bytes bytes = write(CImageWriterPPM(), image);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, "P3\n3 2\n255\n000 000 200  040 000 200  080 000 200  000 040 200  040 040 200\n"
                    "080 040 200  ");
    CMemoryWriteFile full("full", 20);
    EXPECT_FALSE(CImageWriterPPM().writeImage(&full, image, 0));
    image->drop();
}

TEST(ImageWriterTest, PCXRunsCarryAcrossPlanesAndPadOddWidths)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(71, 1));
    image->fill(0xFFFF0000);
    image->setPixel(70, 0, 0xFFC8C800);
    const Bytes bytes = write(CImageWriterPCX(), image);
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ(bytes[66], 72) << "bytes per line are even";
    // Red plane: 70 x 255 (runs of 63 and 7), 200; the padding 0 starts a run with green.
    const Bytes expected = {0xFF, 0xFF, 0xC7, 0xFF, 0xC1, 200, 0xFF, 0};
    EXPECT_EQ(Bytes(bytes.begin() + 128, bytes.begin() + 136), expected);
    IImage* loaded = loadFromBytes(CImageLoaderPCX(), bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixel(69, 0).color, 0xFFFF0000u);
    EXPECT_EQ(loaded->getPixel(70, 0).color, 0xFFC8C800u);
    loaded->drop();
    image->drop();

    CImage* small = makeGradient(ECF_A8R8G8B8, 2, 2);
    CMemoryWriteFile shortFile("short", 130);
    EXPECT_FALSE(CImageWriterPCX().writeImage(&shortFile, small, 0));
    small->drop();
}

TEST(ImageWriterTest, PSDWritesNothing)
{
    CImage* image = makeGradient(ECF_A8R8G8B8, 2, 2);
    bool ok = true;
    EXPECT_TRUE(write(CImageWriterPSD(), image, 0, &ok).empty());
    EXPECT_FALSE(ok);
    image->drop();
}

TEST(ImageWriterTest, PNGRoundTrips)
{
    struct Case
    {
        E_COLOR_FORMAT format;
        E_COLOR_FORMAT loaded;
    };
    const Case cases[] = {{ECF_A8R8G8B8, ECF_A8R8G8B8}, {ECF_A1R5G5B5, ECF_A8R8G8B8}, {ECF_R8G8B8, ECF_R8G8B8},
                          {ECF_R5G6B5, ECF_R8G8B8}};
    for (const Case& c : cases) {
        CImage* source = makeGradient(c.format, 4, 3);
        IImage* loaded = roundTrip(CImageWriterPNG(), CImageLoaderPng(), source);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getColorFormat(), c.loaded);
        for (u32 y = 0; y < 3; ++y)
            for (u32 x = 0; x < 4; ++x)
                EXPECT_EQ(loaded->getPixel(x, y).color, source->getPixel(x, y).color) << c.format;
        loaded->drop();
        source->drop();
    }
}

TEST(ImageWriterTest, PNGFailuresAreClean)
{
    CImage* image = makeGradient(ECF_A8R8G8B8, 16, 16);
    CMemoryWriteFile shortFile("short.png", 40);
    EXPECT_FALSE(CImageWriterPNG().writeImage(&shortFile, image, 0));

    bool ok = false;
    Bytes bytes = write(CImageWriterPNG(), image, 0, &ok);
    ASSERT_TRUE(ok);
    for (const size_t cut : {size_t(4), size_t(30), bytes.size() / 2, bytes.size() - 5}) {
        const Bytes truncated(bytes.begin(), bytes.begin() + cut);
        IImage* loaded = loadFromBytes(CImageLoaderPng(), truncated);
        EXPECT_EQ(loaded, nullptr) << cut;
    }
    bytes[20] ^= 0xFF;
    EXPECT_EQ(loadFromBytes(CImageLoaderPng(), bytes), nullptr);
    image->drop();
}

TEST(ImageWriterTest, JPEGRoundTripAndQuality)
{
    CImage* source = new CImage(ECF_R8G8B8, core::dimension2d<s32>(16, 16));
    source->fill(0);
    for (u32 y = 0; y < 16; ++y)
        for (u32 x = 0; x < 16; ++x)
            source->setPixel(x, y, 0xFF2080C0);
    IImage* loaded = roundTrip(CImageWriterJPG(), CImageLoaderJPG(), source, 100);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getColorFormat(), ECF_R8G8B8);
    const SColor c = loaded->getPixel(7, 7);
    EXPECT_NEAR((int)c.getRed(), 0x20, 3);
    EXPECT_NEAR((int)c.getGreen(), 0x80, 3);
    EXPECT_NEAR((int)c.getBlue(), 0xC0, 3);
    loaded->drop();

    // Quality 0 means 75: the same bytes as quality 75.
    EXPECT_EQ(write(CImageWriterJPG(), source, 0), write(CImageWriterJPG(), source, 75));
    EXPECT_NE(write(CImageWriterJPG(), source, 0), write(CImageWriterJPG(), source, 100));
    source->drop();
}

TEST(ImageWriterTest, JPEGFailuresAreClean)
{
    CImage* image = makeGradient(ECF_A8R8G8B8, 64, 64);
    CMemoryWriteFile shortFile("short.jpg", 100);
    EXPECT_FALSE(CImageWriterJPG().writeImage(&shortFile, image, 0));

    Bytes bytes = write(CImageWriterJPG(), image);
    ASSERT_GT(bytes.size(), 200u);
    // A truncated file decodes short against a fake end marker instead of reading on.
    const Bytes truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    IImage* partial = loadFromBytes(CImageLoaderJPG(), truncated);
    if (partial)
        partial->drop();
    const Bytes headerOnly(bytes.begin(), bytes.begin() + 20);
    EXPECT_EQ(loadFromBytes(CImageLoaderJPG(), headerOnly), nullptr);
    EXPECT_EQ(loadFromBytes(CImageLoaderJPG(), Bytes{0xFF, 0xD8, 0xFF}), nullptr);
    image->drop();
}

TEST(ImageWriterTest, GreyscaleJPEGLoadsAsRGB)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char row[8] = {100, 100, 100, 100, 100, 100, 100, 100};
    while (cinfo.next_scanline < 8) {
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const Bytes bytes(out, out + size);
    std::free(out);

    IImage* image = loadFromBytes(CImageLoaderJPG(), bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
    EXPECT_NEAR((int)image->getPixel(3, 3).getRed(), 100, 2);
    EXPECT_EQ(image->getPixel(3, 3).getRed(), image->getPixel(3, 3).getBlue());
    image->drop();
}
