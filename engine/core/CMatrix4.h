// 4x4 transformation matrix with a cached "known to be the identity" flag.
//
// Storage: a point v is transformed as v'[i] = v.X*M[i] + v.Y*M[4+i] + v.Z*M[8+i] + M[12+i],
// so M[0..2], M[4..6], M[8..10] are the images of the X, Y and Z axes and M[12..14] is the
// translation. Matrices are left-handed; in a product A * B, B is applied first.
#ifndef TARN_CORE_C_MATRIX4_H
#define TARN_CORE_C_MATRIX4_H

#include "engine/core/aabbox3d.h"
#include "engine/core/plane3d.h"
#include "engine/core/vector3d.h"

#include <cmath>

namespace tarn {
namespace core {

template <class T>
class CMatrix4
{
public:
    // The identity, flagged as such.
    CMatrix4() { makeIdentity(); }

    // Writable element access clears the identity flag, as does every other write.
    T& operator[](u32 index)
    {
        IdentityFlag = false;
        return M[index];
    }
    const T& operator[](u32 index) const { return M[index]; }

    T* pointer()
    {
        IdentityFlag = false;
        return M;
    }
    const T* pointer() const { return M; }

    // Whether the matrix is known to be the identity (without checking the elements).
    bool getIdentityFlag() const { return IdentityFlag; }

    // Two matrices flagged as identity are equal; otherwise all 16 elements must be equal.
    bool operator==(const CMatrix4& other) const
    {
        if (IdentityFlag && other.IdentityFlag)
            return true;
        for (int i = 0; i < 16; ++i) {
            if (M[i] != other.M[i])
                return false;
        }
        return true;
    }
    bool operator!=(const CMatrix4& other) const { return !(*this == other); }

    CMatrix4& makeIdentity()
    {
        for (int i = 0; i < 16; ++i)
            M[i] = T(0);
        M[0] = M[5] = M[10] = M[15] = T(1);
        IdentityFlag = true;
        return *this;
    }

    // True when flagged; otherwise checks the elements within 1e-6 and sets the flag when
    // they match. The flag is only a cache, so this works on const matrices too.
    bool isIdentity() const
    {
        if (IdentityFlag)
            return true;
        for (int i = 0; i < 16; ++i) {
            const bool onDiagonal = (i % 5) == 0;
            if (onDiagonal ? !core::equals(M[i], T(1)) : absoluteValue(M[i]) > ROUNDING_ERROR)
                return false;
        }
        IdentityFlag = true;
        return true;
    }

    // this * other: transforming by the result transforms by other first, then by this.
    // Factors flagged as identity are skipped.
    CMatrix4 operator*(const CMatrix4& other) const
    {
        if (IdentityFlag)
            return other;
        if (other.IdentityFlag)
            return *this;
        CMatrix4 product;
        product.setByProduct(*this, other);
        return product;
    }

    CMatrix4& operator*=(const CMatrix4& other)
    {
        if (other.IdentityFlag)
            return *this;
        if (IdentityFlag)
            return *this = other;
        return setByProduct(*this, other);
    }

    // this = a * b, always multiplied out; a and b may be this matrix.
    CMatrix4& setByProduct(const CMatrix4& a, const CMatrix4& b)
    {
        T product[16];
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                product[c * 4 + r] = a.M[r] * b.M[c * 4] + a.M[4 + r] * b.M[c * 4 + 1]
                    + a.M[8 + r] * b.M[c * 4 + 2] + a.M[12 + r] * b.M[c * 4 + 3];
            }
        }
        for (int i = 0; i < 16; ++i)
            M[i] = product[i];
        IdentityFlag = false;
        return *this;
    }

    CMatrix4& setTranslation(const vector3d<T>& translation)
    {
        M[12] = translation.X;
        M[13] = translation.Y;
        M[14] = translation.Z;
        IdentityFlag = false;
        return *this;
    }

    vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }

    // Writes the diagonal only: on an identity this gives the scale matrix.
    CMatrix4& setScale(const vector3d<T>& scale)
    {
        M[0] = scale.X;
        M[5] = scale.Y;
        M[10] = scale.Z;
        IdentityFlag = false;
        return *this;
    }

    // Writes only the 3x3 part from Euler angles X, Y, Z in radians.
    CMatrix4& setEulerRotationRadians(const vector3d<T>& rotation)
    {
        const f64 cr = std::cos(f64(rotation.X));
        const f64 sr = std::sin(f64(rotation.X));
        const f64 cp = std::cos(f64(rotation.Y));
        const f64 sp = std::sin(f64(rotation.Y));
        const f64 cy = std::cos(f64(rotation.Z));
        const f64 sy = std::sin(f64(rotation.Z));

        M[0] = T(cp * cy);
        M[1] = T(cp * sy);
        M[2] = T(-sp);
        M[4] = T(sr * sp * cy - cr * sy);
        M[5] = T(sr * sp * sy + cr * cy);
        M[6] = T(sr * cp);
        M[8] = T(cr * sp * cy + sr * sy);
        M[9] = T(cr * sp * sy - sr * cy);
        M[10] = T(cr * cp);
        IdentityFlag = false;
        return *this;
    }

    // Degrees are converted with the single-precision factor, as scene node rotations are.
    CMatrix4& setEulerRotationDegrees(const vector3d<T>& rotation)
    {
        return setEulerRotationRadians(rotation * T(DEGTORAD));
    }

    // The Euler angles in degrees of the 3x3 part, each in [0, 360).
    vector3d<T> getRotationDegrees() const
    {
        // Rounding can push the sine just past +-1 near a quarter turn about Y; asin would
        // give NaN there.
        const f64 y = -std::asin(clamp(f64(M[2]), -1.0, 1.0));
        const f64 c = std::cos(y);
        f64 x = 0.0;
        f64 z = 0.0;
        if (std::fabs(c) > 1e-8) {
            x = std::atan2(M[6] / c, M[10] / c);
            z = std::atan2(M[1] / c, M[0] / c);
        } else {
            z = std::atan2(-f64(M[4]), f64(M[5]));
        }
        return vector3d<T>(T(positiveDegrees(x)), T(positiveDegrees(y)), T(positiveDegrees(z)));
    }

    // By the 3x3 part, no translation.
    void rotateVector(vector3d<T>& v) const
    {
        v.set(v.X * M[0] + v.Y * M[4] + v.Z * M[8], v.X * M[1] + v.Y * M[5] + v.Z * M[9],
              v.X * M[2] + v.Y * M[6] + v.Z * M[10]);
    }

    // By the transposed 3x3 part: the inverse rotation when the part is a pure rotation.
    void inverseRotateVector(vector3d<T>& v) const
    {
        v.set(v.X * M[0] + v.Y * M[1] + v.Z * M[2], v.X * M[4] + v.Y * M[5] + v.Z * M[6],
              v.X * M[8] + v.Y * M[9] + v.Z * M[10]);
    }

    // Transforms a point, translation included.
    void transformVector(vector3d<T>& v) const { transformVector(v, v); }

    void transformVector(vector3d<T>& out, const vector3d<T>& in) const
    {
        out.set(in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12],
                in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13],
                in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14]);
    }

    // Transforms the homogeneous point v[0..3] in place.
    void transformVector4(T* v) const
    {
        T result[4];
        for (int i = 0; i < 4; ++i)
            result[i] = v[0] * M[i] + v[1] * M[4 + i] + v[2] * M[8 + i] + v[3] * M[12 + i];
        for (int i = 0; i < 4; ++i)
            v[i] = result[i];
    }

    // Moves a plane by this matrix. Its normal goes through the inverse transpose of the
    // 3x3 part, so the plane stays perpendicular to it under rotation and any scale.
    // A point of the plane, Normal * -D, is moved as a point; that needs a unit normal.
    void transformPlane(plane3d<T>& plane) const
    {
        vector3d<T> member = plane.Normal * -plane.D;
        transformVector(member);

        // The cofactor matrix is the inverse transpose times the determinant; only the
        // determinant's sign matters once the result is normalised. It shrinks with the
        // square of the scale: under a matrix that scales by less than about 1/30 it is too
        // short for normalize, which leaves such vectors as they are, so it is divided by
        // its length.
        const vector3d<T> axisX(M[0], M[1], M[2]);
        const vector3d<T> axisY(M[4], M[5], M[6]);
        const vector3d<T> axisZ(M[8], M[9], M[10]);
        const vector3d<T> yz = axisY.crossProduct(axisZ);
        vector3d<T> normal = yz * plane.Normal.X + axisZ.crossProduct(axisX) * plane.Normal.Y
            + axisX.crossProduct(axisY) * plane.Normal.Z;
        if (axisX.dotProduct(yz) < T(0))
            normal = -normal;
        const T length = normal.getLength();
        if (length > T(0))
            normal /= length;

        plane.Normal = normal;
        plane.D = -member.dotProduct(normal);
    }

    // Replaces the box by the exact axis-aligned box around its transformed corners.
    void transformBoxEx(aabbox3d<T>& box) const
    {
        const vector3d<T> inMin = box.MinEdge;
        const vector3d<T> inMax = box.MaxEdge;
        // Axis by axis in locals, which stay in registers.
        T minX = M[12], maxX = M[12];
        addTransformedRange(M[0], inMin.X, inMax.X, minX, maxX);
        addTransformedRange(M[4], inMin.Y, inMax.Y, minX, maxX);
        addTransformedRange(M[8], inMin.Z, inMax.Z, minX, maxX);
        T minY = M[13], maxY = M[13];
        addTransformedRange(M[1], inMin.X, inMax.X, minY, maxY);
        addTransformedRange(M[5], inMin.Y, inMax.Y, minY, maxY);
        addTransformedRange(M[9], inMin.Z, inMax.Z, minY, maxY);
        T minZ = M[14], maxZ = M[14];
        addTransformedRange(M[2], inMin.X, inMax.X, minZ, maxZ);
        addTransformedRange(M[6], inMin.Y, inMax.Y, minZ, maxZ);
        addTransformedRange(M[10], inMin.Z, inMax.Z, minZ, maxZ);
        box.MinEdge.set(minX, minY, minZ);
        box.MaxEdge.set(maxX, maxY, maxZ);
    }

    // out = the transpose; the identity flag is carried over.
    void getTransposed(CMatrix4& out) const
    {
        T transposed[16];
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                transposed[r * 4 + c] = M[c * 4 + r];
        }
        for (int i = 0; i < 16; ++i)
            out.M[i] = transposed[i];
        out.IdentityFlag = IdentityFlag;
    }

    // The inverse by cofactors. False, with out untouched, when |determinant| <= 1e-6.
    // A matrix flagged as identity is copied.
    bool getInverse(CMatrix4& out) const
    {
        if (IdentityFlag) {
            out = *this;
            return true;
        }

        // Laplace expansion along the upper two rows: the 2x2 minors of rows 0-1 (s) and
        // of rows 2-3 (c) give the determinant and all cofactors.
        const T* a = M;
        const T s0 = a[0] * a[5] - a[1] * a[4];
        const T s1 = a[0] * a[6] - a[2] * a[4];
        const T s2 = a[0] * a[7] - a[3] * a[4];
        const T s3 = a[1] * a[6] - a[2] * a[5];
        const T s4 = a[1] * a[7] - a[3] * a[5];
        const T s5 = a[2] * a[7] - a[3] * a[6];
        const T c0 = a[8] * a[13] - a[9] * a[12];
        const T c1 = a[8] * a[14] - a[10] * a[12];
        const T c2 = a[8] * a[15] - a[11] * a[12];
        const T c3 = a[9] * a[14] - a[10] * a[13];
        const T c4 = a[9] * a[15] - a[11] * a[13];
        const T c5 = a[10] * a[15] - a[11] * a[14];

        const T determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
        if (absoluteValue(determinant) <= ROUNDING_ERROR)
            return false;
        const T f = T(1) / determinant;

        const T inverse[16] = {
            (a[5] * c5 - a[6] * c4 + a[7] * c3) * f,
            (-a[1] * c5 + a[2] * c4 - a[3] * c3) * f,
            (a[13] * s5 - a[14] * s4 + a[15] * s3) * f,
            (-a[9] * s5 + a[10] * s4 - a[11] * s3) * f,
            (-a[4] * c5 + a[6] * c2 - a[7] * c1) * f,
            (a[0] * c5 - a[2] * c2 + a[3] * c1) * f,
            (-a[12] * s5 + a[14] * s2 - a[15] * s1) * f,
            (a[8] * s5 - a[10] * s2 + a[11] * s1) * f,
            (a[4] * c4 - a[5] * c2 + a[7] * c0) * f,
            (-a[0] * c4 + a[1] * c2 - a[3] * c0) * f,
            (a[12] * s4 - a[13] * s2 + a[15] * s0) * f,
            (-a[8] * s4 + a[9] * s2 - a[11] * s0) * f,
            (-a[4] * c3 + a[5] * c1 - a[6] * c0) * f,
            (a[0] * c3 - a[1] * c1 + a[2] * c0) * f,
            (-a[12] * s3 + a[13] * s1 - a[14] * s0) * f,
            (a[8] * s3 - a[9] * s1 + a[10] * s0) * f,
        };
        for (int i = 0; i < 16; ++i)
            out.M[i] = inverse[i];
        out.IdentityFlag = false;
        return true;
    }

    // Inverts in place; false, with the matrix unchanged, when it has no inverse.
    bool makeInverse()
    {
        if (IdentityFlag)
            return true;
        CMatrix4 inverse;
        if (!getInverse(inverse))
            return false;
        *this = inverse;
        return true;
    }

    // Left-handed view matrix looking from position at target.
    CMatrix4& buildCameraLookAtMatrixLH(const vector3d<T>& position, const vector3d<T>& target,
                                        const vector3d<T>& upVector)
    {
        vector3d<T> zAxis = target - position;
        zAxis.normalize();
        vector3d<T> xAxis = upVector.crossProduct(zAxis);
        xAxis.normalize();
        const vector3d<T> yAxis = zAxis.crossProduct(xAxis);

        const T view[16] = {
            xAxis.X, yAxis.X, zAxis.X, T(0),
            xAxis.Y, yAxis.Y, zAxis.Y, T(0),
            xAxis.Z, yAxis.Z, zAxis.Z, T(0),
            -xAxis.dotProduct(position), -yAxis.dotProduct(position), -zAxis.dotProduct(position), T(1),
        };
        return setElements(view);
    }

    // Left-handed perspective projection mapping depth to 0..1; the field of view is in
    // radians.
    CMatrix4& buildProjectionMatrixPerspectiveFovLH(T fieldOfView, T aspectRatio, T zNear, T zFar)
    {
        const T h = T(1.0 / std::tan(fieldOfView / 2.0));
        const T depth = zFar - zNear;
        const T projection[16] = {
            h / aspectRatio, T(0), T(0), T(0),
            T(0), h, T(0), T(0),
            T(0), T(0), zFar / depth, T(1),
            T(0), T(0), -zNear * zFar / depth, T(0),
        };
        return setElements(projection);
    }

private:
    CMatrix4& setElements(const T* elements)
    {
        for (int i = 0; i < 16; ++i)
            M[i] = elements[i];
        IdentityFlag = false;
        return *this;
    }

    static f64 positiveDegrees(f64 radians)
    {
        const f64 degrees = radians * RADTODEG64;
        return degrees < 0.0 ? degrees + 360.0 : degrees;
    }

    // Adds the lower of element * inMin and element * inMax to low, the higher to high.
    static void addTransformedRange(T element, T inMin, T inMax, T& low, T& high)
    {
        const T a = element * inMin;
        const T b = element * inMax;
        low += min_(a, b);
        high += max_(a, b);
    }

    T M[16];
    mutable bool IdentityFlag;
};

typedef CMatrix4<f32> matrix4;

} // namespace core
} // namespace tarn

#endif // TARN_CORE_C_MATRIX4_H
