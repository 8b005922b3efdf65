#include "engine/scene/nodes/CSceneNodeAnimatorCameraFPS.h"

#include "engine/device/ICursorControl.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/firstPersonSteps.h"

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
    if (keyMapArray && keyMapSize > 0)
        setKeyMap(keyMapArray, keyMapSize);
    else
        setKeyMap(DefaultKeyMap, ECKA_COUNT);
    // Held once nothing may fail: the destructor does not run after a failed allocation.
    if (CursorControl)
        CursorControl->grab();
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
        turnFirstPersonByCursor(CursorControl, CenterCursor, CursorPos, rot, RotateSpeed, MaxVerticalAngle);

    const core::vector3df target =
        moveFirstPerson(pos, rot, camera->getUpVector(), CursorKeys, timeDiff, MoveSpeed, NoVerticalMovement);
    if (CursorKeys[ECKA_JUMP_UP])
        jumpCollisionResponses(camera, ESNAT_COLLISION_RESPONSE, JumpSpeed);

    camera->setPosition(pos);
    camera->setTarget(target + pos);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    CSceneNodeAnimatorCameraFPS* copy =
        new CSceneNodeAnimatorCameraFPS(CursorControl, RotateSpeed, MoveSpeed, JumpSpeed, nullptr, 0, NoVerticalMovement);
    return finishClone(copy, [&] {
        copy->setKeyMap(KeyMap.const_pointer(), KeyMap.size());
    });
}

} // namespace scene
} // namespace tarn
