// The engine's dummy transformation node: position, rotation and scale set on it have no
// effect on its children; only the stored matrix does.
#ifndef TARN_SCENE_C_DUMMY_TRANSFORMATION_SCENE_NODE_H
#define TARN_SCENE_C_DUMMY_TRANSFORMATION_SCENE_NODE_H

#include "engine/scene/nodes/IDummyTransformationSceneNode.h"

namespace tarn {
namespace scene {

class CDummyTransformationSceneNode : public IDummyTransformationSceneNode
{
public:
    CDummyTransformationSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id)
        : IDummyTransformationSceneNode(parent, manager, id)
    {
        AutomaticCulling = EAC_OFF;
    }

    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    core::matrix4 getRelativeTransformation() const override { return RelativeTransformationMatrix; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_DUMMY_TRANSFORMATION; }
    core::matrix4& getRelativeTransformationMatrix() override { return RelativeTransformationMatrix; }

protected:
    core::matrix4 RelativeTransformationMatrix;
    core::aabbox3df Box;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_DUMMY_TRANSFORMATION_SCENE_NODE_H
