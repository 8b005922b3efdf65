#include "engine/scene/nodes/firstPersonSteps.h"

#include "engine/core/CMatrix4.h"
#include "engine/device/ICursorControl.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCameraFPS.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCollisionResponse.h"

namespace tarn {
namespace scene {

namespace {

const core::position2d<f32> WindowCentre(0.5f, 0.5f);

} // namespace

void limitFirstPersonPitch(core::vector3df& rot, f32 maxVerticalAngle)
{
    // Looking down is stored as angles just below 360.
    if (rot.X > maxVerticalAngle * 2 && rot.X < 360.0f - maxVerticalAngle)
        rot.X = 360.0f - maxVerticalAngle;
    else if (rot.X > maxVerticalAngle && rot.X < 360.0f - maxVerticalAngle)
        rot.X = maxVerticalAngle;
}

void turnFirstPersonByCursor(gui::ICursorControl* cursor, core::position2d<f32>& centre,
                             core::position2d<f32>& cursorPos, core::vector3df& rot, f32 rotateSpeed,
                             f32 maxVerticalAngle)
{
    cursorPos = cursor->getRelativePosition();
    if (cursorPos.X == centre.X && cursorPos.Y == centre.Y)
        return;

    rot.Y -= (0.5f - cursorPos.X) * rotateSpeed;
    rot.X -= (0.5f - cursorPos.Y) * rotateSpeed;
    limitFirstPersonPitch(rot, maxVerticalAngle);

    cursor->setRelativePosition(WindowCentre.X, WindowCentre.Y);
    centre = cursor->getRelativePosition();
    cursorPos = centre;
}

core::vector3df moveFirstPerson(core::vector3df& pos, const core::vector3df& rot, const core::vector3df& upVector,
                                const bool* keys, f32 timeDiff, f32 moveSpeed, bool noVerticalMovement)
{
    // The target lies max(1, |pos|) ahead, as far as the camera is from the origin.
    const f32 distance = pos.getLength();
    core::vector3df target(0, 0, distance > 1.0f ? distance : 1.0f);
    core::vector3df moveDirection = target;

    core::matrix4 turn;
    turn.setEulerRotationDegrees(core::vector3df(rot.X, rot.Y, 0));
    turn.rotateVector(target);

    if (noVerticalMovement) {
        core::matrix4 yaw;
        yaw.setEulerRotationDegrees(core::vector3df(0, rot.Y, 0));
        yaw.rotateVector(moveDirection);
    } else {
        moveDirection = target;
    }
    moveDirection.normalize();

    if (keys[ECKA_MOVE_FORWARD])
        pos += moveDirection * timeDiff * moveSpeed;
    if (keys[ECKA_MOVE_BACKWARD])
        pos -= moveDirection * timeDiff * moveSpeed;

    core::vector3df strafe = target.crossProduct(upVector);
    if (noVerticalMovement)
        strafe.Y = 0.0f;
    strafe.normalize();
    if (keys[ECKA_STRAFE_LEFT])
        pos += strafe * timeDiff * moveSpeed;
    if (keys[ECKA_STRAFE_RIGHT])
        pos -= strafe * timeDiff * moveSpeed;
    return target;
}

void jumpCollisionResponses(ISceneNode* node, s32 animatorType, f32 jumpSpeed)
{
    for (ISceneNodeAnimator* animator : node->getAnimators()) {
        if (animator->getType() != animatorType)
            continue;
        ISceneNodeAnimatorCollisionResponse* response = dynamic_cast<ISceneNodeAnimatorCollisionResponse*>(animator);
        if (response && !response->isFalling())
            response->jump(jumpSpeed);
    }
}

} // namespace scene
} // namespace tarn
