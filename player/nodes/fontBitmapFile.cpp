#include "player/nodes/fontBitmapFile.h"

using namespace tarn;

namespace {

const u32 FILE_HEADER_SIZE = 14;
const u32 INFO_HEADER_SIZE = 40;

void appendU16(std::vector<u8>& out, u32 value)
{
    out.push_back(static_cast<u8>(value));
    out.push_back(static_cast<u8>(value >> 8));
}

void appendU32(std::vector<u8>& out, u32 value)
{
    appendU16(out, value & 0xFFFF);
    appendU16(out, value >> 16);
}

} // namespace

SBitmapLayout describeBitmap(s32 width, s32 height, u16 planes, u16 bitsPerPixel)
{
    const u32 bits = static_cast<u32>(planes) * bitsPerPixel;
    u32 depth = 32;
    for (u32 candidate : {1u, 4u, 8u, 16u, 24u}) {
        if (bits <= candidate) {
            depth = candidate;
            break;
        }
    }
    SBitmapLayout layout{depth, 0, depth < 24 ? 1u << depth : 0u};
    if (width > 0 && height > 0) {
        const u64 size = static_cast<u64>((static_cast<u32>(width) + 7) / 8) * depth * static_cast<u32>(height);
        layout.ImageSize = size > 0xFFFFFFFFu ? 0 : static_cast<u32>(size);
    }
    return layout;
}

std::vector<u8> buildBitmapFile(const SFontBitmapPixels& pixels)
{
    const SBitmapLayout layout = describeBitmap(pixels.Width, pixels.Height, pixels.Planes, pixels.BitsPerPixel);
    const u32 tableSize = 4 * layout.ColoursUsed;
    if (layout.ImageSize == 0 || pixels.Bits.size() < layout.ImageSize)
        return {};
    const u32 bitsOffset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + tableSize;

    std::vector<u8> file;
    file.reserve(bitsOffset + layout.ImageSize);
    file.push_back('B');
    file.push_back('M');
    appendU32(file, bitsOffset + layout.ImageSize);
    appendU32(file, 0);
    appendU32(file, bitsOffset);

    appendU32(file, INFO_HEADER_SIZE);
    appendU32(file, static_cast<u32>(pixels.Width));
    appendU32(file, static_cast<u32>(pixels.Height));
    appendU16(file, pixels.Planes);
    appendU16(file, pixels.BitsPerPixel);
    appendU32(file, 0);
    appendU32(file, layout.ImageSize);
    appendU32(file, 0);
    appendU32(file, 0);
    appendU32(file, layout.ColoursUsed);
    appendU32(file, 0);

    std::vector<u8> table(pixels.ColourTable);
    table.resize(tableSize);
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), pixels.Bits.begin(), pixels.Bits.begin() + layout.ImageSize);
    return file;
}
