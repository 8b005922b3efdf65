// A dynamic light in the scene graph: it holds one light record, keeps the record's position
// and direction in step with the node, and hands it to the video driver in the light pass.
#ifndef TARN_SCENE_I_LIGHT_SCENE_NODE_H
#define TARN_SCENE_I_LIGHT_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/SLight.h"

namespace tarn {
namespace scene {

class ILightSceneNode : public ISceneNode
{
public:
    ILightSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                    const core::vector3df& position = core::vector3df(0, 0, 0))
        : ISceneNode(parent, manager, id, position)
    {
    }

    // The node's position is not changed.
    virtual void setLightData(const video::SLight& light) = 0;
    virtual const video::SLight& getLightData() const = 0;
    virtual video::SLight& getLightData() = 0;
    // Also sets the attenuation to (0, 1 / radius, 0); the box follows at the next registration.
    virtual void setRadius(f32 radius) = 0;
    virtual f32 getRadius() const = 0;
    // A video::E_LIGHT_TYPE value.
    virtual void setLightType(u32 type) = 0;
    virtual u32 getLightType() const = 0;
    virtual void enableCastShadow(bool shadow = true) = 0;
    virtual bool getCastShadow() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_LIGHT_SCENE_NODE_H
