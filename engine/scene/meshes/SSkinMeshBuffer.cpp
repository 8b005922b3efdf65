#include "engine/scene/meshes/SSkinMeshBuffer.h"

#include "engine/scene/meshes/CMeshBuffer.h"

namespace tarn {
namespace scene {

namespace {

template <class To, class From>
void moveVerticesInto(core::array<To>& target, core::array<From>& source)
{
    target.reallocate(target.size() + source.size());
    for (u32 i = 0; i < source.size(); ++i) {
        To vertex;
        static_cast<video::S3DVertex&>(vertex) = source[i];
        target.push_back(vertex);
    }
    source.clear();
}

} // namespace

SSkinMeshBuffer::SSkinMeshBuffer(video::E_VERTEX_TYPE vertexType)
    : ChangedID_Vertex(1), ChangedID_Index(1), MappingHint_Vertex(EHM_NEVER), MappingHint_Index(EHM_NEVER),
      VertexType(vertexType), BoundingBoxNeedsRecalculated(true)
{
}

void SSkinMeshBuffer::copyFieldsFrom(const SSkinMeshBuffer& other)
{
    ChangedID_Vertex = other.ChangedID_Vertex;
    ChangedID_Index = other.ChangedID_Index;
    MappingHint_Vertex = other.MappingHint_Vertex;
    MappingHint_Index = other.MappingHint_Index;
    Transformation = other.Transformation;
    Material = other.Material;
    VertexType = other.VertexType;
    Vertices_Tangents = other.Vertices_Tangents;
    Vertices_2TCoords = other.Vertices_2TCoords;
    Vertices_Standard = other.Vertices_Standard;
    Indices = other.Indices;
    BoundingBox = other.BoundingBox;
    BoundingBoxNeedsRecalculated = other.BoundingBoxNeedsRecalculated;
}

const void* SSkinMeshBuffer::getVertices() const
{
    switch (VertexType) {
    case video::EVT_2TCOORDS: return Vertices_2TCoords.const_pointer();
    case video::EVT_TANGENTS: return Vertices_Tangents.const_pointer();
    default: return Vertices_Standard.const_pointer();
    }
}

void* SSkinMeshBuffer::getVertices()
{
    return const_cast<void*>(static_cast<const SSkinMeshBuffer*>(this)->getVertices());
}

u32 SSkinMeshBuffer::getVertexCount() const
{
    switch (VertexType) {
    case video::EVT_2TCOORDS: return Vertices_2TCoords.size();
    case video::EVT_TANGENTS: return Vertices_Tangents.size();
    default: return Vertices_Standard.size();
    }
}

const video::S3DVertex* SSkinMeshBuffer::getVertex(u32 i) const
{
    switch (VertexType) {
    case video::EVT_2TCOORDS: return &Vertices_2TCoords[i];
    case video::EVT_TANGENTS: return &Vertices_Tangents[i];
    default: return &Vertices_Standard[i];
    }
}

video::S3DVertex* SSkinMeshBuffer::getVertex(u32 i)
{
    return const_cast<video::S3DVertex*>(static_cast<const SSkinMeshBuffer*>(this)->getVertex(i));
}

void SSkinMeshBuffer::recalculateBoundingBox()
{
    if (!BoundingBoxNeedsRecalculated)
        return;
    BoundingBoxNeedsRecalculated = false;
    switch (VertexType) {
    case video::EVT_STANDARD: boxAroundVertices(Vertices_Standard, BoundingBox); break;
    case video::EVT_2TCOORDS: boxAroundVertices(Vertices_2TCoords, BoundingBox); break;
    case video::EVT_TANGENTS: boxAroundVertices(Vertices_Tangents, BoundingBox); break;
    }
}

void SSkinMeshBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
    if (selectsVertices(buffer))
        MappingHint_Vertex = hint;
    if (selectsIndices(buffer))
        MappingHint_Index = hint;
}

void SSkinMeshBuffer::setDirty(E_BUFFER_TYPE buffer)
{
    if (selectsVertices(buffer))
        ++ChangedID_Vertex;
    if (selectsIndices(buffer))
        ++ChangedID_Index;
}

void SSkinMeshBuffer::convertToTwoTCoords()
{
    if (VertexType != video::EVT_STANDARD)
        return;
    moveVerticesInto(Vertices_2TCoords, Vertices_Standard);
    VertexType = video::EVT_2TCOORDS;
}

void SSkinMeshBuffer::convertToTangents()
{
    if (VertexType == video::EVT_STANDARD)
        moveVerticesInto(Vertices_Tangents, Vertices_Standard);
    else if (VertexType == video::EVT_2TCOORDS)
        moveVerticesInto(Vertices_Tangents, Vertices_2TCoords);
    else
        return;
    VertexType = video::EVT_TANGENTS;
}

} // namespace scene
} // namespace tarn
