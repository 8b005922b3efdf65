// Constants and small numeric helpers shared by the math value types.
#ifndef TARN_CORE_TARN_MATH_H
#define TARN_CORE_TARN_MATH_H

#include "engine/core/tarnTypes.h"

#include <climits>

namespace tarn {
namespace core {

// Tolerance of every approximate comparison of the math types.
const f32 ROUNDING_ERROR = 0.000001f;

const f32 PI = 3.1415927f;

// Degree conversions in double precision.
const f64 DEGTORAD64 = 0.017453292519943295;
const f64 RADTODEG64 = 57.29577951308232;

// The single-precision degree factor used when scene rotations build matrices.
const f32 DEGTORAD = 0.017453292f;

// True when b lies within [a - tolerance, a + tolerance].
inline bool equals(f32 a, f32 b, f32 tolerance = ROUNDING_ERROR)
{
    return a - tolerance <= b && b <= a + tolerance;
}

template <class T>
inline const T& min_(const T& a, const T& b)
{
    return a < b ? a : b;
}

template <class T>
inline const T& max_(const T& a, const T& b)
{
    return a < b ? b : a;
}

// min(high, max(low, value)): raises value to low, then lowers it to high, so high wins
// when low > high. A NaN value comes out as low (or high).
template <class T>
inline T clamp(const T& value, const T& low, const T& high)
{
    return min_(high, max_(low, value));
}

template <class T>
inline T absoluteValue(const T& value)
{
    return value < T(0) ? -value : value;
}

// Truncates toward zero. NaN and values outside the s32 range give -2147483648, which is
// what the x86 conversion instruction produces and what callers rely on; a plain cast would
// be undefined behaviour for them.
inline s32 truncateToS32(f64 value)
{
    if (value > -2147483649.0 && value < 2147483648.0)
        return static_cast<s32>(value);
    return INT_MIN;
}

// The smallest power of two not below size: 1 for a size of 1 or less, at most 2^30.
inline s32 nextPowerOfTwo(s32 size)
{
    s32 power = 1;
    while (power < size && power < (1 << 30))
        power <<= 1;
    return power;
}

} // namespace core
} // namespace tarn

#endif // TARN_CORE_TARN_MATH_H
