// A node that shows a static mesh.
#ifndef TARN_SCENE_I_MESH_SCENE_NODE_H
#define TARN_SCENE_I_MESH_SCENE_NODE_H

#include "engine/scene/meshes/IMesh.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

class IMeshSceneNode : public ISceneNode
{
public:
    IMeshSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                   const core::vector3df& position = core::vector3df(0, 0, 0),
                   const core::vector3df& rotation = core::vector3df(0, 0, 0),
                   const core::vector3df& scale = core::vector3df(1, 1, 1), ISceneChangeListener* listener = nullptr)
        : ISceneNode(parent, manager, id, position, rotation, scale, listener)
    {
    }

    virtual void setMesh(IMesh* mesh) = 0;
    virtual IMesh* getMesh() = 0;
    // True: draw with the mesh buffers' own materials instead of the node's copies.
    virtual void setReadOnlyMaterials(bool readonly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_MESH_SCENE_NODE_H
