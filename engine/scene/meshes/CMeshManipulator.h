// The engine's mesh manipulator; it keeps no state.
#ifndef TARN_SCENE_C_MESH_MANIPULATOR_H
#define TARN_SCENE_C_MESH_MANIPULATOR_H

#include "engine/scene/meshes/IMeshManipulator.h"

namespace tarn {
namespace scene {

// Triangle operations take whole triangles only, and skip a triangle with an index outside
// the vertex range. The unshared copies (plain, two texture coordinates, tangents) split a
// source whose index count exceeds what 16-bit indices can number into further buffers.
class CMeshManipulator : public IMeshManipulator
{
public:
    void flipTriangleWinding(IMesh* mesh) const override;
    void setVertexAlpha(IMesh* mesh, s32 alpha) const override;
    void setVertexColors(IMesh* mesh, video::SColor colour) const override;
    // Smooth normals add the face normals of the triangles that share an index; with
    // angleWeighted each is weighted by the corner's interior angle. A degenerate triangle
    // adds nothing.
    void recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const override;
    void recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const override;
    void scalePositions(IMeshBuffer* buffer, const core::vector3df& factor) const override;
    void scalePositions(IMesh* mesh, const core::vector3df& factor) const override;
    void scale(IMesh* mesh, const core::vector3df& factor) const override;
    void scaleTextureCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 level) const override;
    void scaleTextureCoords(IMesh* mesh, const core::vector2df& factor, u32 level) const override;
    void transformVertices(IMeshBuffer* buffer, const core::matrix4& m) const override;
    void transformVertices(IMesh* mesh, const core::matrix4& m) const override;
    void transform(IMesh* mesh, const core::matrix4& m) const override;
    SMesh* copyMesh(IMesh* mesh) const override;
    IMeshBuffer* copyMeshBuffer(const IMeshBuffer* buffer) const override;
    void projectPlanarTextureCoords(IMesh* mesh, f32 resolution) const override;
    SMesh* copyMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                bool angleWeighted) const override;
    SMesh* copyMeshWithTwoTCoords(IMesh* mesh) const override;
    SMesh* copyMeshUnshared(IMesh* mesh) const override;
    // Vertices match when positions, normals (and tangents and binormals) agree within
    // tolerance, texture coordinates within 1e-6 and colours exactly.
    SMesh* copyMeshWelded(IMesh* mesh, f32 tolerance) const override;
    s32 countTriangles(IAnimatedMesh* mesh) const override;
    s32 countTriangles(IMesh* mesh) const override;
    SAnimatedMesh* wrapAsAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const override;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_MESH_MANIPULATOR_H
