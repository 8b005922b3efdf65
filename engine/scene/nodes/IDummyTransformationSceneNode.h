// A node whose relative transformation is a stored matrix that callers write directly, so
// that any matrix can be applied to a subtree.
#ifndef TARN_SCENE_I_DUMMY_TRANSFORMATION_SCENE_NODE_H
#define TARN_SCENE_I_DUMMY_TRANSFORMATION_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

class IDummyTransformationSceneNode : public ISceneNode
{
public:
    IDummyTransformationSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                                  ISceneChangeListener* listener = nullptr)
        : ISceneNode(parent, manager, id, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                     core::vector3df(1, 1, 1), listener)
    {
    }

    // Takes effect at the next absolute-position update.
    virtual core::matrix4& getRelativeTransformationMatrix() = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_DUMMY_TRANSFORMATION_SCENE_NODE_H
