// Little-endian numbers in a file's bytes.
#ifndef TARN_SOUND_LITTLE_ENDIAN_H
#define TARN_SOUND_LITTLE_ENDIAN_H

#include "sound/wavrelTypes.h"

namespace wavrel {

inline u32 littleEndian16(const u8* bytes)
{
    return static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8;
}

inline u32 littleEndian32(const u8* bytes)
{
    return littleEndian16(bytes) | littleEndian16(bytes + 2) << 16;
}

} // namespace wavrel

#endif // TARN_SOUND_LITTLE_ENDIAN_H
