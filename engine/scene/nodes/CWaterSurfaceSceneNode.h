// A mesh node that draws an animated copy of the mesh it was given: every frame the copy's
// vertices move up and down along two travelling waves computed from the source mesh.
#ifndef TARN_SCENE_C_WATER_SURFACE_SCENE_NODE_H
#define TARN_SCENE_C_WATER_SURFACE_SCENE_NODE_H

#include "engine/scene/nodes/CMeshSceneNode.h"

namespace tarn {
namespace scene {

class CWaterSurfaceSceneNode : public CMeshSceneNode
{
public:
    CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
                           ISceneManager* manager, s32 id, const core::vector3df& position = core::vector3df(0, 0, 0),
                           const core::vector3df& rotation = core::vector3df(0, 0, 0),
                           const core::vector3df& scale = core::vector3df(1, 1, 1));
    ~CWaterSurfaceSceneNode() override;

    void onRegisterSceneNode() override;
    E_SCENE_NODE_TYPE getType() const override { return ESNT_WATER_SURFACE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    // Mesh becomes a copy of the mesh it held, which SourceMesh takes over.
    void makeAnimatedCopy();
    void animateWaterSurface();
    // The copy still has the source's buffers and vertex counts (setMesh may have changed it).
    bool copyMatchesSource() const;

    f32 WaveLength;
    f32 WaveSpeed;
    f32 WaveHeight;
    IMesh* SourceMesh;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_WATER_SURFACE_SCENE_NODE_H
