// A 3D triangle given by its three corners.
#ifndef TARN_CORE_TRIANGLE3D_H
#define TARN_CORE_TRIANGLE3D_H

#include "engine/core/vector3d.h"

namespace tarn {
namespace core {

template <class T>
class triangle3d
{
public:
    triangle3d() {}
    triangle3d(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
        : pointA(a), pointB(b), pointC(c)
    {
    }

    bool operator==(const triangle3d& o) const
    {
        return pointA == o.pointA && pointB == o.pointB && pointC == o.pointC;
    }
    bool operator!=(const triangle3d& o) const { return !(*this == o); }

    void set(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
    {
        pointA = a;
        pointB = b;
        pointC = c;
    }

    // (B - A) x (C - A), not normalised.
    vector3d<T> getNormal() const { return (pointB - pointA).crossProduct(pointC - pointA); }

    vector3d<T> pointA;
    vector3d<T> pointB;
    vector3d<T> pointC;
};

typedef triangle3d<f32> triangle3df;

static_assert(sizeof(triangle3df) == 36, "triangle3df is stored as nine floats");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_TRIANGLE3D_H
