#include "engine/video/d3d/mipMapBoxFilter.h"

#include <algorithm>
#include <cstddef>

#include "engine/video/SColor.h"
#include "engine/video/pixelAccess.h"

namespace tarn {
namespace video {

namespace {

u32 averageBytes(u32 a, u32 b, u32 c, u32 d)
{
    u32 result = 0;
    for (u32 shift = 0; shift < 32; shift += 8) {
        const u32 sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        result |= (sum / 4) << shift;
    }
    return result;
}

// The box of lower pixel (x, y) is columns 2x, 2x+1 and rows 2y, 2y+1 of upper, each
// clamped to upper's last column or row.
template <typename Pixel, typename Load, typename Store, typename Average>
void downsample(const SMipLevel& upper, const SMipLevel& lower, Load load, Store store, Average average)
{
    if (upper.Width <= 0 || upper.Height <= 0)
        return;
    const u8* source = static_cast<const u8*>(upper.Bits);
    u8* target = static_cast<u8*>(lower.Bits);
    for (s32 y = 0; y < lower.Height; ++y) {
        const u8* row0 = source + (std::ptrdiff_t)std::min(2 * y, upper.Height - 1) * upper.Pitch;
        const u8* row1 = source + (std::ptrdiff_t)std::min(2 * y + 1, upper.Height - 1) * upper.Pitch;
        u8* out = target + (std::ptrdiff_t)y * lower.Pitch;
        for (s32 x = 0; x < lower.Width; ++x) {
            const std::size_t x0 = (std::size_t)std::min(2 * x, upper.Width - 1) * sizeof(Pixel);
            const std::size_t x1 = (std::size_t)std::min(2 * x + 1, upper.Width - 1) * sizeof(Pixel);
            store(out + (std::size_t)x * sizeof(Pixel),
                  average(load(row0 + x0), load(row0 + x1), load(row1 + x0), load(row1 + x1)));
        }
    }
}

} // namespace

u16 averageA1R5G5B5Expanded(u16 a, u16 b, u16 c, u16 d)
{
    return A8R8G8B8toA1R5G5B5(averageBytes(A1R5G5B5toA8R8G8B8(a), A1R5G5B5toA8R8G8B8(b), A1R5G5B5toA8R8G8B8(c),
                                           A1R5G5B5toA8R8G8B8(d)));
}

u16 averageR5G6B5Expanded(u16 a, u16 b, u16 c, u16 d)
{
    return A8R8G8B8toR5G6B5(
        averageBytes(R5G6B5toA8R8G8B8(a), R5G6B5toA8R8G8B8(b), R5G6B5toA8R8G8B8(c), R5G6B5toA8R8G8B8(d)));
}

u16 averageA1R5G5B5Fields(u16 a, u16 b, u16 c, u16 d)
{
    u16 result = a & b & c & d & 0x8000;
    for (u32 shift = 0; shift < 15; shift += 5) {
        const u32 sum = ((a >> shift) & 0x1F) + ((b >> shift) & 0x1F) + ((c >> shift) & 0x1F) + ((d >> shift) & 0x1F);
        result |= (u16)((sum / 4) << shift);
    }
    return result;
}

void downsampleMipLevel16(const SMipLevel& upper, const SMipLevel& lower, MipBoxAverage16 average)
{
    downsample<u16>(upper, lower, loadPixel16, storePixel16, average);
}

void downsampleMipLevel32(const SMipLevel& upper, const SMipLevel& lower)
{
    downsample<u32>(upper, lower, loadPixel32, storePixel32, averageBytes);
}

} // namespace video
} // namespace tarn
