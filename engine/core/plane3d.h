// A 3D plane: the points p with Normal . p + D = 0.
#ifndef TARN_CORE_PLANE3D_H
#define TARN_CORE_PLANE3D_H

#include "engine/core/vector3d.h"

namespace tarn {
namespace core {

template <class T>
class plane3d
{
public:
    // D starts as a negative zero; it shows in stored files.
    plane3d() : Normal(0, 1, 0), D(-T(0)) {}
    plane3d(const vector3d<T>& normal, T d) : Normal(normal), D(d) {}
    plane3d(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& p3) { setPlane(p1, p2, p3); }

    bool operator==(const plane3d& o) const { return Normal == o.Normal && D == o.D; }
    bool operator!=(const plane3d& o) const { return !(*this == o); }

    // The plane through three points, its unit normal (p2 - p1) x (p3 - p1).
    void setPlane(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& p3)
    {
        Normal = (p2 - p1).crossProduct(p3 - p1);
        Normal.normalize();
        D = -Normal.dotProduct(p1);
    }

    // Where the line linePoint + t * lineVect meets the plane; false when the line runs
    // exactly parallel to it.
    bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
                                 vector3d<T>& outIntersection) const
    {
        const T t2 = Normal.dotProduct(lineVect);
        if (t2 == 0)
            return false;
        const T t = -(Normal.dotProduct(linePoint) + D) / t2;
        outIntersection = linePoint + lineVect * t;
        return true;
    }

    // The line where the two planes meet; false when they are parallel. The normals'
    // lengths (not their squares) enter the determinant, which only matters for normals
    // that are not unit length.
    bool getIntersectionWithPlane(const plane3d& other, vector3d<T>& outLinePoint,
                                  vector3d<T>& outLineVect) const
    {
        const T fn00 = Normal.getLength();
        const T fn01 = Normal.dotProduct(other.Normal);
        const T fn11 = other.Normal.getLength();
        const T det = fn00 * fn11 - fn01 * fn01;
        if (absoluteValue(det) < T(1e-8))
            return false;

        outLineVect = Normal.crossProduct(other.Normal);
        const T fc0 = (fn01 * other.D - fn11 * D) / det;
        const T fc1 = (fn01 * D - fn00 * other.D) / det;
        outLinePoint = Normal * fc0 + other.Normal * fc1;
        return true;
    }

    // The common point of this plane and two others; false when two of them are parallel.
    bool getIntersectionWithPlanes(const plane3d& o1, const plane3d& o2, vector3d<T>& outPoint) const
    {
        vector3d<T> linePoint;
        vector3d<T> lineVect;
        return getIntersectionWithPlane(o1, linePoint, lineVect)
            && o2.getIntersectionWithLine(linePoint, lineVect, outPoint);
    }

    vector3d<T> Normal;
    T D;
};

typedef plane3d<f32> plane3df;

static_assert(sizeof(plane3df) == 16, "plane3df is stored as four floats");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_PLANE3D_H
