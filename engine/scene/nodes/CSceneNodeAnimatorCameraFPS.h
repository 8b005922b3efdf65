// The engine's first-person camera animator. It animates engine cameras only and receives
// events through its camera. Without a cursor control there is no mouse turning; keys still
// work. Allocation-free per frame.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_CAMERA_FPS_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_CAMERA_FPS_H

#include "engine/core/position2d.h"
#include "engine/core/tarnArray.h"
#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCameraFPS.h"

namespace tarn {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

class ICameraSceneNode;

class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimatorCameraFPS
{
public:
    typedef SKeyMap SCamKeyMap;

    // A null key map or a count of 0 takes the arrow keys and J. The cursor control may be
    // null; it is grabbed.
    CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed = 100.0f,
                                f32 moveSpeed = 0.5f, f32 jumpSpeed = 0.0f, const SKeyMap* keyMapArray = nullptr,
                                u32 keyMapSize = 0, bool noVerticalMovement = false);
    ~CSceneNodeAnimatorCameraFPS() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    bool isEventReceiverEnabled() const override { return true; }
    s32 getType() const override { return ESNAT_CAMERA_FPS; }
    bool OnEvent(const SEvent& event) override;

    f32 getMoveSpeed() const override { return MoveSpeed; }
    void setMoveSpeed(f32 moveSpeed) override { MoveSpeed = moveSpeed; }
    f32 getRotateSpeed() const override { return RotateSpeed; }
    void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
    void setKeyMap(const SKeyMap* map, u32 count) override;
    void setVerticalMovement(bool allow) override { NoVerticalMovement = !allow; }

    const core::array<SCamKeyMap>& getKeyMap() const { return KeyMap; }

private:
    void startFirstFrame(ICameraSceneNode* camera, u32 timeMs);

    gui::ICursorControl* CursorControl;
    f32 MaxVerticalAngle;
    f32 MoveSpeed;
    f32 RotateSpeed;
    f32 JumpSpeed;
    u32 LastAnimationTime;
    core::array<SCamKeyMap> KeyMap;
    core::position2d<f32> CenterCursor;
    core::position2d<f32> CursorPos;
    bool CursorKeys[ECKA_COUNT];
    bool FirstUpdate;
    bool NoVerticalMovement;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_CAMERA_FPS_H
