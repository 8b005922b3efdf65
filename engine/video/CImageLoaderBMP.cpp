// Windows bitmap loader. Rows are stored bottom-up, each padded to 4 bytes; palettes are
// (blue, green, red, unused) quadruples read as 0x00RRGGBB words.
#include "engine/video/CImageLoaderBMP.h"

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/video/CFormatConverter.h"
#include "engine/video/CImage.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

const u32 BMP_HEADER_SIZE = 54;
const u32 COMPRESSION_RLE8 = 1;
const u32 COMPRESSION_RLE4 = 2;

struct SBMPHeader
{
    u16 Id;
    u32 FileSize;
    u32 BitmapDataOffset;
    s32 Width;
    s32 Height;
    u16 BPP;
    u32 Compression;
    u32 BitmapDataSize;
};

SBMPHeader parseHeader(const u8* h)
{
    SBMPHeader header;
    header.Id = readLE16(h);
    header.FileSize = readLE32(h + 2);
    header.BitmapDataOffset = readLE32(h + 10);
    header.Width = (s32)readLE32(h + 18);
    header.Height = (s32)readLE32(h + 22);
    header.BPP = readLE16(h + 28);
    header.Compression = readLE32(h + 30);
    header.BitmapDataSize = readLE32(h + 34);
    return header;
}

// Output of the RLE decoders: a flat buffer of rows; writes past its end are dropped.
class RLEOutput
{
public:
    RLEOutput(u32 lineBytes, u32 height)
        : Data((size_t)lineBytes * height, 0), LineBytes(lineBytes), LineStart(0), Pos(0), HighNibble(true)
    {
    }

    bool full() const { return LineStart >= Data.size() || Pos >= Data.size(); }

    void putByte(u8 value)
    {
        if (Pos < Data.size())
            Data[Pos] = value;
        ++Pos;
    }

    // Replaces only the current half of the output byte.
    void putNibble(u8 value)
    {
        if (Pos < Data.size())
            Data[Pos] = HighNibble ? (u8)((Data[Pos] & 0x0F) | (value << 4)) : (u8)((Data[Pos] & 0xF0) | value);
        if (!HighNibble)
            ++Pos;
        HighNibble = !HighNibble;
    }

    void endLine()
    {
        LineStart += LineBytes;
        Pos = LineStart;
        HighNibble = true;
    }

    void moveBy(size_t bytesRight, size_t rowsDown, bool highNibble)
    {
        Pos += bytesRight + rowsDown * LineBytes;
        LineStart += rowsDown * LineBytes;
        HighNibble = highNibble;
    }

    std::vector<u8> Data;

private:
    size_t LineBytes;
    size_t LineStart;
    size_t Pos;
    bool HighNibble;
};

// Reads the escape-coded pairs shared by RLE8 and RLE4; literal runs and delta moves are
// handed to the callbacks. Input that ends inside a code ends decoding.
template <typename PutRun, typename PutLiteral>
void decodeRLE(const std::vector<u8>& in, RLEOutput& out, PutRun putRun, PutLiteral putLiteral, bool nibbles)
{
    size_t i = 0;
    while (i + 1 < in.size() && !out.full()) {
        const u8 count = in[i];
        const u8 value = in[i + 1];
        i += 2;
        if (count > 0) {
            putRun(count, value);
            continue;
        }
        if (value == 0) {
            out.endLine();
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (i + 1 >= in.size())
                return;
            const u8 dx = in[i];
            const u8 dy = in[i + 1];
            i += 2;
            out.moveBy(nibbles ? dx / 2 : dx, dy, nibbles ? !(dx & 1) : true);
        } else {
            // Literal runs are padded to 16 bits.
            const size_t bytes = nibbles ? (value + 1) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            if (i + bytes > in.size())
                return;
            putLiteral(&in[i], value);
            i += padded;
        }
    }
}

} // namespace

std::vector<u8> CImageLoaderBMP::decompress8BitRLE(const std::vector<u8>& compressed, u32 lineBytes, u32 height)
{
    RLEOutput out(lineBytes, height);
    decodeRLE(
        compressed, out,
        [&out](u8 count, u8 value) {
            for (u32 n = 0; n < count; ++n)
                out.putByte(value);
        },
        [&out](const u8* literal, u8 count) {
            for (u32 n = 0; n < count; ++n)
                out.putByte(literal[n]);
        },
        false);
    return out.Data;
}

std::vector<u8> CImageLoaderBMP::decompress4BitRLE(const std::vector<u8>& compressed, u32 lineBytes, u32 height)
{
    RLEOutput out(lineBytes, height);
    decodeRLE(
        compressed, out,
        [&out](u8 count, u8 value) {
            for (u32 n = 0; n < count; ++n)
                out.putNibble((n & 1) ? (value & 0x0F) : (value >> 4));
        },
        [&out](const u8* literal, u8 count) {
            for (u32 n = 0; n < count; ++n)
                out.putNibble((n & 1) ? (literal[n / 2] & 0x0F) : (literal[n / 2] >> 4));
        },
        true);
    return out.Data;
}

bool CImageLoaderBMP::acceptsFileName(const c8* fileName) const
{
    return nameContains(fileName, ".bmp");
}

bool CImageLoaderBMP::acceptsFileContent(io::IReadFile* file) const
{
    u8 id[2];
    return file && readExactly(file, id, 2) && id[0] == 'B' && id[1] == 'M';
}

IImage* CImageLoaderBMP::loadImage(io::IReadFile* file) const
{
    u8 raw[BMP_HEADER_SIZE];
    if (!readExactly(file, raw, BMP_HEADER_SIZE))
        return nullptr;
    SBMPHeader header = parseHeader(raw);
    if (header.Id != 0x4d42)
        return nullptr;
    if (header.Compression > 2) {
        logText("Compression mode not supported.", LOG_ERROR);
        return nullptr;
    }

    // Bitmaps with a negative height are stored top-down (never RLE-compressed).
    const bool topDown = header.Height < 0;
    const s64 width = header.Width;
    const s64 height = topDown ? -(s64)header.Height : header.Height;
    const u32 bpp = header.BPP;
    const bool rle = header.Compression != 0;
    if (header.BitmapDataOffset < BMP_HEADER_SIZE || (topDown && rle)
        || (header.Compression == COMPRESSION_RLE8 && bpp != 8) || (header.Compression == COMPRESSION_RLE4 && bpp != 4)
        || !isImageSizeAllowed(width, height, 4))
        return nullptr;

    const s64 dataSize = ((s64)header.BitmapDataSize + 3) & ~(s64)3;

    // Only indices 0..255 exist; entries the file lacks stay black.
    u32 palette[256] = {};
    if (header.BitmapDataOffset > BMP_HEADER_SIZE + 3) {
        const u32 entries = core::min_((header.BitmapDataOffset - BMP_HEADER_SIZE) / 4, 256u);
        u8 bytes[256 * 4];
        if (!readExactly(file, bytes, entries * 4))
            return nullptr;
        for (u32 i = 0; i < entries; ++i)
            palette[i] = readLE32(bytes + i * 4);
    }

    s64 bytesToRead = dataSize ? dataSize : (s64)header.FileSize - header.BitmapDataOffset;
    if (!file->seek((s32)core::min_(header.BitmapDataOffset, 0x7FFFFFFFu)))
        return nullptr;
    bytesToRead = core::clamp(bytesToRead, (s64)0, bytesLeft(file));
    std::vector<u8> data((size_t)bytesToRead);
    if (!readExactly(file, data.data(), bytesToRead))
        return nullptr;

    const s64 rowBytes = (width * bpp + 7) / 8;
    const s32 pad = (s32)((4 - rowBytes % 4) % 4);
    const u32 lineBytes = (u32)(rowBytes + pad);
    if (header.Compression == COMPRESSION_RLE8)
        data = decompress8BitRLE(data, lineBytes, (u32)height);
    else if (header.Compression == COMPRESSION_RLE4)
        data = decompress4BitRLE(data, lineBytes, (u32)height);
    // The padding of the last row may be missing.
    if ((s64)data.size() < (height - 1) * lineBytes + rowBytes)
        return nullptr;

    const core::dimension2d<s32> size((s32)width, (s32)height);
    const s32 w = (s32)width, h = (s32)height;
    const bool flip = !topDown;
    CImage* image = nullptr;
    switch (bpp) {
    case 1:
        image = new CImage(ECF_A1R5G5B5, size);
        CFormatConverter::convert1BitTo16Bit(data.data(), (u16*)image->lock(), w, h, pad, flip);
        break;
    case 4:
        image = new CImage(ECF_A1R5G5B5, size);
        CFormatConverter::convert4BitTo16Bit(data.data(), (u16*)image->lock(), w, h, palette, pad, flip);
        break;
    case 8:
        image = new CImage(ECF_A1R5G5B5, size);
        CFormatConverter::convert8BitTo16Bit(data.data(), (u16*)image->lock(), w, h, palette, pad, flip);
        break;
    case 16:
        image = new CImage(ECF_A1R5G5B5, size);
        CFormatConverter::convert16BitTo16Bit(data.data(), (u16*)image->lock(), w, h, pad, flip);
        break;
    case 24:
        image = new CImage(ECF_R8G8B8, size);
        CFormatConverter::convert24BitTo24Bit(data.data(), (u8*)image->lock(), w, h, pad, flip, true);
        break;
    case 32:
        image = new CImage(ECF_A8R8G8B8, size);
        CFormatConverter::convert32BitTo32Bit(data.data(), (u32*)image->lock(), w, h, pad, flip);
        break;
    default:
        break;
    }
    if (image)
        image->unlock();
    return image;
}

} // namespace video
} // namespace tarn
