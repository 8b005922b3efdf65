// Unaligned little-endian loads and stores of 16- and 32-bit pixels. File buffers and
// foreign memory carry no alignment promise.
#ifndef TARN_VIDEO_PIXEL_ACCESS_H
#define TARN_VIDEO_PIXEL_ACCESS_H

#include <cstring>

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

inline u16 loadPixel16(const void* p)
{
    u16 v;
    std::memcpy(&v, p, 2);
    return v;
}

inline u32 loadPixel32(const void* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void storePixel16(void* p, u16 v) { std::memcpy(p, &v, 2); }

inline void storePixel32(void* p, u32 v) { std::memcpy(p, &v, 4); }

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_PIXEL_ACCESS_H
