// PCX loader. Scan lines are run-length coded: a byte with both top bits set carries a
// count in its low 6 bits and is followed by the value. Each scan line holds its planes one
// after the other; 256-colour palettes sit in the last 768 bytes of the file.
#include "engine/video/CImageLoaderPCX.h"

#include <vector>

#include "engine/core/tarnLog.h"
#include "engine/video/CFormatConverter.h"
#include "engine/video/CImage.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

const u32 PCX_HEADER_SIZE = 128;
const u32 PCX_PALETTE_SIZE = 768;

struct SPCXHeader
{
    u8 Manufacturer;
    u8 Encoding;
    u8 BitsPerPixel;
    u16 XMin, YMin, XMax, YMax;
    u8 Planes;
    u16 BytesPerLine;
    const u8* Palette16;
};

SPCXHeader parsePCXHeader(const u8* h)
{
    SPCXHeader header;
    header.Manufacturer = h[0];
    header.Encoding = h[2];
    header.BitsPerPixel = h[3];
    header.XMin = readLE16(h + 4);
    header.YMin = readLE16(h + 6);
    header.XMax = readLE16(h + 8);
    header.YMax = readLE16(h + 10);
    header.Palette16 = h + 16;
    header.Planes = h[65];
    header.BytesPerLine = readLE16(h + 66);
    return header;
}

void readTriples(const u8* rgb, u32 count, u32* palette)
{
    for (u32 i = 0; i < count; ++i)
        palette[i] = ((u32)rgb[i * 3] << 16) | ((u32)rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
}

// The 256-colour palette from the end of the file; the position is restored.
bool readEndPalette(io::IReadFile* file, u32* palette)
{
    const s32 pos = file->getPos();
    u8 rgb[PCX_PALETTE_SIZE];
    const bool ok = file->getSize() >= (s32)(PCX_HEADER_SIZE + PCX_PALETTE_SIZE)
                    && file->seek(file->getSize() - PCX_PALETTE_SIZE) && readExactly(file, rgb, PCX_PALETTE_SIZE);
    if (ok)
        readTriples(rgb, 256, palette);
    return file->seek(pos) && ok;
}

// Decodes all scan lines into out. With interleave the planes of each line are stored as
// pixel tuples (red, green, blue) instead of one after the other. False when the data ends
// before every line is complete.
bool decodeScanLines(const std::vector<u8>& in, std::vector<u8>& out, size_t lineBytes, u32 planes, bool interleave)
{
    const size_t lineTotal = lineBytes * planes;
    size_t i = 0;
    size_t k = 0;
    while (k < out.size()) {
        if (i >= in.size())
            return false;
        u8 value = in[i++];
        size_t count = 1;
        if ((value & 0xC0) == 0xC0) {
            if (i >= in.size())
                return false;
            count = value & 0x3F;
            value = in[i++];
        }
        for (; count > 0 && k < out.size(); --count, ++k) {
            if (!interleave) {
                out[k] = value;
                continue;
            }
            const size_t line = k / lineTotal;
            const size_t plane = (k % lineTotal) / lineBytes;
            const size_t byte = k % lineBytes;
            out[line * lineTotal + byte * planes + plane] = value;
        }
    }
    return true;
}

// Four 1-bit planes give a 4-bit index into the header's 16-colour palette.
void convertPlanarTo16Bit(const u8* in, u16* out, s32 width, s32 height, size_t lineBytes, const u32* palette)
{
    for (s32 y = 0; y < height; ++y, in += lineBytes * 4) {
        for (s32 x = 0; x < width; ++x) {
            u32 index = 0;
            for (u32 plane = 0; plane < 4; ++plane)
                if (in[plane * lineBytes + (x >> 3)] & (0x80 >> (x & 7)))
                    index |= 1u << plane;
            *out++ = (u16)(0x8000 | A8R8G8B8toA1R5G5B5(palette[index]));
        }
    }
}

} // namespace

bool CImageLoaderPCX::acceptsFileName(const c8* fileName) const
{
    return nameContains(fileName, ".PCX") || nameContains(fileName, ".pcx");
}

bool CImageLoaderPCX::acceptsFileContent(io::IReadFile* file) const
{
    u8 manufacturer;
    return file && readExactly(file, &manufacturer, 1) && manufacturer == 10;
}

IImage* CImageLoaderPCX::loadImage(io::IReadFile* file) const
{
    u8 raw[PCX_HEADER_SIZE];
    if (!readExactly(file, raw, PCX_HEADER_SIZE))
        return nullptr;
    const SPCXHeader header = parsePCXHeader(raw);
    if (header.Manufacturer != 10 && header.Encoding != 1)
        return nullptr;

    u32 palette[256] = {};
    const u32 bpp = header.BitsPerPixel;
    const u32 planes = header.Planes;
    if (bpp == 8) {
        if (planes == 1 && !readEndPalette(file, palette))
            return nullptr;
    } else if (bpp == 4 || (bpp == 1 && planes == 4)) {
        readTriples(header.Palette16, 16, palette);
    } else if (bpp != 1) {
        logTextWithHint("Unsupported bits per pixel in PCX file.", file->getFileName(), LOG_WARNING);
        return nullptr;
    }

    const s32 width = header.XMax - header.XMin + 1;
    const s32 height = header.YMax - header.YMin + 1;
    const size_t lineBytes = header.BytesPerLine;
    // Bytes that width pixels take in one plane line.
    const s64 planeBytes = bpp == 8 ? width : bpp == 4 ? (width + 1) / 2 : (width + 7) / 8;
    if (header.XMax < header.XMin || header.YMax < header.YMin || planes == 0 || (s64)lineBytes < planeBytes
        || !isImageSizeAllowed((s64)lineBytes * planes, height, 1) || !isImageSizeAllowed(width, height, 3))
        return nullptr;
    // A count byte and its value give at most 63 bytes.
    const s64 lineTotal = (s64)lineBytes * planes * height;
    if (leastRunLengthBytes(lineTotal, 63, 2) > bytesLeft(file))
        return nullptr;

    std::vector<u8> encoded((size_t)bytesLeft(file));
    std::vector<u8> lines((size_t)lineTotal);
    if (!readExactly(file, encoded.data(), (s64)encoded.size())
        || !decodeScanLines(encoded, lines, lineBytes, planes, bpp == 8 && planes == 3))
        return nullptr;

    const s32 pad = (s32)((lineBytes - planeBytes) * planes);
    const core::dimension2d<s32> size(width, height);
    CImage* image = nullptr;
    if (bpp == 8 && planes == 1) {
        image = new CImage(ECF_A1R5G5B5, size);
        CFormatConverter::convert8BitTo16Bit(lines.data(), (u16*)image->lock(), width, height, palette, pad);
    } else if (bpp == 8 && planes == 3) {
        image = new CImage(ECF_R8G8B8, size);
        CFormatConverter::convert24BitTo24Bit(lines.data(), (u8*)image->lock(), width, height, pad);
    } else if (bpp == 4 && planes == 1) {
        image = new CImage(ECF_A1R5G5B5, size);
        CFormatConverter::convert4BitTo16Bit(lines.data(), (u16*)image->lock(), width, height, palette, pad);
    } else if (bpp == 1 && planes == 1) {
        image = new CImage(ECF_A1R5G5B5, size);
        CFormatConverter::convert1BitTo16Bit(lines.data(), (u16*)image->lock(), width, height, pad);
    } else if (bpp == 1 && planes == 4) {
        image = new CImage(ECF_A1R5G5B5, size);
        convertPlanarTo16Bit(lines.data(), (u16*)image->lock(), width, height, lineBytes, palette);
    }
    if (image)
        image->unlock();
    return image;
}

} // namespace video
} // namespace tarn
