// The dynamic mesh buffer of the terrain: vertex and index stores that can change their
// layout and width. It does not support appending or removing data.
#ifndef TARN_SCENE_C_DYNAMIC_MESH_BUFFER_H
#define TARN_SCENE_C_DYNAMIC_MESH_BUFFER_H

#include "engine/scene/meshes/IDynamicMeshBuffer.h"

namespace tarn {
namespace scene {

class CDynamicMeshBuffer : public IDynamicMeshBuffer
{
public:
    CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType);
    ~CDynamicMeshBuffer() override;
    CDynamicMeshBuffer(const CDynamicMeshBuffer&) = delete;
    CDynamicMeshBuffer& operator=(const CDynamicMeshBuffer&) = delete;

    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return VertexStore->getType(); }
    const void* getVertices() const override { return VertexStore->getData(); }
    void* getVertices() override { return VertexStore->getData(); }
    u32 getVertexCount() const override { return VertexStore->size(); }
    video::E_INDEX_TYPE getIndexType() const override { return IndexStore->getType(); }
    // The storage as 16-bit values; read getIndexType() before using it.
    const u16* getIndices() const override { return static_cast<const u16*>(IndexStore->getData()); }
    u16* getIndices() override { return static_cast<u16*>(IndexStore->getData()); }
    u32 getIndexCount() const override { return IndexStore->size(); }
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
    void recalculateBoundingBox() override;
    const core::vector3df& getPosition(u32 i) const override { return (*VertexStore)[i].Pos; }
    core::vector3df& getPosition(u32 i) override { return (*VertexStore)[i].Pos; }
    const core::vector3df& getNormal(u32 i) const override { return (*VertexStore)[i].Normal; }
    core::vector3df& getNormal(u32 i) override { return (*VertexStore)[i].Normal; }
    const core::vector2df& getTCoords(u32 i) const override { return (*VertexStore)[i].TCoords; }
    core::vector2df& getTCoords(u32 i) override { return (*VertexStore)[i].TCoords; }
    void append(const IMeshBuffer* const) override {}
    void append(const void* const, u32, const u16* const, u32) override {}
    void removeVerticesAndIndices(u32, u32, u32, u32) override {}
    E_HARDWARE_MAPPING getHardwareMappingHintVertex() const override { return VertexStore->getHardwareMappingHint(); }
    E_HARDWARE_MAPPING getHardwareMappingHintIndex() const override { return IndexStore->getHardwareMappingHint(); }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getChangedIdVertex() const override { return VertexStore->getChangedID(); }
    u32 getChangedIdIndex() const override { return IndexStore->getChangedID(); }

    IVertexBuffer& getVertexBuffer() const override { return *VertexStore; }
    IIndexBuffer& getIndexBuffer() const override { return *IndexStore; }
    // Grabs the new store before dropping the old one, so passing the held store is safe.
    // A null store is ignored: the buffer always has both stores.
    void setVertexBuffer(IVertexBuffer* vertexBuffer) override;
    void setIndexBuffer(IIndexBuffer* indexBuffer) override;

    video::SMaterial Material;
    core::aabbox3df Box;
    IVertexBuffer* VertexStore;
    IIndexBuffer* IndexStore;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_DYNAMIC_MESH_BUFFER_H
