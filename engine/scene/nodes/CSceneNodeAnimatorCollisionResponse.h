// Each frame takes the movement other code gave the node since the last frame, adds the
// gravity, and lets the scene's collision manager slide the node's ellipsoid through the
// world's triangles. A camera's target moves with the correction, so it keeps looking the
// same way.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H

#include "engine/scene/nodes/CCollisionResponseBase.h"

namespace tarn {
namespace scene {

class CSceneNodeAnimatorCollisionResponse : public CCollisionResponseBase
{
public:
    // The world is grabbed; the node and the scene manager are not.
    CSceneNodeAnimatorCollisionResponse(ISceneManager* manager, ITriangleSelector* world, ISceneNode* node,
                                        const core::vector3df& ellipsoidRadius,
                                        const core::vector3df& gravityPerSecond,
                                        const core::vector3df& ellipsoidTranslation, f32 slidingSpeed);

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override { return ESNAT_COLLISION_RESPONSE; }

    void jump(f32 jumpSpeed) override;

protected:
    bool isCameraNode(ISceneNode* node) const override;

private:
    // Moves a camera's target by the correction the collision made.
    void carryCameraTarget(const core::vector3df& requestedMove);

    core::vector3df FallingVelocity;
    bool AnimateCameraTarget;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H
