// A light shaft faked with geometry: a foot rectangle in the node's XZ plane and rows of fins
// rising from it, coloured from the foot colour to the tail colour.
#ifndef TARN_SCENE_I_VOLUME_LIGHT_SCENE_NODE_H
#define TARN_SCENE_I_VOLUME_LIGHT_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

class IVolumeLightSceneNode : public ISceneNode
{
public:
    IVolumeLightSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                          const core::vector3df& rotation, const core::vector3df& scale)
        : ISceneNode(parent, manager, id, position, rotation, scale)
    {
    }

    // The setters rebuild the geometry.
    virtual void setSubDivideU(u32 divisions) = 0;
    virtual void setSubDivideV(u32 divisions) = 0;
    virtual u32 getSubDivideU() const = 0;
    virtual u32 getSubDivideV() const = 0;
    virtual void setFootColour(video::SColor colour) = 0;
    virtual void setTailColour(video::SColor colour) = 0;
    virtual video::SColor getFootColour() const = 0;
    virtual video::SColor getTailColour() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_VOLUME_LIGHT_SCENE_NODE_H
