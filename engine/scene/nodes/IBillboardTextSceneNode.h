// A billboard that spells a text with the glyphs of a bitmap font, one camera-facing quad
// per character.
#ifndef TARN_SCENE_I_BILLBOARD_TEXT_SCENE_NODE_H
#define TARN_SCENE_I_BILLBOARD_TEXT_SCENE_NODE_H

#include "engine/scene/nodes/IBillboardSceneNode.h"

namespace tarn {
namespace scene {

class IBillboardTextSceneNode : public IBillboardSceneNode
{
public:
    using IBillboardSceneNode::IBillboardSceneNode;

    virtual void setText(const wchar_t* text) = 0;
    virtual void setTextColor(video::SColor color) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_BILLBOARD_TEXT_SCENE_NODE_H
