// A camera: looks from its absolute position at a target, keeps its view frustum and sets
// the driver's view and projection while it is the active camera.
#ifndef TARN_SCENE_I_CAMERA_SCENE_NODE_H
#define TARN_SCENE_I_CAMERA_SCENE_NODE_H

#include "engine/core/IEventReceiver.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/SViewFrustum.h"

namespace tarn {
namespace scene {

class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
    ICameraSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                     const core::vector3df& position = core::vector3df(0, 0, 0),
                     const core::vector3df& rotation = core::vector3df(0, 0, 0),
                     const core::vector3df& scale = core::vector3df(1, 1, 1),
                     ISceneChangeListener* listener = nullptr)
        : ISceneNode(parent, manager, id, position, rotation, scale, listener), IsOrthogonal(false)
    {
    }

    // Nothing else is recomputed.
    virtual void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) = 0;
    virtual const core::matrix4& getProjectionMatrix() const = 0;
    virtual const core::matrix4& getViewMatrix() const = 0;
    virtual void setTarget(const core::vector3df& pos, ISceneChangeListener* listener = nullptr) = 0;
    virtual const core::vector3df& getTarget() const = 0;
    virtual void setUpVector(const core::vector3df& pos) = 0;
    virtual const core::vector3df& getUpVector() const = 0;
    virtual f32 getNearValue() const = 0;
    virtual f32 getFarValue() const = 0;
    virtual f32 getAspectRatio() const = 0;
    // Vertical, in radians.
    virtual f32 getFOV() const = 0;
    virtual void setNearValue(f32 zn) = 0;
    virtual void setFarValue(f32 zf) = 0;
    virtual void setAspectRatio(f32 aspect) = 0;
    virtual void setFOV(f32 fovy) = 0;
    virtual const SViewFrustum* getViewFrustum() const = 0;
    virtual void setInputReceiverEnabled(bool enabled) = 0;
    virtual bool isInputReceiverEnabled() const = 0;
    virtual bool isOrthogonal() const { return IsOrthogonal; }
    // While bound, setting the rotation turns the target and setting the target turns the
    // rotation.
    virtual void bindTargetAndRotation(bool bound) = 0;
    virtual bool getTargetAndRotationBinding() const = 0;

protected:
    bool IsOrthogonal;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_CAMERA_SCENE_NODE_H
