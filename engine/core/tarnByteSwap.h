// Byte-order reversal for file formats stored in the other endianness.
#ifndef TARN_CORE_TARN_BYTE_SWAP_H
#define TARN_CORE_TARN_BYTE_SWAP_H

#include "engine/core/tarnTypes.h"

#include <cstring>

namespace tarn {

inline u16 byteSwap16(u16 value)
{
    return static_cast<u16>((value >> 8) | (value << 8));
}

inline u32 byteSwap32(u32 value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

// Reverses the bytes of the float's bit pattern; the result may be any bit pattern,
// including a NaN, so it is only meaningful as an intermediate of file reading.
inline f32 byteSwapFloat(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    bits = byteSwap32(bits);
    f32 swapped;
    std::memcpy(&swapped, &bits, sizeof(swapped));
    return swapped;
}

} // namespace tarn

#endif // TARN_CORE_TARN_BYTE_SWAP_H
