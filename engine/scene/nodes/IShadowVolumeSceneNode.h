// A stencil shadow cast by its parent node for the driver's shadow-casting lights.
#ifndef TARN_SCENE_I_SHADOW_VOLUME_SCENE_NODE_H
#define TARN_SCENE_I_SHADOW_VOLUME_SCENE_NODE_H

#include "engine/scene/meshes/IMesh.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

class IShadowVolumeSceneNode : public ISceneNode
{
public:
    IShadowVolumeSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id) : ISceneNode(parent, manager, id) {}

    // The next update builds from this mesh.
    virtual void setShadowMesh(IMesh* mesh) = 0;
    // Rebuilds one volume per shadow-casting light within reach.
    virtual void updateShadowVolumes() = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SHADOW_VOLUME_SCENE_NODE_H
