// Whole-mesh operations: winding, vertex colours, normals, scaling and transforming,
// copies into other vertex layouts, texture projection and triangle counting.
#ifndef TARN_SCENE_I_MESH_MANIPULATOR_H
#define TARN_SCENE_I_MESH_MANIPULATOR_H

#include "engine/core/CMatrix4.h"
#include "engine/scene/meshes/IAnimatedMesh.h"

namespace tarn {
namespace scene {

class SMesh;
class SAnimatedMesh;

// Every returned mesh or buffer has one reference that belongs to the caller. A null mesh
// or buffer makes an operation do nothing (copies return null, counts 0).
class IMeshManipulator : public virtual IReferenceCounted
{
public:
    // (a, b, c) becomes (a, c, b).
    virtual void flipTriangleWinding(IMesh* mesh) const = 0;
    // Only the low 8 bits of alpha are used.
    virtual void setVertexAlpha(IMesh* mesh, s32 alpha) const = 0;
    virtual void setVertexColors(IMesh* mesh, video::SColor colour) const = 0;
    virtual void recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const = 0;
    virtual void recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const = 0;
    virtual void scalePositions(IMeshBuffer* buffer, const core::vector3df& factor) const = 0;
    virtual void scalePositions(IMesh* mesh, const core::vector3df& factor) const = 0;
    virtual void scale(IMesh* mesh, const core::vector3df& factor) const = 0;
    // Level 1 scales the first texture coordinates; any other level the second ones of
    // two-coordinate buffers.
    virtual void scaleTextureCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 level) const = 0;
    virtual void scaleTextureCoords(IMesh* mesh, const core::vector2df& factor, u32 level) const = 0;
    virtual void transformVertices(IMeshBuffer* buffer, const core::matrix4& m) const = 0;
    virtual void transformVertices(IMesh* mesh, const core::matrix4& m) const = 0;
    virtual void transform(IMesh* mesh, const core::matrix4& m) const = 0;
    virtual SMesh* copyMesh(IMesh* mesh) const = 0;
    virtual IMeshBuffer* copyMeshBuffer(const IMeshBuffer* buffer) const = 0;
    virtual void projectPlanarTextureCoords(IMesh* mesh, f32 resolution) const = 0;
    virtual SMesh* copyMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                        bool angleWeighted) const = 0;
    virtual SMesh* copyMeshWithTwoTCoords(IMesh* mesh) const = 0;
    virtual SMesh* copyMeshUnshared(IMesh* mesh) const = 0;
    virtual SMesh* copyMeshWelded(IMesh* mesh, f32 tolerance) const = 0;
    virtual s32 countTriangles(IAnimatedMesh* mesh) const = 0;
    virtual s32 countTriangles(IMesh* mesh) const = 0;
    virtual SAnimatedMesh* wrapAsAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_MESH_MANIPULATOR_H
