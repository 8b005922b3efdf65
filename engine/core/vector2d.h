// Two-component vector: texture coordinates, 2D positions and directions.
#ifndef TARN_CORE_VECTOR2D_H
#define TARN_CORE_VECTOR2D_H

#include "engine/core/tarnMath.h"

namespace tarn {
namespace core {

template <class T>
class vector2d
{
public:
    vector2d() : X(0), Y(0) {}
    vector2d(T x, T y) : X(x), Y(y) {}

    vector2d operator-() const { return vector2d(-X, -Y); }

    vector2d operator+(const vector2d& o) const { return vector2d(X + o.X, Y + o.Y); }
    vector2d operator-(const vector2d& o) const { return vector2d(X - o.X, Y - o.Y); }
    vector2d operator*(T s) const { return vector2d(X * s, Y * s); }
    vector2d operator/(T s) const { return vector2d(X / s, Y / s); }

    vector2d& operator+=(const vector2d& o) { return *this = *this + o; }
    vector2d& operator-=(const vector2d& o) { return *this = *this - o; }
    vector2d& operator*=(T s) { return *this = *this * s; }

    // Exact comparison; use equals() for the tolerant one.
    bool operator==(const vector2d& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const vector2d& o) const { return !(*this == o); }

    // Both components within 1e-6.
    bool equals(const vector2d& o) const
    {
        return core::equals(X, o.X) && core::equals(Y, o.Y);
    }

    T X;
    T Y;
};

typedef vector2d<f32> vector2df;

static_assert(sizeof(vector2df) == 8, "vector2df is stored as two floats");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_VECTOR2D_H
