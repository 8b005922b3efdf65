// A 3D segment from start to end; rays for picking and collision are passed this way.
#ifndef TARN_CORE_LINE3D_H
#define TARN_CORE_LINE3D_H

#include "engine/core/vector3d.h"

namespace tarn {
namespace core {

template <class T>
class line3d
{
public:
    line3d() : start(0, 0, 0), end(1, 1, 1) {}
    line3d(T startX, T startY, T startZ, T endX, T endY, T endZ)
        : start(startX, startY, startZ), end(endX, endY, endZ)
    {
    }
    line3d(const vector3d<T>& lineStart, const vector3d<T>& lineEnd) : start(lineStart), end(lineEnd) {}

    bool operator==(const line3d& o) const { return start == o.start && end == o.end; }
    bool operator!=(const line3d& o) const { return !(*this == o); }

    T getLength() const { return start.getDistanceTo(end); }
    vector3d<T> getMiddle() const { return (start + end) * T(0.5); }
    // end - start
    vector3d<T> getVector() const { return end - start; }

    vector3d<T> start;
    vector3d<T> end;
};

typedef line3d<f32> line3df;

static_assert(sizeof(line3df) == 24, "line3df is stored as six floats");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_LINE3D_H
