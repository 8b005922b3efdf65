// A vertex store whose layout can change at run time, with its own hardware mapping hint
// and change counter.
#ifndef TARN_SCENE_I_VERTEX_BUFFER_H
#define TARN_SCENE_I_VERTEX_BUFFER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/meshes/EHardwareBufferFlags.h"
#include "engine/video/S3DVertex.h"

namespace tarn {
namespace scene {

class IVertexBuffer : public virtual IReferenceCounted
{
public:
    virtual void* getData() = 0;
    virtual video::E_VERTEX_TYPE getType() const = 0;
    // Keeps the contents; see the implementation for the fields a layout change keeps.
    virtual void setType(video::E_VERTEX_TYPE type) = 0;
    virtual u32 stride() const = 0;
    virtual u32 size() const = 0;
    // Reads one vertex of the store's own layout from the address of vertex.
    virtual void push_back(const video::S3DVertex& vertex) = 0;
    // Vertex i seen through its standard-vertex part.
    virtual video::S3DVertex& operator[](u32 index) = 0;
    virtual video::S3DVertex& getLast() = 0;
    // Grows the storage when needed (never shrinks it) and makes n the vertex count.
    virtual void set_used(u32 n) = 0;
    virtual void reallocate(u32 n) = 0;
    virtual u32 allocated_size() const = 0;
    virtual void* pointer() = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint) = 0;
    virtual void setDirty() = 0;
    virtual u32 getChangedID() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_VERTEX_BUFFER_H
