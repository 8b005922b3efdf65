// A grouping node that draws nothing; it moves, rotates and scales its children.
#ifndef TARN_SCENE_C_EMPTY_SCENE_NODE_H
#define TARN_SCENE_C_EMPTY_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

class CEmptySceneNode : public ISceneNode
{
public:
    CEmptySceneNode(ISceneNode* parent, ISceneManager* manager, s32 id);

    void onRegisterSceneNode() override;
    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_EMPTY; }
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

private:
    core::aabbox3df Box;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_EMPTY_SCENE_NODE_H
