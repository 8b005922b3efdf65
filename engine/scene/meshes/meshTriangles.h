// Walking the triangle list of a mesh buffer, shared by the mesh manipulator, the geometry
// creator and the mesh writers.
#ifndef TARN_SCENE_MESH_TRIANGLES_H
#define TARN_SCENE_MESH_TRIANGLES_H

#include "engine/core/plane3d.h"
#include "engine/scene/meshes/IMeshBuffer.h"

namespace tarn {
namespace scene {

// The k-th entry of the buffer's index list, whatever its width.
inline u32 indexAt(const IMeshBuffer* buffer, u32 k)
{
    if (buffer->getIndexType() == video::EIT_32BIT)
        return reinterpret_cast<const u32*>(buffer->getIndices())[k];
    return buffer->getIndices()[k];
}

// Calls f(i0, i1, i2) for every whole triangle of an index list of either width whose
// three corners name existing vertices. Trailing indices that do not make a whole triangle
// and indices at or above the vertex count (a buffer built by a script, say) are passed
// over, so no caller reads outside the vertex or index array.
template <class F>
void forEachTriangleOfAnyWidth(const IMeshBuffer* buffer, F&& f)
{
    const u32 vertexCount = buffer->getVertexCount();
    const u32 wholeIndexCount = buffer->getIndexCount() / 3 * 3;
    for (u32 k = 0; k < wholeIndexCount; k += 3) {
        const u32 i0 = indexAt(buffer, k);
        const u32 i1 = indexAt(buffer, k + 1);
        const u32 i2 = indexAt(buffer, k + 2);
        if (i0 < vertexCount && i1 < vertexCount && i2 < vertexCount)
            f(i0, i1, i2);
    }
}

// As forEachTriangleOfAnyWidth, but passes over 32-bit lists: the mesh manipulator works
// on 16-bit buffers only.
template <class F>
void forEachTriangle(const IMeshBuffer* buffer, F&& f)
{
    if (buffer->getIndexType() == video::EIT_16BIT)
        forEachTriangleOfAnyWidth(buffer, f);
}

// normalize((p1 - p0) x (p2 - p0)); (0,0,0) for a degenerate triangle.
inline core::vector3df faceNormal(const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2)
{
    return core::plane3df(p0, p1, p2).Normal;
}

// Writes each triangle's face normal to its three vertices; a shared vertex keeps the
// normal of the last triangle that uses it.
inline void setFlatNormals(IMeshBuffer* buffer)
{
    forEachTriangle(buffer, [buffer](u32 i0, u32 i1, u32 i2) {
        const core::vector3df normal =
            faceNormal(buffer->getPosition(i0), buffer->getPosition(i1), buffer->getPosition(i2));
        buffer->getNormal(i0) = normal;
        buffer->getNormal(i1) = normal;
        buffer->getNormal(i2) = normal;
    });
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_MESH_TRIANGLES_H
