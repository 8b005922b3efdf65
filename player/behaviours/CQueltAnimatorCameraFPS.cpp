#include "player/behaviours/CQueltAnimatorCameraFPS.h"

#include "engine/device/ICursorControl.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/firstPersonSteps.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"

namespace tarn {
namespace scene {

namespace {

const f32 DEFAULT_MAX_VERTICAL_ANGLE = 88.f;
const s32 FLAG_LOOK_ONLY_WHEN_MOUSE_DOWN = 1;

} // namespace

CQueltAnimatorCameraFPS::CQueltAnimatorCameraFPS(ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                                                 f32 rotateSpeed, f32 moveSpeed, f32 jumpSpeed,
                                                 const SKeyMap* keyMapArray, u32 keyMapSize, bool noVerticalMovement)
    : CursorControl(cursorControl), MaxVerticalAngle(DEFAULT_MAX_VERTICAL_ANGLE), MoveSpeed(moveSpeed),
      RotateSpeed(rotateSpeed), JumpSpeed(jumpSpeed), LastAnimationTime(0), KeyMap(keyMapArray, keyMapSize),
      FirstUpdate(true), NoVerticalMovement(noVerticalMovement), SceneManager(sceneManager)
{
    if (CursorControl)
        CursorControl->grab();
}

CQueltAnimatorCameraFPS::~CQueltAnimatorCameraFPS()
{
    if (CursorControl)
        CursorControl->drop();
}

s32 CQueltAnimatorCameraFPS::getType() const
{
    return EBT_CAMERA_FPS;
}

bool CQueltAnimatorCameraFPS::OnEvent(const SEvent& event)
{
    if (event.EventType == EVENT_KEY_INPUT) {
        KeyMap.onKeyEvent(event.KeyInput);
        return false;
    }
    if (event.EventType == EVENT_MOUSE_INPUT)
        return Mouse.onMouseEvent(event.MouseInput, CursorControl);
    return false;
}

bool CQueltAnimatorCameraFPS::steers(ISceneNode* node) const
{
    if (!SceneManager)
        return true;
    return SceneManager->getActiveCamera() == node && !isShownInEditor(SceneManager);
}

void CQueltAnimatorCameraFPS::startFirstFrame(ICameraSceneNode* camera, u32 timeMs)
{
    camera->updateAbsolutePosition();
    if (CursorControl && !Mouse.LookOnlyWhenMouseDown)
        Mouse.centre(CursorControl);
    LastAnimationTime = timeMs;
    FirstUpdate = false;
}

// Without the button rule the cursor's offset from the centre turns the camera; with it, the
// drag does, without a pitch limit.
void CQueltAnimatorCameraFPS::turn(core::vector3df& rot)
{
    const core::position2d<f32> drag = Mouse.takeDrag(CursorControl);
    if (!Mouse.LookOnlyWhenMouseDown) {
        turnFirstPersonByCursor(CursorControl, Mouse.CenterCursor, Mouse.CursorPos, rot, RotateSpeed,
                                MaxVerticalAngle);
        return;
    }
    rot.Y -= drag.X * RotateSpeed;
    rot.X -= drag.Y * RotateSpeed;
}

void CQueltAnimatorCameraFPS::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!hasTypeCode(node, ESNT_AUTHORED_CAMERA) || !steers(node))
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

    if (FirstUpdate)
        startFirstFrame(camera, timeMs);
    const f32 timeDiff = static_cast<f32>(timeMs - LastAnimationTime);
    LastAnimationTime = timeMs;

    core::vector3df pos = camera->getPosition();
    core::vector3df rot = (camera->getTarget() - camera->getAbsolutePosition()).getRotationTowards();
    if (CursorControl)
        turn(rot);

    const core::vector3df target = moveFirstPerson(pos, rot, camera->getUpVector(), KeyMap.heldKeys(), timeDiff,
                                                   MoveSpeed, NoVerticalMovement);
    if (KeyMap.isHeld(ECKA_JUMP_UP))
        jumpCollisionResponses(camera, EBT_COLLISION_RESPONSE, JumpSpeed);

    camera->setPosition(pos);
    camera->setTarget(target + pos);
}

ISceneNodeAnimator* CQueltAnimatorCameraFPS::createClone(ISceneNode* /*node*/, ISceneManager* newManager)
{
    CQueltAnimatorCameraFPS* clone = new CQueltAnimatorCameraFPS(newManager, CursorControl, RotateSpeed, MoveSpeed,
                                                                 JumpSpeed, nullptr, 0, NoVerticalMovement);
    return finishClone(clone, [&] {
        clone->KeyMap.copyBindings(KeyMap);
        clone->MaxVerticalAngle = MaxVerticalAngle;
        clone->Mouse.LookOnlyWhenMouseDown = Mouse.LookOnlyWhenMouseDown;
    });
}

void CQueltAnimatorCameraFPS::serializeAttributes(io::IAttributes* out,
                                                  io::SAttributeExchangeOptions* /*options*/) const
{
    out->addFloat("MoveSpeed", MoveSpeed);
    out->addFloat("RotateSpeed", RotateSpeed);
    out->addFloat("JumpSpeed", JumpSpeed);
    out->addFloat("MaxVerticalAngle", MaxVerticalAngle);
    out->addBool("CanFly", !NoVerticalMovement);
    out->addBool("LookOnlyWhenMouseDown", Mouse.LookOnlyWhenMouseDown);
}

void CQueltAnimatorCameraFPS::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    MoveSpeed = in->getAttributeAsFloat("MoveSpeed");
    RotateSpeed = in->getAttributeAsFloat("RotateSpeed");
    JumpSpeed = in->getAttributeAsFloat("JumpSpeed");
    MaxVerticalAngle = in->getAttributeAsFloat("MaxVerticalAngle");
    NoVerticalMovement = !in->getAttributeAsBool("CanFly");
    Mouse.LookOnlyWhenMouseDown = in->getAttributeAsBool("LookOnlyWhenMouseDown");
}

void CQueltAnimatorCameraFPS::serialize(CQueltSerializer* writer)
{
    writer->writeF32(MaxVerticalAngle);
    writer->writeF32(MoveSpeed);
    writer->writeF32(RotateSpeed);
    writer->writeF32(JumpSpeed);
    writer->writeBool(NoVerticalMovement);
    writer->writeS32(Mouse.LookOnlyWhenMouseDown ? FLAG_LOOK_ONLY_WHEN_MOUSE_DOWN : 0);
}

void CQueltAnimatorCameraFPS::deserialize(CQueltDeserializer* reader)
{
    MaxVerticalAngle = reader->readF32();
    MoveSpeed = reader->readF32();
    RotateSpeed = reader->readF32();
    JumpSpeed = reader->readF32();
    NoVerticalMovement = reader->readBool();
    Mouse.LookOnlyWhenMouseDown = (reader->readS32() & FLAG_LOOK_ONLY_WHEN_MOUSE_DOWN) != 0;
}

} // namespace scene
} // namespace tarn
