// Hands its node to the scene manager's deletion queue once the virtual time passes
// DeleteTime; inside the editor ("TARN_Editor") the node is kept.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_DELETE_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_DELETE_H

#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

class CSceneNodeAnimatorDelete : public ISceneNodeAnimator
{
public:
    // The scene manager is not grabbed.
    CSceneNodeAnimatorDelete(ISceneManager* manager, u32 deleteTimeMs);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override { return ESNAT_DELETION; }

private:
    u32 DeleteTime;
    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_DELETE_H
