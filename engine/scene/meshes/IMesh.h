// A mesh: an ordered list of mesh buffers with a bounding box.
#ifndef TARN_SCENE_I_MESH_H
#define TARN_SCENE_I_MESH_H

#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/video/EMaterialFlags.h"

namespace tarn {
namespace scene {

class IMesh : public virtual IReferenceCounted
{
public:
    virtual u32 getMeshBufferCount() const = 0;
    // The buffer with an equal material, or null.
    virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;
    // No range check: index < getMeshBufferCount().
    virtual IMeshBuffer* getMeshBuffer(u32 index) const = 0;
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
    virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
    virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
    // True only for the plain editable mesh.
    virtual bool isSimpleMesh() const { return false; }
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_MESH_H
