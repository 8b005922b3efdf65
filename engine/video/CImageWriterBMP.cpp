// Writes uncompressed 24-bit bitmaps: rows bottom-up, bytes blue, green, red, each row
// padded with zeros to a multiple of 4 bytes.
#include "engine/video/CImageWriterBMP.h"

#include <utility>
#include <vector>

#include "engine/video/CFormatConverter.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace video {

namespace {

const u32 WRITTEN_BMP_HEADER_SIZE = 54;

typedef void (*RowToBGR)(const void* in, s32 count, void* out);

// Each R5G6B5 channel to the top of its byte.
void convertR5G6B5toB8G8R8(const void* in, s32 count, void* out)
{
    CFormatConverter::convert_R5G6B5toR8G8B8(in, count, out);
    u8* bytes = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i)
        std::swap(bytes[i * 3], bytes[i * 3 + 2]);
}

void convertR8G8B8toB8G8R8(const void* in, s32 count, void* out)
{
    CFormatConverter::convert24BitTo24Bit(static_cast<const u8*>(in), static_cast<u8*>(out), count, 1, 0, false, true);
}

RowToBGR chooseConverter(E_COLOR_FORMAT format)
{
    switch (format) {
    case ECF_A1R5G5B5: return CFormatConverter::convert_A1R5G5B5toB8G8R8;
    case ECF_R5G6B5: return convertR5G6B5toB8G8R8;
    case ECF_R8G8B8: return convertR8G8B8toB8G8R8;
    case ECF_A8R8G8B8: return CFormatConverter::convert_A8R8G8B8toB8G8R8;
    }
    return nullptr;
}

} // namespace

bool CImageWriterBMP::isAWriteableFileExtension(const c8* fileName) const
{
    return nameContains(fileName, ".bmp");
}

bool CImageWriterBMP::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
    if (!file || !image)
        return false;
    const RowToBGR convert = chooseConverter(image->getColorFormat());
    if (!convert)
        return false;
    const core::dimension2d<s32>& size = image->getDimension();
    const u32 rowBytes = ((u32)size.Width * 3 + 3) & ~3u;
    const u32 imageBytes = rowBytes * (u32)size.Height;

    u8 header[WRITTEN_BMP_HEADER_SIZE] = {'B', 'M'};
    writeLE32(header + 2, WRITTEN_BMP_HEADER_SIZE + imageBytes);
    writeLE32(header + 10, WRITTEN_BMP_HEADER_SIZE);
    writeLE32(header + 14, 40);
    writeLE32(header + 18, (u32)size.Width);
    writeLE32(header + 22, (u32)size.Height);
    writeLE16(header + 26, 1);
    writeLE16(header + 28, 24);
    writeLE32(header + 34, imageBytes);
    if (!writeExactly(file, header, WRITTEN_BMP_HEADER_SIZE))
        return false;

    const u8* pixels = static_cast<const u8*>(image->lock());
    if (!pixels)
        return false;
    // Cleared once, so the padding stays zero.
    std::vector<u8> row(rowBytes, 0);
    bool complete = true;
    for (s32 y = size.Height - 1; y >= 0 && complete; --y) {
        convert(pixels + (size_t)y * image->getPitch(), size.Width, row.data());
        complete = writeExactly(file, row.data(), rowBytes);
    }
    image->unlock();
    return complete;
}

} // namespace video
} // namespace tarn
