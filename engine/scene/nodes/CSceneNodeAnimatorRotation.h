// Turns its node at a constant rate: Rotation degrees about each axis per 10 ms of virtual
// time, whatever the frame rate.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_ROTATION_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_ROTATION_H

#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorRotation(u32 timeMs, const core::vector3df& rotation);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override { return ESNAT_ROTATION; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    core::vector3df Rotation;
    u32 StartTime;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_ROTATION_H
