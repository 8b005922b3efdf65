// Truevision TGA loader. Pixels are stored blue, green, red (alpha); descriptor bit 5 set
// means the first row is the top row.
#include "engine/video/CImageLoaderTGA.h"

#include <cstring>
#include <vector>

#include "engine/core/tarnLog.h"
#include "engine/video/CFormatConverter.h"
#include "engine/video/CImage.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

const u32 TGA_HEADER_SIZE = 18;
const u32 TGA_FOOTER_SIZE = 26;
const c8 TGA_SIGNATURE[] = "TRUEVISION-XFILE.";

// Decodes run-length packets into outputBytes bytes of pixels of pixelBytes bytes each;
// false when the packets end before the output is full.
bool decodeTGARLE(const std::vector<u8>& in, u8* out, size_t outputBytes, u32 pixelBytes)
{
    size_t i = 0;
    size_t written = 0;
    while (written < outputBytes) {
        if (i >= in.size())
            return false;
        const u8 packet = in[i++];
        const size_t pixels = packet < 128 ? packet + 1u : packet - 127u;
        const size_t runBytes = core::min_(pixels * pixelBytes, outputBytes - written);
        if (packet < 128) {
            if (in.size() - i < runBytes)
                return false;
            std::memcpy(out + written, &in[i], runBytes);
            i += pixels * pixelBytes;
        } else {
            if (in.size() - i < pixelBytes)
                return false;
            for (size_t n = 0; n + pixelBytes <= runBytes; n += pixelBytes)
                std::memcpy(out + written + n, &in[i], pixelBytes);
            i += pixelBytes;
        }
        written += runBytes;
    }
    return true;
}

} // namespace

bool CImageLoaderTGA::acceptsFileName(const c8* fileName) const
{
    return nameContains(fileName, ".tga") || nameContains(fileName, ".TGA");
}

bool CImageLoaderTGA::acceptsFileContent(io::IReadFile* file) const
{
    if (!file || file->getSize() < (s32)TGA_FOOTER_SIZE || !file->seek(file->getSize() - TGA_FOOTER_SIZE))
        return false;
    u8 footer[TGA_FOOTER_SIZE];
    return readExactly(file, footer, TGA_FOOTER_SIZE) && std::memcmp(footer + 8, TGA_SIGNATURE, 18) == 0;
}

IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
    u8 header[TGA_HEADER_SIZE];
    if (!readExactly(file, header, TGA_HEADER_SIZE) || !file->seek(header[0], true))
        return nullptr;
    const u8 colorMapType = header[1];
    const u8 imageType = header[2];
    const u32 colorMapLength = readLE16(header + 5);
    const u32 colorMapEntryBits = header[7];
    const s32 width = readLE16(header + 12);
    const s32 height = readLE16(header + 14);
    const u32 depth = header[16];
    const bool topFirst = (header[17] & 0x20) != 0;

    // The colour map is not used.
    if (colorMapType && !file->seek((s32)(colorMapLength * (colorMapEntryBits / 8)), true))
        return nullptr;
    if (imageType != 2 && imageType != 10) {
        logTextWithHint("Unsupported TGA file type", file->getFileName(), LOG_ERROR);
        return nullptr;
    }
    if (depth != 16 && depth != 24 && depth != 32) {
        logTextWithHint("Unsupported TGA format", file->getFileName(), LOG_ERROR);
        return nullptr;
    }
    const u32 pixelBytes = depth / 8;
    const s64 pixels = (s64)width * height;
    // A packet of 1 + pixelBytes bytes gives at most 128 pixels.
    const s64 leastBytes = imageType == 2 ? pixels * pixelBytes : leastRunLengthBytes(pixels, 128, 1 + pixelBytes);
    if (!isImageSizeAllowed(width, height, pixelBytes) || leastBytes > bytesLeft(file))
        return nullptr;

    const size_t dataBytes = (size_t)pixels * pixelBytes;
    std::vector<u8> data(dataBytes);
    bool complete;
    if (imageType == 2) {
        complete = readExactly(file, data.data(), (s64)dataBytes);
    } else {
        std::vector<u8> compressed((size_t)bytesLeft(file));
        complete = readExactly(file, compressed.data(), (s64)compressed.size())
                   && decodeTGARLE(compressed, data.data(), dataBytes, pixelBytes);
    }
    if (!complete)
        return nullptr;

    const core::dimension2d<s32> size(width, height);
    const bool flip = !topFirst;
    CImage* image;
    if (depth == 16) {
        image = new CImage(ECF_A1R5G5B5, size);
        CFormatConverter::convert16BitTo16Bit(data.data(), (u16*)image->lock(), width, height, 0, flip);
    } else if (depth == 24) {
        image = new CImage(ECF_R8G8B8, size);
        CFormatConverter::convert24BitTo24Bit(data.data(), (u8*)image->lock(), width, height, 0, flip, true);
    } else {
        image = new CImage(ECF_A8R8G8B8, size);
        CFormatConverter::convert32BitTo32Bit(data.data(), (u32*)image->lock(), width, height, 0, flip);
    }
    image->unlock();
    return image;
}

} // namespace video
} // namespace tarn
