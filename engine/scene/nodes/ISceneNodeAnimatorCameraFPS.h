// Turns a camera into a first-person camera: keys move it along its view and sideways, the
// mouse turns it, and a jump key makes a collision-response animator on the camera jump.
#ifndef TARN_SCENE_I_SCENE_NODE_ANIMATOR_CAMERA_FPS_H
#define TARN_SCENE_I_SCENE_NODE_ANIMATOR_CAMERA_FPS_H

#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

enum E_CAMERA_KEY_ACTION
{
    ECKA_MOVE_FORWARD = 0,
    ECKA_MOVE_BACKWARD,
    ECKA_STRAFE_LEFT,
    ECKA_STRAFE_RIGHT,
    ECKA_JUMP_UP,
    ECKA_COUNT
};

// One key binding: an E_CAMERA_KEY_ACTION and the virtual key code that triggers it.
struct SKeyMap
{
    s32 Action;
    s32 KeyCode;
};

class ISceneNodeAnimatorCameraFPS : public ISceneNodeAnimator
{
public:
    // Units per millisecond.
    virtual f32 getMoveSpeed() const = 0;
    virtual void setMoveSpeed(f32 moveSpeed) = 0;
    // Degrees per full-window cursor travel.
    virtual f32 getRotateSpeed() const = 0;
    virtual void setRotateSpeed(f32 rotateSpeed) = 0;
    // Replaces the bindings with those of the count entries whose action is known.
    virtual void setKeyMap(const SKeyMap* map, u32 count) = 0;
    // Without vertical movement, moving and strafing stay in the horizontal plane.
    virtual void setVerticalMovement(bool allow) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_NODE_ANIMATOR_CAMERA_FPS_H
