// Fills memory with a repeated 32-bit word.
#ifndef TARN_VIDEO_MEMSET32_H
#define TARN_VIDEO_MEMSET32_H

#include <cstring>

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

// Stores value into bytes / 4 consecutive 32-bit words; dest need not be aligned.
inline void memset32(void* dest, u32 value, u32 bytes)
{
    u8* out = static_cast<u8*>(dest);
    for (u32 i = 0; i < bytes / 4; ++i)
        std::memcpy(out + i * 4, &value, 4);
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_MEMSET32_H
