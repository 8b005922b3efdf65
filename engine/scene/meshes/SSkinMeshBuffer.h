// The buffer of skinned meshes: one of three vertex lists, chosen by VertexType, and the
// buffer's placement in mesh space (set from a joint for buffers attached to one).
#ifndef TARN_SCENE_S_SKIN_MESH_BUFFER_H
#define TARN_SCENE_S_SKIN_MESH_BUFFER_H

#include "engine/core/CMatrix4.h"
#include "engine/core/tarnArray.h"
#include "engine/scene/meshes/IMeshBuffer.h"

namespace tarn {
namespace scene {

class SSkinMeshBuffer : public IMeshBuffer
{
public:
    explicit SSkinMeshBuffer(video::E_VERTEX_TYPE vertexType = video::EVT_STANDARD);

    // Every field of other except the reference count and debug name.
    void copyFieldsFrom(const SSkinMeshBuffer& other);

    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return VertexType; }
    const void* getVertices() const override;
    void* getVertices() override;
    u32 getVertexCount() const override;
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return Indices.const_pointer(); }
    u16* getIndices() override { return Indices.pointer(); }
    u32 getIndexCount() const override { return Indices.size(); }
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    // Only while BoundingBoxNeedsRecalculated is set; an empty list gives the origin.
    void recalculateBoundingBox() override;

    const core::vector3df& getPosition(u32 i) const override { return getVertex(i)->Pos; }
    core::vector3df& getPosition(u32 i) override { return getVertex(i)->Pos; }
    const core::vector3df& getNormal(u32 i) const override { return getVertex(i)->Normal; }
    core::vector3df& getNormal(u32 i) override { return getVertex(i)->Normal; }
    const core::vector2df& getTCoords(u32 i) const override { return getVertex(i)->TCoords; }
    core::vector2df& getTCoords(u32 i) override { return getVertex(i)->TCoords; }
    // The leading standard-vertex part of vertex i (not range-checked).
    video::S3DVertex* getVertex(u32 i);
    const video::S3DVertex* getVertex(u32 i) const;

    // Skinned buffers are filled directly, never appended to.
    void append(const IMeshBuffer* const) override {}
    void append(const void* const, u32, const u16* const, u32) override {}

    E_HARDWARE_MAPPING getHardwareMappingHintVertex() const override { return MappingHint_Vertex; }
    E_HARDWARE_MAPPING getHardwareMappingHintIndex() const override { return MappingHint_Index; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getChangedIdVertex() const override { return ChangedID_Vertex; }
    u32 getChangedIdIndex() const override { return ChangedID_Index; }

    // Standard vertices become two-coordinate vertices (second coordinates 0,0).
    void convertToTwoTCoords();
    // Standard or two-coordinate vertices become tangent vertices (tangent frame 0).
    void convertToTangents();

    u32 ChangedID_Vertex;
    u32 ChangedID_Index;
    E_HARDWARE_MAPPING MappingHint_Vertex;
    E_HARDWARE_MAPPING MappingHint_Index;
    core::matrix4 Transformation;
    video::SMaterial Material;
    video::E_VERTEX_TYPE VertexType;
    core::array<video::S3DVertexTangents> Vertices_Tangents;
    core::array<video::S3DVertex2TCoords> Vertices_2TCoords;
    core::array<video::S3DVertex> Vertices_Standard;
    core::array<u16> Indices;
    core::aabbox3df BoundingBox;
    bool BoundingBoxNeedsRecalculated;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_S_SKIN_MESH_BUFFER_H
