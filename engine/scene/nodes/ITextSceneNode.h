// A scene node that draws a text in 2D at the screen position of the node.
#ifndef TARN_SCENE_I_TEXT_SCENE_NODE_H
#define TARN_SCENE_I_TEXT_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace scene {

class ITextSceneNode : public ISceneNode
{
public:
    ITextSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                   const core::vector3df& position = core::vector3df(0, 0, 0))
        : ISceneNode(parent, manager, id, position)
    {
    }

    virtual void setText(const wchar_t* text) = 0;
    virtual void setTextColor(video::SColor color) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_TEXT_SCENE_NODE_H
