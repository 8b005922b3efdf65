// Scalar types and the small 3D vector of the sound library. Of the engine's headers the
// library shares only that of the owner its allocations count for (core::CAllocationOwner).
#ifndef TARN_SOUND_WAVREL_TYPES_H
#define TARN_SOUND_WAVREL_TYPES_H

#include <cstdint>

namespace wavrel {

typedef std::uint8_t u8;
typedef std::int16_t s16;
typedef std::uint16_t u16;
typedef std::uint32_t u32;
typedef std::int32_t s32;
typedef std::int64_t s64;
typedef std::uint64_t u64;
typedef char c8;
typedef float f32;
typedef double f64;

// The version text the library reports and hands to plug-ins.
constexpr const c8* WAVREL_SDK_VERSION = "1.1.3";

template <class T>
struct vector3d
{
    vector3d() : X(0), Y(0), Z(0) {}
    vector3d(T x, T y, T z) : X(x), Y(y), Z(z) {}

    bool operator==(const vector3d& other) const
    {
        return X == other.X && Y == other.Y && Z == other.Z;
    }
    bool operator!=(const vector3d& other) const { return !(*this == other); }

    T X, Y, Z;
};

typedef vector3d<f32> vector3df;

} // namespace wavrel

#endif // TARN_SOUND_WAVREL_TYPES_H
