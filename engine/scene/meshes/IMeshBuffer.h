// A mesh buffer: one vertex list of one layout, a triangle list of 16-bit indices, one
// material and a bounding box; the unit a video driver draws with one call.
#ifndef TARN_SCENE_I_MESH_BUFFER_H
#define TARN_SCENE_I_MESH_BUFFER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/scene/meshes/EHardwareBufferFlags.h"
#include "engine/scene/meshes/vertexTypeTraits.h"
#include "engine/video/EVideoDriverEnums.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class IMeshBuffer : public virtual IReferenceCounted
{
public:
    virtual video::SMaterial& getMaterial() = 0;
    virtual const video::SMaterial& getMaterial() const = 0;
    virtual video::E_VERTEX_TYPE getVertexType() const = 0;
    // Contiguous vertex storage.
    virtual const void* getVertices() const = 0;
    virtual void* getVertices() = 0;
    virtual u32 getVertexCount() const = 0;
    virtual video::E_INDEX_TYPE getIndexType() const = 0;
    virtual const u16* getIndices() const = 0;
    virtual u16* getIndices() = 0;
    virtual u32 getIndexCount() const = 0;
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
    virtual void recalculateBoundingBox() = 0;
    // References into vertex i; i is not checked.
    virtual const core::vector3df& getPosition(u32 i) const = 0;
    virtual core::vector3df& getPosition(u32 i) = 0;
    virtual const core::vector3df& getNormal(u32 i) const = 0;
    virtual core::vector3df& getNormal(u32 i) = 0;
    virtual const core::vector2df& getTCoords(u32 i) const = 0;
    virtual core::vector2df& getTCoords(u32 i) = 0;
    virtual void append(const IMeshBuffer* const other) = 0;
    virtual void append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices) = 0;

    // Buffers that support removal replace this.
    virtual void removeVerticesAndIndices(u32 /*firstVertex*/, u32 /*vertexCount*/, u32 /*firstIndex*/,
                                          u32 /*indexCount*/)
    {
    }

    virtual E_HARDWARE_MAPPING getHardwareMappingHintVertex() const = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHintIndex() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
    // Drivers that keep copies in video memory compare the change ids with the ones they saw.
    virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
    virtual u32 getChangedIdVertex() const = 0;
    virtual u32 getChangedIdIndex() const = 0;

    // Checked access for any implementation: (0,0,0) or null for an index outside the
    // vertex range or an unknown vertex type.
    virtual core::vector3df getVertexPosition(s32 i) const
    {
        const void* field = vertexField(i, PositionOffset);
        return field ? *static_cast<const core::vector3df*>(field) : core::vector3df();
    }

    virtual core::vector3df* getVertexPositionPtr(s32 i)
    {
        return static_cast<core::vector3df*>(vertexField(i, PositionOffset));
    }

    virtual core::vector3df* getVertexNormalPtr(s32 i)
    {
        return static_cast<core::vector3df*>(vertexField(i, NormalOffset));
    }

    virtual core::vector2df* getVertexTCoordsPtr(s32 i)
    {
        return static_cast<core::vector2df*>(vertexField(i, TCoordsOffset));
    }

private:
    // Every layout starts with the fields of the standard vertex.
    static const u32 PositionOffset = 0;
    static const u32 NormalOffset = 12;
    static const u32 TCoordsOffset = 28;

    const void* vertexField(s32 i, u32 offset) const
    {
        const u32 stride = vertexStride(getVertexType());
        if (i < 0 || static_cast<u32>(i) >= getVertexCount() || stride == 0)
            return nullptr;
        return static_cast<const u8*>(getVertices()) + static_cast<u32>(i) * stride + offset;
    }

    void* vertexField(s32 i, u32 offset)
    {
        return const_cast<void*>(static_cast<const IMeshBuffer*>(this)->vertexField(i, offset));
    }
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_MESH_BUFFER_H
