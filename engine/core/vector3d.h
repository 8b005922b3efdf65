// Three-component vector: points, directions, Euler angles and scales.
#ifndef TARN_CORE_VECTOR3D_H
#define TARN_CORE_VECTOR3D_H

#include "engine/core/tarnMath.h"

#include <cmath>

namespace tarn {
namespace core {

template <class T>
class vector3d
{
public:
    vector3d() : X(0), Y(0), Z(0) {}
    vector3d(T x, T y, T z) : X(x), Y(y), Z(z) {}

    vector3d operator-() const { return vector3d(-X, -Y, -Z); }

    vector3d operator+(const vector3d& o) const { return vector3d(X + o.X, Y + o.Y, Z + o.Z); }
    vector3d operator-(const vector3d& o) const { return vector3d(X - o.X, Y - o.Y, Z - o.Z); }
    vector3d operator*(const vector3d& o) const { return vector3d(X * o.X, Y * o.Y, Z * o.Z); }
    vector3d operator/(const vector3d& o) const { return vector3d(X / o.X, Y / o.Y, Z / o.Z); }
    vector3d operator*(T s) const { return vector3d(X * s, Y * s, Z * s); }
    vector3d operator/(T s) const { return vector3d(X / s, Y / s, Z / s); }

    vector3d& operator+=(const vector3d& o) { return *this = *this + o; }
    vector3d& operator-=(const vector3d& o) { return *this = *this - o; }
    vector3d& operator*=(const vector3d& o) { return *this = *this * o; }
    vector3d& operator*=(T s) { return *this = *this * s; }
    vector3d& operator/=(T s) { return *this = *this / s; }

    // Exact comparison; use equals() for the tolerant one.
    bool operator==(const vector3d& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    bool operator!=(const vector3d& o) const { return !(*this == o); }

    void set(T x, T y, T z)
    {
        X = x;
        Y = y;
        Z = z;
    }

    // Every component of o within +-tolerance of this one's.
    bool equals(const vector3d& o, T tolerance = ROUNDING_ERROR) const
    {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance)
            && core::equals(Z, o.Z, tolerance);
    }

    T dotProduct(const vector3d& o) const { return X * o.X + Y * o.Y + Z * o.Z; }

    vector3d crossProduct(const vector3d& o) const
    {
        return vector3d(Y * o.Z - Z * o.Y, Z * o.X - X * o.Z, X * o.Y - Y * o.X);
    }

    T getLengthSQ() const { return dotProduct(*this); }
    T getLength() const { return std::sqrt(getLengthSQ()); }
    T getDistanceTo(const vector3d& o) const { return (*this - o).getLength(); }

    // Scales to length 1; a vector whose squared length lies within 1e-6 of 0 stays as it is.
    vector3d& normalize()
    {
        const T lengthSQ = getLengthSQ();
        if (core::equals(lengthSQ, T(0)))
            return *this;
        return *this *= T(1) / std::sqrt(lengthSQ);
    }

    // Normalises, then scales to the given length (a near-zero vector is only scaled).
    vector3d& setLength(T length)
    {
        normalize();
        return *this *= length;
    }

    // this = a * (1 - t) + b * t
    vector3d& interpolate(const vector3d& a, const vector3d& b, T t)
    {
        return *this = a * (T(1) - t) + b * t;
    }

    // Rotate the point about centre in the named plane: with (a, b) the two components
    // relative to centre, a' = a*cos - b*sin and b' = a*sin + b*cos.
    void rotateXZByDegrees(f64 degrees, const vector3d& centre = vector3d())
    {
        rotatePair(X, Z, degrees, centre.X, centre.Z);
    }

    void rotateXYByDegrees(f64 degrees, const vector3d& centre = vector3d())
    {
        rotatePair(X, Y, degrees, centre.X, centre.Y);
    }

    void rotateYZByDegrees(f64 degrees, const vector3d& centre = vector3d())
    {
        rotatePair(Y, Z, degrees, centre.Y, centre.Z);
    }

    // Euler angles in degrees that turn the +Z axis onto this direction; X and Y in [0, 360).
    vector3d getRotationTowards() const
    {
        const f64 yaw = std::atan2(f64(X), f64(Z)) * RADTODEG64;
        const f64 pitch = std::atan2(std::sqrt(f64(X) * X + f64(Z) * Z), f64(Y)) * RADTODEG64 - 90.0;
        return vector3d(wrapDegreesOnce(T(pitch)), wrapDegreesOnce(T(yaw)), T(0));
    }

    T X;
    T Y;
    T Z;

private:
    static void rotatePair(T& a, T& b, f64 degrees, T centreA, T centreB)
    {
        const f64 radians = degrees * DEGTORAD64;
        const T c = T(std::cos(radians));
        const T s = T(std::sin(radians));
        const T relA = a - centreA;
        const T relB = b - centreB;
        a = relA * c - relB * s + centreA;
        b = relA * s + relB * c + centreB;
    }

    // Wrapped after rounding to T: a tiny negative angle plus 360 rounds to 360 itself,
    // which the second test then turns into 0.
    static T wrapDegreesOnce(T degrees)
    {
        if (degrees < T(0))
            degrees += T(360);
        if (degrees >= T(360))
            degrees -= T(360);
        return degrees;
    }
};

template <class T>
inline vector3d<T> operator*(T s, const vector3d<T>& v)
{
    return v * s;
}

typedef vector3d<f32> vector3df;

static_assert(sizeof(vector3df) == 12, "vector3df is stored as three floats");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_VECTOR3D_H
