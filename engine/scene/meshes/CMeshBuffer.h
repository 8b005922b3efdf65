// The mesh buffer for one vertex layout T (S3DVertex, S3DVertex2TCoords or
// S3DVertexTangents). Loaders and readers fill Vertices and Indices directly.
#ifndef TARN_SCENE_C_MESH_BUFFER_H
#define TARN_SCENE_C_MESH_BUFFER_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/IMeshBuffer.h"

namespace tarn {
namespace scene {

// The largest vertex number a 16-bit index can name.
const u32 MAX_16BIT_INDEX = 0xFFFF;

// The box around the vertex positions; the point at the origin for no vertices.
template <class T>
void boxAroundVertices(const core::array<T>& vertices, core::aabbox3df& box)
{
    if (vertices.empty()) {
        box.reset(0, 0, 0);
        return;
    }
    box.reset(vertices[0].Pos);
    for (u32 i = 1; i < vertices.size(); ++i)
        box.addInternalPoint(vertices[i].Pos);
}

// The room an array that appends need more room in grows to: half as much again, step by
// step from 8 elements, until the elements needed fit, so that appends one at a time cost
// the same per element however many the array holds. What an append allocates at most is
// this many elements; it allocates nothing while the array has room.
inline u32 appendedCapacity(u32 needed)
{
    u32 capacity = 8;
    while (capacity < needed) {
        const u32 next = capacity + capacity / 2;
        if (next <= capacity)
            return needed;
        capacity = next;
    }
    return capacity;
}

template <class E>
void makeRoomToAppend(core::array<E>& elements, u32 added)
{
    const u32 needed = elements.size() + added;
    if (needed > elements.allocated_size())
        elements.reallocate(appendedCapacity(needed));
}

template <class T>
class CMeshBuffer : public IMeshBuffer
{
public:
    CMeshBuffer()
        : MappingHint_Vertex(EHM_NEVER), MappingHint_Index(EHM_NEVER), ChangedID_Vertex(1), ChangedID_Index(1)
    {
    }

    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return vertexTypeOf<T>(); }
    const void* getVertices() const override { return Vertices.const_pointer(); }
    void* getVertices() override { return Vertices.pointer(); }
    u32 getVertexCount() const override { return Vertices.size(); }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return Indices.const_pointer(); }
    u16* getIndices() override { return Indices.pointer(); }
    u32 getIndexCount() const override { return Indices.size(); }
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

    // An empty buffer gets the point box at the origin, not the initial (-1..1) box.
    void recalculateBoundingBox() override { boxAroundVertices(Vertices, BoundingBox); }

    const core::vector3df& getPosition(u32 i) const override { return Vertices[i].Pos; }
    core::vector3df& getPosition(u32 i) override { return Vertices[i].Pos; }
    const core::vector3df& getNormal(u32 i) const override { return Vertices[i].Normal; }
    core::vector3df& getNormal(u32 i) override { return Vertices[i].Normal; }
    const core::vector2df& getTCoords(u32 i) const override { return Vertices[i].TCoords; }
    core::vector2df& getTCoords(u32 i) override { return Vertices[i].TCoords; }

    // The box is grown by the other buffer's box, so a box that was never recalculated keeps
    // its initial extent.
    void append(const IMeshBuffer* const other) override
    {
        if (!other || other == this || other->getVertexType() != getVertexType())
            return;
        const u32 base = Vertices.size();
        if (!indicesFit(base, other->getIndices(), other->getIndexCount()))
            return;
        const T* vertices = static_cast<const T*>(other->getVertices());
        makeRoomToAppend(Vertices, other->getVertexCount());
        for (u32 i = 0; i < other->getVertexCount(); ++i)
            Vertices.push_back(vertices[i]);
        appendIndices(base, other->getIndices(), other->getIndexCount());
        BoundingBox.addInternalBox(other->getBoundingBox());
    }

    // Appending the buffer's own storage does nothing. The indices are moved up by the
    // vertex count the buffer had. An append of indices alone wraps them at 16 bits, as
    // scripts adding indices to a filled buffer rely on; one that brings vertices too is
    // refused when an index would wrap.
    void append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices) override
    {
        if (vertices == Vertices.const_pointer())
            return;
        const u32 base = Vertices.size();
        const bool bringsVertices = numVertices > 0 && vertices;
        if (bringsVertices && !indicesFit(base, indices, numIndices))
            return;
        if (bringsVertices) {
            const T* source = static_cast<const T*>(vertices);
            makeRoomToAppend(Vertices, numVertices);
            for (u32 i = 0; i < numVertices; ++i) {
                Vertices.push_back(source[i]);
                BoundingBox.addInternalPoint(source[i].Pos);
            }
        }
        appendIndices(base, indices, numIndices);
    }

    // Indices at or above firstVertex are lowered by vertexCount, including those that named
    // a removed vertex: the caller removes those triangles in the same call. A run that does
    // not lie inside its array is ignored.
    void removeVerticesAndIndices(u32 firstVertex, u32 vertexCount, u32 firstIndex, u32 indexCount) override
    {
        if (vertexCount > 0 && runFits(firstVertex, vertexCount, Vertices.size())) {
            Vertices.erase(firstVertex, vertexCount);
            for (u32 i = 0; i < Indices.size(); ++i)
                if (Indices[i] >= firstVertex)
                    Indices[i] = static_cast<u16>(Indices[i] - vertexCount);
        }
        if (indexCount > 0 && runFits(firstIndex, indexCount, Indices.size()))
            Indices.erase(firstIndex, indexCount);
    }

    E_HARDWARE_MAPPING getHardwareMappingHintVertex() const override { return MappingHint_Vertex; }
    E_HARDWARE_MAPPING getHardwareMappingHintIndex() const override { return MappingHint_Index; }

    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
    {
        if (selectsVertices(buffer))
            MappingHint_Vertex = hint;
        if (selectsIndices(buffer))
            MappingHint_Index = hint;
    }

    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
    {
        if (selectsVertices(buffer))
            ++ChangedID_Vertex;
        if (selectsIndices(buffer))
            ++ChangedID_Index;
    }

    u32 getChangedIdVertex() const override { return ChangedID_Vertex; }
    u32 getChangedIdIndex() const override { return ChangedID_Index; }

    // What registering and drawing read come first: the material's type and first texture in
    // the buffer's first cache line, the box and the arrays right after the material.
    video::SMaterial Material;
    E_HARDWARE_MAPPING MappingHint_Vertex;
    E_HARDWARE_MAPPING MappingHint_Index;
    core::aabbox3df BoundingBox;
    core::array<T> Vertices;
    core::array<u16> Indices;
    u32 ChangedID_Vertex;
    u32 ChangedID_Index;

private:
    static bool runFits(u32 first, u32 count, u32 size) { return first <= size && count <= size - first; }

    // Appended indices are moved up by base; an index that would pass the 16-bit range
    // would wrap onto a wrong vertex, so such an append is refused as a whole.
    static bool indicesFit(u32 base, const u16* indices, u32 numIndices)
    {
        if (!indices)
            return true;
        for (u32 i = 0; i < numIndices; ++i) {
            if (indices[i] + base > MAX_16BIT_INDEX) {
                logText("Mesh buffer append refused: indices would pass the 16-bit range.", LOG_WARNING);
                return false;
            }
        }
        return true;
    }

    void appendIndices(u32 base, const u16* indices, u32 numIndices)
    {
        if (numIndices == 0 || !indices)
            return;
        makeRoomToAppend(Indices, numIndices);
        for (u32 i = 0; i < numIndices; ++i)
            Indices.push_back(static_cast<u16>(indices[i] + base));
    }
};

typedef CMeshBuffer<video::S3DVertex> SMeshBuffer;
typedef CMeshBuffer<video::S3DVertex2TCoords> SMeshBufferLightMap;
typedef CMeshBuffer<video::S3DVertexTangents> SMeshBufferTangents;

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_MESH_BUFFER_H
