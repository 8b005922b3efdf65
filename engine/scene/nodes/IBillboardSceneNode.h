// A textured rectangle that always faces the active camera.
#ifndef TARN_SCENE_I_BILLBOARD_SCENE_NODE_H
#define TARN_SCENE_I_BILLBOARD_SCENE_NODE_H

#include "engine/core/dimension2d.h"
#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

class IBillboardSceneNode : public ISceneNode
{
public:
    IBillboardSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                        const core::vector3df& position = core::vector3df(0, 0, 0))
        : ISceneNode(parent, manager, id, position)
    {
    }

    // Width and height in world units; a 0 becomes 1.
    virtual void setSize(const core::dimension2d<f32>& size, ISceneChangeListener* listener = nullptr) = 0;
    virtual const core::dimension2d<f32>& getSize() const = 0;
    // The top colour shades the upper edge, the bottom colour the lower one.
    virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor) = 0;
    virtual void setColor(const video::SColor& overallColor) = 0;
    virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_BILLBOARD_SCENE_NODE_H
