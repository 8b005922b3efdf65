// What the collision responses share: the world they slide the node's ellipsoid through
// (grabbed), the ellipsoid and the gravity, and the node they follow with where it stood
// at the last frame. How a frame moves the node is the derived class's.
#ifndef TARN_SCENE_C_COLLISION_RESPONSE_BASE_H
#define TARN_SCENE_C_COLLISION_RESPONSE_BASE_H

#include "engine/core/triangle3d.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCollisionResponse.h"

namespace tarn {
namespace scene {

class CCollisionResponseBase : public ISceneNodeAnimatorCollisionResponse
{
public:
    ~CCollisionResponseBase() override;

    bool isFalling() const override { return Falling; }
    void setEllipsoidRadius(const core::vector3df& radius) override { Radius = radius; }
    core::vector3df getEllipsoidRadius() const override { return Radius; }
    void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
    core::vector3df getGravity() const override { return Gravity; }
    void setEllipsoidTranslation(const core::vector3df& translation) override { Translation = translation; }
    core::vector3df getEllipsoidTranslation() const override { return Translation; }
    void setWorld(ITriangleSelector* newWorld) override;
    ITriangleSelector* getWorld() const override { return World; }

protected:
    // The world is grabbed; the scene manager is not. The derived constructor binds the node.
    CCollisionResponseBase(ISceneManager* manager, ITriangleSelector* world, const core::vector3df& radius,
                           const core::vector3df& gravity, const core::vector3df& translation, f32 slidingSpeed);

    // Starts following node (or none) from its current place.
    void setNode(ISceneNode* node);
    // Whether node is a camera, whose target the derived class looks after.
    virtual bool isCameraNode(ISceneNode* node) const = 0;

    core::vector3df Radius;
    core::vector3df Gravity;
    core::vector3df Translation;
    core::vector3df LastPosition;
    core::triangle3df RefTriangle;
    ITriangleSelector* World;
    ISceneNode* Object;
    ISceneManager* SceneManager;
    u32 LastTime;
    f32 SlidingSpeed;
    bool Falling;
    bool IsCamera;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_COLLISION_RESPONSE_BASE_H
