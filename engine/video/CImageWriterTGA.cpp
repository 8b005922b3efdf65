// Writes uncompressed true-colour TGA files (image type 2), the first row at the top, with
// the footer that marks the newer TGA format.
#include "engine/video/CImageWriterTGA.h"

#include <cstring>
#include <vector>

#include "engine/video/CFormatConverter.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

const u32 WRITTEN_TGA_HEADER_SIZE = 18;
const u32 WRITTEN_TGA_FOOTER_SIZE = 26;

typedef void (*RowConverter)(const void* in, s32 count, void* out);

void swapRGBToBGR(const void* in, s32 count, void* out)
{
    CFormatConverter::convert24BitTo24Bit(static_cast<const u8*>(in), static_cast<u8*>(out), count, 1, 0, false, true);
}

struct STGAFormat
{
    RowConverter Convert;
    u8 Depth;
    u8 AlphaBits;
};

bool chooseFormat(E_COLOR_FORMAT format, STGAFormat& out)
{
    switch (format) {
    case ECF_A1R5G5B5: out = {CFormatConverter::convert_A1R5G5B5toA1R5G5B5, 16, 1}; return true;
    case ECF_R5G6B5: out = {CFormatConverter::convert_R5G6B5toA1R5G5B5, 16, 1}; return true;
    case ECF_R8G8B8: out = {swapRGBToBGR, 24, 0}; return true;
    case ECF_A8R8G8B8: out = {CFormatConverter::convert_A8R8G8B8toA8R8G8B8, 32, 8}; return true;
    }
    return false;
}

} // namespace

bool CImageWriterTGA::isAWriteableFileExtension(const c8* fileName) const
{
    return nameContains(fileName, ".tga");
}

bool CImageWriterTGA::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    STGAFormat format;
    if (!file || !image || !chooseFormat(image->getColorFormat(), format))
        return false;
    const core::dimension2d<s32>& size = image->getDimension();
    // The header holds 16-bit sizes.
    if (size.Width > 0xFFFF || size.Height > 0xFFFF)
        return false;

    u8 header[WRITTEN_TGA_HEADER_SIZE] = {0, 0, 2};
    writeLE16(header + 12, (u16)size.Width);
    writeLE16(header + 14, (u16)size.Height);
    header[16] = format.Depth;
    header[17] = (u8)(0x20 | format.AlphaBits);
    if (!writeExactly(file, header, WRITTEN_TGA_HEADER_SIZE))
        return false;

    const u8* pixels = static_cast<const u8*>(image->lock());
    if (!pixels)
        return false;
    const u32 rowBytes = (u32)size.Width * format.Depth / 8;
    std::vector<u8> row(rowBytes);
    bool complete = true;
    for (s32 y = 0; y < size.Height && complete; ++y) {
        format.Convert(pixels + (size_t)y * image->getPitch(), size.Width, row.data());
        complete = writeExactly(file, row.data(), rowBytes);
    }
    image->unlock();

    u8 footer[WRITTEN_TGA_FOOTER_SIZE] = {};
    std::memcpy(footer + 8, "TRUEVISION-XFILE.", 18);
    return writeExactly(file, footer, WRITTEN_TGA_FOOTER_SIZE) && complete;
}

} // namespace video
} // namespace tarn
