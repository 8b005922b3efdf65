// Each frame takes the movement other code gave the node since the last frame, adds the
// gravity, and lets the scene's collision manager slide the node's ellipsoid through the
// world's triangles. A camera's target moves with the correction, so it keeps looking the
// same way.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H

#include "engine/core/triangle3d.h"
#include "engine/scene/ISceneNodeAnimatorCollisionResponse.h"

namespace tarn {
namespace scene {

class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimatorCollisionResponse
{
public:
    // The world is grabbed; the node and the scene manager are not.
    CSceneNodeAnimatorCollisionResponse(ISceneManager* manager, ITriangleSelector* world, ISceneNode* node,
                                        const core::vector3df& ellipsoidRadius,
                                        const core::vector3df& gravityPerSecond,
                                        const core::vector3df& ellipsoidTranslation, f32 slidingSpeed);
    ~CSceneNodeAnimatorCollisionResponse() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override { return ESNAT_COLLISION_RESPONSE; }

    bool isFalling() const override { return Falling; }
    void setEllipsoidRadius(const core::vector3df& radius) override { Radius = radius; }
    core::vector3df getEllipsoidRadius() const override { return Radius; }
    void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
    core::vector3df getGravity() const override { return Gravity; }
    void jump(f32 jumpSpeed) override;
    void setEllipsoidTranslation(const core::vector3df& translation) override { Translation = translation; }
    core::vector3df getEllipsoidTranslation() const override { return Translation; }
    void setWorld(ITriangleSelector* newWorld) override;
    ITriangleSelector* getWorld() const override { return World; }

private:
    // Starts following node from its current place.
    void setNode(ISceneNode* node);
    // Moves a camera's target by the correction the collision made.
    void carryCameraTarget(const core::vector3df& requestedMove);

    core::vector3df Radius;
    core::vector3df Gravity;
    core::vector3df Translation;
    core::vector3df FallingVelocity;
    core::vector3df LastPosition;
    core::triangle3df RefTriangle;
    ITriangleSelector* World;
    ISceneNode* Object;
    ISceneManager* SceneManager;
    u32 LastTime;
    f32 SlidingSpeed;
    bool Falling;
    bool IsCamera;
    bool AnimateCameraTarget;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H
