// An animator that keeps its node out of the world geometry: it slides an ellipsoid around
// the node through the world's triangles, applies gravity and can make the node jump.
#ifndef TARN_SCENE_I_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H
#define TARN_SCENE_I_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H

#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

class ITriangleSelector;

class ISceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
public:
    virtual bool isFalling() const = 0;
    virtual void setEllipsoidRadius(const core::vector3df& radius) = 0;
    virtual core::vector3df getEllipsoidRadius() const = 0;
    // Units per second.
    virtual void setGravity(const core::vector3df& gravity) = 0;
    virtual core::vector3df getGravity() const = 0;
    // Pushes the node against the gravity with the given speed.
    virtual void jump(f32 jumpSpeed) = 0;
    // Offset from the ellipsoid centre to the node position.
    virtual void setEllipsoidTranslation(const core::vector3df& translation) = 0;
    virtual core::vector3df getEllipsoidTranslation() const = 0;
    // Grabs the new world; the node stops falling.
    virtual void setWorld(ITriangleSelector* newWorld) = 0;
    virtual ITriangleSelector* getWorld() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H
