// A mesh buffer as the animated mesh node draws it, for the mesh writers: the vertices of a
// skinned-mesh buffer go through the buffer's own Transformation, those of every other
// buffer are drawn as they are stored.
#ifndef TARN_SCENE_LOADERS_C_DRAWN_MESH_BUFFER_H
#define TARN_SCENE_LOADERS_C_DRAWN_MESH_BUFFER_H

#include "engine/core/CMatrix4.h"
#include "engine/scene/meshes/IMeshBuffer.h"

namespace tarn {
namespace scene {

class CDrawnMeshBuffer
{
public:
    explicit CDrawnMeshBuffer(const IMeshBuffer* buffer);

    const IMeshBuffer* buffer() const { return Buffer; }
    core::aabbox3df boundingBox() const;
    core::vector3df position(u32 i) const;
    // Normals go through the inverse transpose of the placement, tangents and binormals
    // through the placement itself; all of them keep their length.
    core::vector3df normal(u32 i) const;
    void place(video::S3DVertex& vertex) const;
    void place(video::S3DVertexTangents& vertex) const;

private:
    core::vector3df normalOf(const core::vector3df& normal) const;
    core::vector3df tangentOf(const core::vector3df& tangent) const;

    const IMeshBuffer* Buffer;
    bool Placed;
    core::matrix4 Placement;
    // The inverse of the placement: its transpose carries normals.
    core::matrix4 InversePlacement;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_DRAWN_MESH_BUFFER_H
