// An animated mesh made of a list of still meshes, one per frame, each held with a
// reference. Mesh-level queries answer for frame 0.
#ifndef TARN_SCENE_S_ANIMATED_MESH_H
#define TARN_SCENE_S_ANIMATED_MESH_H

#include "engine/core/tarnArray.h"
#include "engine/scene/meshes/IAnimatedMesh.h"

namespace tarn {
namespace scene {

class SAnimatedMesh : public IAnimatedMesh
{
public:
    // A non-null mesh becomes frame 0; the box is then recalculated.
    explicit SAnimatedMesh(IMesh* mesh = nullptr, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN);
    ~SAnimatedMesh() override;

    // Grabs the mesh and appends it as the next frame.
    void addMesh(IMesh* mesh);

    // Frame 0's box grown by every further frame's box; (0,0,0)-(0,0,0) without frames.
    void recalculateBoundingBox();

    u32 getFrameCount() const override { return Meshes.size(); }
    // The frame as it is, without clamping (frame < getFrameCount()); null without frames.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return Type; }

    u32 getMeshBufferCount() const override;
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    IMeshBuffer* getMeshBuffer(u32 index) const override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;

    core::aabbox3df Box;
    core::array<IMesh*> Meshes;
    E_ANIMATED_MESH_TYPE Type;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_S_ANIMATED_MESH_H
