// Axis-aligned 3D box: bounding boxes of nodes, meshes, frustums and octree cells.
#ifndef TARN_CORE_AABBOX3D_H
#define TARN_CORE_AABBOX3D_H

#include "engine/core/line3d.h"

namespace tarn {
namespace core {

template <class T>
class aabbox3d
{
public:
    aabbox3d() : MinEdge(-1, -1, -1), MaxEdge(1, 1, 1) {}
    aabbox3d(const vector3d<T>& minEdge, const vector3d<T>& maxEdge) : MinEdge(minEdge), MaxEdge(maxEdge) {}
    explicit aabbox3d(const vector3d<T>& point) : MinEdge(point), MaxEdge(point) {}
    aabbox3d(T minX, T minY, T minZ, T maxX, T maxY, T maxZ)
        : MinEdge(minX, minY, minZ), MaxEdge(maxX, maxY, maxZ)
    {
    }

    bool operator==(const aabbox3d& o) const { return MinEdge == o.MinEdge && MaxEdge == o.MaxEdge; }
    bool operator!=(const aabbox3d& o) const { return !(*this == o); }

    // Both corners become the point.
    void reset(const vector3d<T>& point) { MinEdge = MaxEdge = point; }
    void reset(T x, T y, T z) { reset(vector3d<T>(x, y, z)); }

    void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }

    void addInternalPoint(T x, T y, T z)
    {
        MinEdge.set(min_(MinEdge.X, x), min_(MinEdge.Y, y), min_(MinEdge.Z, z));
        MaxEdge.set(max_(MaxEdge.X, x), max_(MaxEdge.Y, y), max_(MaxEdge.Z, z));
    }

    void addInternalBox(const aabbox3d& other)
    {
        addInternalPoint(other.MaxEdge);
        addInternalPoint(other.MinEdge);
    }

    vector3d<T> getCenter() const { return (MinEdge + MaxEdge) / T(2); }
    vector3d<T> getExtent() const { return MaxEdge - MinEdge; }

    // Empty when both corners are equal within 1e-6.
    bool isEmpty() const { return MinEdge.equals(MaxEdge); }

    // The eight corners; corner i takes the maximum X when bit 2 of i is set, the maximum Y
    // for bit 0 and the maximum Z for bit 1. Box drawing and culling rely on this order.
    void getEdges(vector3d<T>* edges) const
    {
        const vector3d<T> centre = getCenter();
        const vector3d<T> half = getExtent() / T(2);
        for (int i = 0; i < 8; ++i) {
            edges[i].set(centre.X + ((i & 4) ? half.X : -half.X),
                         centre.Y + ((i & 1) ? half.Y : -half.Y),
                         centre.Z + ((i & 2) ? half.Z : -half.Z));
        }
    }

    // Overlapping or touching on all three axes.
    bool intersectsWithBox(const aabbox3d& other) const
    {
        return MinEdge.X <= other.MaxEdge.X && MinEdge.Y <= other.MaxEdge.Y && MinEdge.Z <= other.MaxEdge.Z
            && MaxEdge.X >= other.MinEdge.X && MaxEdge.Y >= other.MinEdge.Y && MaxEdge.Z >= other.MinEdge.Z;
    }

    bool intersectsWithLine(const line3d<T>& line) const
    {
        return intersectsWithLine(line.getMiddle(), line.getVector().normalize(), line.getLength() * T(0.5));
    }

    // Separating-axis test of the box against the segment with the given middle, unit
    // direction and half length. Touching counts as intersecting.
    bool intersectsWithLine(const vector3d<T>& middle, const vector3d<T>& direction, T halfLength) const
    {
        const vector3d<T> e = getExtent() * T(0.5);
        const vector3d<T> t = getCenter() - middle;
        const vector3d<T> d(absoluteValue(direction.X), absoluteValue(direction.Y),
                            absoluteValue(direction.Z));

        if (absoluteValue(t.X) > e.X + halfLength * d.X || absoluteValue(t.Y) > e.Y + halfLength * d.Y
            || absoluteValue(t.Z) > e.Z + halfLength * d.Z)
            return false;

        if (absoluteValue(t.Y * direction.Z - t.Z * direction.Y) > e.Y * d.Z + e.Z * d.Y)
            return false;
        if (absoluteValue(t.Z * direction.X - t.X * direction.Z) > e.X * d.Z + e.Z * d.X)
            return false;
        if (absoluteValue(t.X * direction.Y - t.Y * direction.X) > e.X * d.Y + e.Y * d.X)
            return false;
        return true;
    }

    vector3d<T> MinEdge;
    vector3d<T> MaxEdge;
};

typedef aabbox3d<f32> aabbox3df;

static_assert(sizeof(aabbox3df) == 24, "aabbox3df is stored as six floats");

} // namespace core
} // namespace tarn

#endif // TARN_CORE_AABBOX3D_H
