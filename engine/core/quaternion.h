// Rotation quaternion (X, Y, Z, W), used for skeletal animation keys and smooth turns.
#ifndef TARN_CORE_QUATERNION_H
#define TARN_CORE_QUATERNION_H

#include "engine/core/CMatrix4.h"

#include <cmath>

namespace tarn {
namespace core {

class quaternion
{
public:
    quaternion() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
    quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}
    // From Euler angles in radians.
    quaternion(f32 x, f32 y, f32 z) { setEulerRadians(x, y, z); }
    explicit quaternion(const matrix4& matrix) { *this = matrix; }

    bool operator==(const quaternion& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
    bool operator!=(const quaternion& o) const { return !(*this == o); }

    quaternion operator+(const quaternion& o) const { return quaternion(X + o.X, Y + o.Y, Z + o.Z, W + o.W); }
    quaternion operator*(f32 s) const { return quaternion(X * s, Y * s, Z * s, W * s); }

    // The Hamilton product with this quaternion on the right (o = other).
    quaternion operator*(const quaternion& o) const
    {
        return quaternion(W * o.X + o.W * X + o.Y * Z - Y * o.Z,
                          W * o.Y + o.W * Y + o.Z * X - Z * o.X,
                          W * o.Z + o.W * Z + Y * o.X - o.Y * X,
                          o.W * W - o.X * X - o.Y * Y - o.Z * Z);
    }

    f32 dotProduct(const quaternion& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }

    // Scales to length 1; a quaternion whose squared length is exactly 1 is left untouched.
    quaternion& normalize()
    {
        const f32 lengthSQ = dotProduct(*this);
        if (lengthSQ == 1.0f)
            return *this;
        return *this = *this * (1.0f / std::sqrt(lengthSQ));
    }

    // From Euler angles in radians, normalised.
    quaternion& setEulerRadians(f32 x, f32 y, f32 z)
    {
        const f64 sr = std::sin(x * 0.5);
        const f64 cr = std::cos(x * 0.5);
        const f64 sp = std::sin(y * 0.5);
        const f64 cp = std::cos(y * 0.5);
        const f64 sy = std::sin(z * 0.5);
        const f64 cy = std::cos(z * 0.5);

        X = f32(sr * cp * cy - cr * sp * sy);
        Y = f32(cr * sp * cy + sr * cp * sy);
        Z = f32(cr * cp * sy - sr * sp * cy);
        W = f32(cr * cp * cy + sr * sp * sy);
        return normalize();
    }

    // The Euler angles in radians.
    void toEulerRadians(vector3df& out) const
    {
        const f64 x = X;
        const f64 y = Y;
        const f64 z = Z;
        const f64 w = W;
        out.Z = f32(std::atan2(2.0 * (x * y + z * w), x * x - y * y - z * z + w * w));
        out.X = f32(std::atan2(2.0 * (y * z + x * w), -x * x - y * y + z * z + w * w));
        out.Y = f32(std::asin(clamp(-2.0 * (x * z - y * w), -1.0, 1.0)));
    }

    // From the rotation part of a matrix (trace method, largest diagonal element when the
    // trace is not positive), normalised.
    quaternion& operator=(const matrix4& m)
    {
        const f32 trace = m[0] + m[5] + m[10] + 1.0f;
        if (trace > 0.0f) {
            const f32 s = 2.0f * std::sqrt(trace);
            set((m[9] - m[6]) / s, (m[2] - m[8]) / s, (m[4] - m[1]) / s, s / 4.0f);
        } else if (m[0] > m[5] && m[0] > m[10]) {
            const f32 s = 2.0f * std::sqrt(1.0f + m[0] - m[5] - m[10]);
            set(s / 4.0f, (m[4] + m[1]) / s, (m[8] + m[2]) / s, (m[9] - m[6]) / s);
        } else if (m[5] > m[10]) {
            const f32 s = 2.0f * std::sqrt(1.0f + m[5] - m[0] - m[10]);
            set((m[4] + m[1]) / s, s / 4.0f, (m[9] + m[6]) / s, (m[2] - m[8]) / s);
        } else {
            const f32 s = 2.0f * std::sqrt(1.0f + m[10] - m[0] - m[5]);
            set((m[8] + m[2]) / s, (m[9] + m[6]) / s, s / 4.0f, (m[4] - m[1]) / s);
        }
        return normalize();
    }

    // The rotation matrix of a unit quaternion, translation 0. It is the transpose of what
    // matrix4::setEulerRotationRadians builds from the same angles; the conversion back
    // from a matrix above matches it, so quaternion -> matrix -> quaternion round-trips.
    void getMatrix(matrix4& out) const
    {
        const f32 values[16] = {
            1.0f - 2.0f * Y * Y - 2.0f * Z * Z, 2.0f * X * Y - 2.0f * Z * W, 2.0f * X * Z + 2.0f * Y * W, 0.0f,
            2.0f * X * Y + 2.0f * Z * W, 1.0f - 2.0f * X * X - 2.0f * Z * Z, 2.0f * Y * Z - 2.0f * X * W, 0.0f,
            2.0f * X * Z - 2.0f * Y * W, 2.0f * Y * Z + 2.0f * X * W, 1.0f - 2.0f * X * X - 2.0f * Y * Y, 0.0f,
            0.0f, 0.0f, 0.0f, 1.0f,
        };
        f32* elements = out.pointer();
        for (int i = 0; i < 16; ++i)
            elements[i] = values[i];
    }

    matrix4 getMatrix() const
    {
        matrix4 m;
        getMatrix(m);
        return m;
    }

    // Spherical interpolation into this: q1 at t = 0, q2 at t = 1 (q1 negated when the two
    // lie in opposite hemispheres). Nearly equal rotations are blended linearly. The result
    // is not normalised.
    quaternion& slerp(quaternion q1, const quaternion& q2, f32 t)
    {
        f32 d = q1.dotProduct(q2);
        if (d < 0.0f) {
            q1 = q1 * -1.0f;
            d = -d;
        }

        f32 scale = 1.0f - t;
        f32 invScale = t;
        if (1.0f - d >= 0.05f) {
            const f32 theta = std::acos(d);
            const f32 sinTheta = std::sin(theta);
            scale = std::sin((1.0f - t) * theta) / sinTheta;
            invScale = std::sin(t * theta) / sinTheta;
        }
        return *this = q1 * scale + q2 * invScale;
    }

    f32 X;
    f32 Y;
    f32 Z;
    f32 W;

private:
    void set(f32 x, f32 y, f32 z, f32 w)
    {
        X = x;
        Y = y;
        Z = z;
        W = w;
    }
};

static_assert(sizeof(quaternion) == 16, "quaternion is stored as four floats");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_QUATERNION_H
