// A textured part of a sphere (radius 1000) drawn around the active camera as sky, in the sky
// pass and without depth test or depth writes. Rotating or scaling the node turns or
// stretches the sky; moving it has no effect. Orthogonal cameras do not show it.
#ifndef TARN_SCENE_C_SKY_DOME_SCENE_NODE_H
#define TARN_SCENE_C_SKY_DOME_SCENE_NODE_H

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

class CSkyDomeSceneNode : public ISceneNode
{
public:
    // horiRes segments around, vertRes rings from the top down; texturePercentage of the
    // texture's height is spread over the rings; spherePercentage 1 is a half sphere, 2 a
    // whole one (its absolute value is taken, at most 2). Resolutions of 0, or so high that
    // 16-bit indices cannot reach every vertex, give an empty dome.
    CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                      f64 spherePercentage, ISceneNode* parent, ISceneManager* manager, s32 id);
    ~CSkyDomeSceneNode() override;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
    video::SMaterial& getMaterial(u32 /*index*/) override { return Buffer->getMaterial(); }
    u32 getMaterialCount() const override { return 1; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }

    const IMeshBuffer* getMeshBuffer() const { return Buffer; }

private:
    void buildGeometry(u32 horiRes, u32 vertRes, f64 texturePercentage, f64 spherePercentage);

    SMeshBuffer* Buffer;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SKY_DOME_SCENE_NODE_H
