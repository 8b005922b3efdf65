#include "engine/scene/CSceneNodeAnimatorCameraFPS.h"

#include "engine/core/CMatrix4.h"
#include "engine/device/ICursorControl.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNodeAnimatorCollisionResponse.h"

namespace tarn {
namespace scene {

namespace {

const SKeyMap DefaultKeyMap[] = {
    {ECKA_MOVE_FORWARD, KEY_UP},      {ECKA_MOVE_BACKWARD, KEY_DOWN},        {ECKA_STRAFE_LEFT, KEY_LEFT},
    {ECKA_STRAFE_RIGHT, KEY_RIGHT},   {ECKA_JUMP_UP, KEY_KEY_A + ('J' - 'A')},
};

const core::position2d<f32> WindowCentre(0.5f, 0.5f);

} // namespace

CSceneNodeAnimatorCameraFPS::CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                         f32 moveSpeed, f32 jumpSpeed, const SKeyMap* keyMapArray,
                                                         u32 keyMapSize, bool noVerticalMovement)
    : CursorControl(cursorControl), MaxVerticalAngle(88.0f), MoveSpeed(moveSpeed), RotateSpeed(rotateSpeed),
      JumpSpeed(jumpSpeed), LastAnimationTime(0), CenterCursor(0, 0), CursorPos(0, 0), CursorKeys{},
      FirstUpdate(true), NoVerticalMovement(noVerticalMovement)
{
    if (CursorControl)
        CursorControl->grab();
    if (keyMapArray && keyMapSize > 0)
        setKeyMap(keyMapArray, keyMapSize);
    else
        setKeyMap(DefaultKeyMap, ECKA_COUNT);
}

CSceneNodeAnimatorCameraFPS::~CSceneNodeAnimatorCameraFPS()
{
    if (CursorControl)
        CursorControl->drop();
}

void CSceneNodeAnimatorCameraFPS::setKeyMap(const SKeyMap* map, u32 count)
{
    KeyMap.clear();
    for (u32 i = 0; map && i < count; ++i) {
        if (map[i].Action >= 0 && map[i].Action < ECKA_COUNT)
            KeyMap.push_back(map[i]);
    }
}

bool CSceneNodeAnimatorCameraFPS::OnEvent(const SEvent& event)
{
    if (event.EventType == EVENT_KEY_INPUT) {
        for (u32 i = 0; i < KeyMap.size(); ++i) {
            if (KeyMap[i].KeyCode == event.KeyInput.Key) {
                CursorKeys[KeyMap[i].Action] = event.KeyInput.PressedDown;
                return true;
            }
        }
        return false;
    }
    if (event.EventType == EVENT_MOUSE_INPUT && event.MouseInput.Event == MOUSE_MOVED) {
        if (CursorControl)
            CursorPos = CursorControl->getRelativePosition();
        return true;
    }
    return false;
}

void CSceneNodeAnimatorCameraFPS::startFirstFrame(ICameraSceneNode* camera, u32 timeMs)
{
    camera->updateAbsolutePosition();
    if (CursorControl) {
        CursorControl->setRelativePosition(WindowCentre.X, WindowCentre.Y);
        CenterCursor = CursorControl->getRelativePosition();
        CursorPos = CenterCursor;
    }
    LastAnimationTime = timeMs;
    FirstUpdate = false;
}

void CSceneNodeAnimatorCameraFPS::limitPitch(core::vector3df& rot) const
{
    // Looking down is stored as angles just below 360.
    if (rot.X > MaxVerticalAngle * 2 && rot.X < 360.0f - MaxVerticalAngle)
        rot.X = 360.0f - MaxVerticalAngle;
    else if (rot.X > MaxVerticalAngle && rot.X < 360.0f - MaxVerticalAngle)
        rot.X = MaxVerticalAngle;
}

void CSceneNodeAnimatorCameraFPS::turnByCursor(core::vector3df& rot)
{
    CursorPos = CursorControl->getRelativePosition();
    if (CursorPos.X == CenterCursor.X && CursorPos.Y == CenterCursor.Y)
        return;

    rot.Y -= (0.5f - CursorPos.X) * RotateSpeed;
    rot.X -= (0.5f - CursorPos.Y) * RotateSpeed;
    limitPitch(rot);

    CursorControl->setRelativePosition(WindowCentre.X, WindowCentre.Y);
    CenterCursor = CursorControl->getRelativePosition();
    CursorPos = CenterCursor;
}

void CSceneNodeAnimatorCameraFPS::jumpCollisionResponses(ICameraSceneNode* camera) const
{
    for (ISceneNodeAnimator* animator : camera->getAnimators()) {
        if (animator->getType() != ESNAT_COLLISION_RESPONSE)
            continue;
        ISceneNodeAnimatorCollisionResponse* response = dynamic_cast<ISceneNodeAnimatorCollisionResponse*>(animator);
        if (response && !response->isFalling())
            response->jump(JumpSpeed);
    }
}

void CSceneNodeAnimatorCameraFPS::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || node->getType() != ESNT_CAMERA)
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

    if (FirstUpdate)
        startFirstFrame(camera, timeMs);
    const f32 timeDiff = static_cast<f32>(timeMs - LastAnimationTime);
    LastAnimationTime = timeMs;

    core::vector3df pos = camera->getPosition();
    core::vector3df rot = (camera->getTarget() - camera->getAbsolutePosition()).getRotationTowards();
    if (CursorControl)
        turnByCursor(rot);

    // The target lies max(1, |pos|) ahead, as far as the camera is from the origin.
    const f32 distance = pos.getLength();
    core::vector3df target(0, 0, distance > 1.0f ? distance : 1.0f);
    core::vector3df moveDirection = target;

    core::matrix4 turn;
    turn.setEulerRotationDegrees(core::vector3df(rot.X, rot.Y, 0));
    turn.rotateVector(target);

    if (NoVerticalMovement) {
        core::matrix4 yaw;
        yaw.setEulerRotationDegrees(core::vector3df(0, rot.Y, 0));
        yaw.rotateVector(moveDirection);
    } else {
        moveDirection = target;
    }
    moveDirection.normalize();

    if (CursorKeys[ECKA_MOVE_FORWARD])
        pos += moveDirection * timeDiff * MoveSpeed;
    if (CursorKeys[ECKA_MOVE_BACKWARD])
        pos -= moveDirection * timeDiff * MoveSpeed;

    core::vector3df strafe = target.crossProduct(camera->getUpVector());
    if (NoVerticalMovement)
        strafe.Y = 0.0f;
    strafe.normalize();
    if (CursorKeys[ECKA_STRAFE_LEFT])
        pos += strafe * timeDiff * MoveSpeed;
    if (CursorKeys[ECKA_STRAFE_RIGHT])
        pos -= strafe * timeDiff * MoveSpeed;

    if (CursorKeys[ECKA_JUMP_UP])
        jumpCollisionResponses(camera);

    camera->setPosition(pos);
    camera->setTarget(target + pos);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    CSceneNodeAnimatorCameraFPS* copy =
        new CSceneNodeAnimatorCameraFPS(CursorControl, RotateSpeed, MoveSpeed, JumpSpeed, nullptr, 0, NoVerticalMovement);
    copy->setKeyMap(KeyMap.const_pointer(), KeyMap.size());
    return copy;
}

} // namespace scene
} // namespace tarn
