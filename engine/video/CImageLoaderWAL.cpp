// Quake 2 texture loader. A 100-byte header (name, width, height, four mip offsets, ...)
// is followed by one palette index per pixel; only the full-size first level is read.
#include "engine/video/CImageLoaderWAL.h"

#include <vector>

#include "engine/video/CFormatConverter.h"
#include "engine/video/CImage.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

const u32 WAL_HEADER_SIZE = 100;

// The texture palette as 0x00RRGGBB words. Entries 0 to 15 are the grey ramp and 240 to 255
// the bright special colours of the format. The colour ramps between them are not known
// to this loader; they are filled with an even grey ramp so that every index has a colour.
struct SWalPalette
{
    SWalPalette()
    {
        static const u32 greys[16] = {0x000000, 0x0F0F0F, 0x1F1F1F, 0x2F2F2F, 0x3F3F3F, 0x4B4B4B,
                                      0x5B5B5B, 0x6B6B6B, 0x7B7B7B, 0x8B8B8B, 0x9B9B9B, 0xABABAB,
                                      0xBBBBBB, 0xCBCBCB, 0xDBDBDB, 0xEBEBEB};
        static const u32 specials[16] = {0xEF0000, 0x3737FF, 0xFF0000, 0x0000FF, 0x2B2B23, 0x1B1B17,
                                         0x13130F, 0xEB977F, 0xC37353, 0x9F5733, 0x7B3F1B, 0xEBD3C7,
                                         0xC7AB9B, 0xA78B77, 0x876B57, 0x9F5B53};
        for (u32 i = 0; i < 16; ++i) {
            Colors[i] = greys[i];
            Colors[240 + i] = specials[i];
        }
        for (u32 i = 16; i < 240; ++i) {
            const u32 grey = (i - 16) * 255 / 223;
            Colors[i] = (grey << 16) | (grey << 8) | grey;
        }
    }

    u32 Colors[256];
};

const SWalPalette& walPalette()
{
    static const SWalPalette palette;
    return palette;
}

} // namespace

bool CImageLoaderWAL::acceptsFileName(const c8* fileName) const
{
    return nameContains(fileName, ".wal");
}

bool CImageLoaderWAL::acceptsFileContent(io::IReadFile*) const
{
    return false;
}

IImage* CImageLoaderWAL::loadImage(io::IReadFile* file) const
{
    u8 header[WAL_HEADER_SIZE];
    if (!file->seek(0) || !readExactly(file, header, WAL_HEADER_SIZE))
        return nullptr;
    const u32 width = readLE32(header + 32);
    const u32 height = readLE32(header + 36);
    const u32 offset = readLE32(header + 40);
    // The size check comes first: it keeps the product below in range.
    if (!isImageSizeAllowed(width, height, 2))
        return nullptr;
    const s64 pixels = (s64)width * height;
    if ((s64)offset + pixels > file->getSize() || !file->seek((s32)offset))
        return nullptr;
    std::vector<u8> indices((size_t)pixels);
    if (!readExactly(file, indices.data(), pixels))
        return nullptr;

    CImage* image = new CImage(ECF_A1R5G5B5, core::dimension2d<s32>((s32)width, (s32)height));
    CFormatConverter::convert8BitTo16Bit(indices.data(), (u16*)image->lock(), (s32)width, (s32)height,
                                         walPalette().Colors);
    image->unlock();
    return image;
}

} // namespace video
} // namespace tarn
