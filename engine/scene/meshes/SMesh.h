// The plain editable mesh: a list of mesh buffers, each held with a reference.
#ifndef TARN_SCENE_S_MESH_H
#define TARN_SCENE_S_MESH_H

#include "engine/core/tarnArray.h"
#include "engine/scene/meshes/IMesh.h"

namespace tarn {
namespace scene {

class SMesh : public IMesh
{
public:
    SMesh() {}
    ~SMesh() override;

    u32 getMeshBufferCount() const override { return MeshBuffers.size(); }
    // Searches from the last buffer, so of several equal buffers the one added last wins.
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    IMeshBuffer* getMeshBuffer(u32 index) const override { return MeshBuffers[index]; }
    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    bool isSimpleMesh() const override { return true; }

    // The last buffer with an equal material and vertex type that holds fewer than
    // maxVertexCount vertices, or null.
    virtual IMeshBuffer* findMeshBufferForAppend(const video::SMaterial& material, video::E_VERTEX_TYPE type,
                                                 u32 maxVertexCount) const;

    // Grabs the buffer; null is ignored. The box is not changed.
    void addMeshBuffer(IMeshBuffer* buffer);

    // Drops the buffer at index; the later ones move down. An index out of range does
    // nothing. The box is not changed.
    void removeMeshBuffer(u32 index);

    // The union of the buffers' stored boxes; (0,0,0)-(0,0,0) without buffers.
    void recalculateBoundingBox();

    core::array<IMeshBuffer*> MeshBuffers;
    core::aabbox3df BoundingBox;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_S_MESH_H
