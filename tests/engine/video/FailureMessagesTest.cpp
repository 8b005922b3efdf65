// What the image loaders, the image writers and the zip reader log when they refuse a
// file: their own texts at their own levels, or nothing at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/io/CZipReader.h"
#include "engine/video/CImage.h"
#include "engine/video/CImageLoaderBMP.h"
#include "engine/video/CImageLoaderJPG.h"
#include "engine/video/CImageLoaderPCX.h"
#include "engine/video/CImageLoaderPPM.h"
#include "engine/video/CImageLoaderPSD.h"
#include "engine/video/CImageLoaderPng.h"
#include "engine/video/CImageLoaderTGA.h"
#include "engine/video/CImageLoaderWAL.h"
#include "engine/video/CImageWriterBMP.h"
#include "engine/video/CImageWriterJPG.h"
#include "engine/video/CImageWriterPNG.h"
#include "engine/video/CImageWriterPSD.h"
#include "tests/engine/io/archiveBuilders.h"
#include "tests/engine/video/imageTestFiles.h"
#include "tests/engine/video/logRecorder.h"

using namespace tarn;
using namespace tarn::video;
using namespace tarn::testing;

namespace {

// Loads bytes named "pic" and drops whatever comes back.
void load(const IImageLoader& loader, const Bytes& bytes)
{
    IImage* image = loadFromBytes(loader, bytes, "pic");
    if (image)
        image->drop();
}

// Writes a 2 x 2 image into a file that takes at most capacity bytes.
void writeSmallImage(const IImageWriter& writer, const c8* name, size_t capacity)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    CMemoryWriteFile file(name, capacity);
    writer.writeImage(&file, image, 0);
    image->drop();
}

// Opens b.txt of an archive whose second entry's local header is changed by corrupt.
void openSecondEntry(const std::function<void(tarn::test::Bytes&, u32 headerOffset)>& corrupt)
{
    tarn::test::ZipBuilder builder;
    builder.add("a.txt", "first", tarn::test::ZipBuilder::STORED)
        .add("b.txt", std::string(1000, 'b'), tarn::test::ZipBuilder::DEFLATED);
    tarn::test::Bytes bytes = builder.build();
    corrupt(bytes, builder.localHeaderOffset(1));
    tarn::test::ArchiveUnderTest<io::CZipReader> zip(bytes);
    zip.contentsOf("b.txt");
}

Bytes onePixelTgaHeader(u32 type, u32 depth)
{
    Bytes b = {0, 0, (u8)type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putLE16(b, 1);
    putLE16(b, 1);
    append(b, {(u8)depth, 0});
    return b;
}

// A 2 x 1 RGB header; the section numbered missingSection (0 to 2) claims more bytes than
// the file holds.
Bytes onePixelPsdHeader(u32 version, u32 mode, u32 compression, u32 missingSection = 3)
{
    Bytes b = {'8', 'B', 'P', 'S'};
    putBE16(b, version);
    b.resize(12, 0);
    putBE16(b, 3);
    putBE32(b, 1);
    putBE32(b, 2);
    putBE16(b, 8);
    putBE16(b, mode);
    for (u32 section = 0; section < 3; ++section)
        putBE32(b, section == missingSection ? 1000 : 0);
    putBE16(b, compression);
    return b;
}

Bytes onePixelPcxHeader(u32 bitsPerPixel)
{
    Bytes b = {10, 5, 1, (u8)bitsPerPixel};
    b.resize(128, 0);
    b[65] = 1;
    return b;
}

// A header of 8000 x 8000 RGBA pixels followed by two bytes of image data.
Bytes pngClaimingMoreThanItHolds()
{
    Bytes header;
    putBE32(header, 8000);
    putBE32(header, 8000);
    append(header, {8, 6, 0, 0, 0});
    Bytes b = PngSignature;
    appendPngChunk(b, "IHDR", header);
    appendPngChunk(b, "IDAT", Bytes{0x78, 0x9C});
    return b;
}

struct SExpectedLine
{
    // The whole line; with a library's message as hint only its start.
    std::string Text;
    bool WholeLine;
    E_LOG_LEVEL Level;
};

const SExpectedLine Silent = {"", true, LOG_NONE};

} // namespace

TEST(FailureMessages, ReadersAndWritersLogTheirOwnTextsOrNothing)
{
    const struct
    {
        const char* what;
        std::function<void()> act;
        SExpectedLine expected;
    } cases[] = {
        {"BMP compression 3",
         [] {
             Bytes b = {'B', 'M'};
             b.resize(30, 0);
             putLE32(b, 3);
             b.resize(54, 0);
             load(CImageLoaderBMP(), b);
         },
         {"Compression mode not supported.", true, LOG_ERROR}},
        {"BMP cut short", [] { load(CImageLoaderBMP(), Bytes{'B', 'M', 0, 0}); }, Silent},
        {"JPEG the library refuses", [] { load(CImageLoaderJPG(), Bytes(64, 0x41)); },
         {"JPEG FATAL ERROR: ", false, LOG_ERROR}},
        {"TGA colour-mapped", [] { load(CImageLoaderTGA(), onePixelTgaHeader(1, 8)); },
         {"Unsupported TGA file type: pic", true, LOG_ERROR}},
        {"TGA of 8 bits", [] { load(CImageLoaderTGA(), onePixelTgaHeader(2, 8)); },
         {"Unsupported TGA format: pic", true, LOG_ERROR}},
        {"TGA cut short", [] { load(CImageLoaderTGA(), onePixelTgaHeader(2, 32)); }, Silent},
        {"PSD version 2", [] { load(CImageLoaderPSD(), onePixelPsdHeader(2, 3, 0)); },
         {"Unsupported PSD file version: pic", true, LOG_ERROR}},
        {"PSD in CMYK", [] { load(CImageLoaderPSD(), onePixelPsdHeader(1, 4, 0)); },
         {"Unsupported PSD color mode or depth.\n: pic", true, LOG_ERROR}},
        {"PSD colour mode data past the end", [] { load(CImageLoaderPSD(), onePixelPsdHeader(1, 3, 0, 0)); },
         {"Error seeking file pos to image resources.\n: pic", true, LOG_ERROR}},
        {"PSD image resources past the end", [] { load(CImageLoaderPSD(), onePixelPsdHeader(1, 3, 0, 1)); },
         {"Error seeking file pos to layer and mask.\n: pic", true, LOG_ERROR}},
        {"PSD layer and mask past the end", [] { load(CImageLoaderPSD(), onePixelPsdHeader(1, 3, 0, 2)); },
         {"Error seeking file pos to image data section.\n: pic", true, LOG_ERROR}},
        {"PSD compression 2", [] { load(CImageLoaderPSD(), onePixelPsdHeader(1, 3, 2)); },
         {"Unsupported psd compression mode.\n: pic", true, LOG_ERROR}},
        {"PSD raw data cut short", [] { load(CImageLoaderPSD(), onePixelPsdHeader(1, 3, 0)); },
         {"Error reading color channel\n: pic", true, LOG_ERROR}},
        {"PSD run-length rows cut short", [] { load(CImageLoaderPSD(), onePixelPsdHeader(1, 3, 1)); },
         {"Error reading rle rows\n: pic", true, LOG_ERROR}},
        {"PCX of 2 bits", [] { load(CImageLoaderPCX(), onePixelPcxHeader(2)); },
         {"Unsupported bits per pixel in PCX file.: pic", true, LOG_WARNING}},
        {"PCX cut short", [] { load(CImageLoaderPCX(), onePixelPcxHeader(8)); }, Silent},
        {"PNG of four bytes", [] { load(CImageLoaderPng(), Bytes(4, 0x89)); },
         {"LOAD PNG: can't read file\n: pic", true, LOG_ERROR}},
        {"PNG without its signature", [] { load(CImageLoaderPng(), Bytes(16, 0x89)); },
         {"LOAD PNG: not really a png\n: pic", true, LOG_ERROR}},
        {"PNG cut short after the signature",
         [] {
             Bytes b = PngSignature;
             append(b, {0, 0, 0, 13});
             load(CImageLoaderPng(), b);
         },
         {"PNG FATAL ERROR: Read Error", true, LOG_ERROR}},
        {"PNG whose data cannot hold its rows", [] { load(CImageLoaderPng(), pngClaimingMoreThanItHolds()); },
         Silent},
        {"WAL cut short", [] { load(CImageLoaderWAL(), Bytes(100, 0x7F)); }, Silent},
        {"PPM cut short", [] { load(CImageLoaderPPM(), Bytes{'P', '6', ' ', '9', ' ', '9', ' ', '2', '5', '5', ' ', 1}); },
         Silent},
        {"PSD writer", [] { writeSmallImage(CImageWriterPSD(), "pic.psd", (size_t)-1); },
         {"PSD writer not yet implemented. Image not written.", true, LOG_WARNING}},
        {"PNG writer on a full disk", [] { writeSmallImage(CImageWriterPNG(), "pic.png", 40); },
         {"PNG FATAL ERROR: Write Error", true, LOG_ERROR}},
        {"JPEG writer on a full disk", [] { writeSmallImage(CImageWriterJPG(), "pic.jpg", 100); },
         {"JPEG FATAL ERROR: ", false, LOG_ERROR}},
        {"BMP writer on a full disk", [] { writeSmallImage(CImageWriterBMP(), "pic.bmp", 60); }, Silent},
        {"zip entry with a damaged deflate stream",
         [] {
             openSecondEntry([](tarn::test::Bytes& bytes, u32 header) {
                 for (u32 i = 0; i < 4; ++i)
                     bytes[header + tarn::test::ZipBuilder::LOCAL_HEADER_SIZE + 5 + i] = 0xFF;
             });
         },
         {"Error decompressing: b.txt", true, LOG_ERROR}},
        {"zip entry of an unknown method",
         [] { openSecondEntry([](tarn::test::Bytes& bytes, u32 header) { tarn::test::putLittleEndian16(bytes, header + 8, 12); }); },
         {"file has unsupported compression method.: b.txt", true, LOG_ERROR}},
    };
    for (const auto& c : cases) {
        CLogRecorder log;
        c.act();
        if (c.expected.Text.empty()) {
            EXPECT_TRUE(log.Lines.empty()) << c.what << ": " << (log.Lines.empty() ? "" : log.Lines[0]);
            continue;
        }
        ASSERT_EQ(log.Lines.size(), 1u) << c.what;
        const std::string& line = log.Lines[0];
        if (c.expected.WholeLine)
            EXPECT_EQ(line, c.expected.Text) << c.what;
        else
            EXPECT_EQ(line.compare(0, c.expected.Text.size(), c.expected.Text), 0) << c.what << ": " << line;
        EXPECT_EQ(log.Levels[0], c.expected.Level) << c.what;
    }
}
