#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CMatrix4.h"
#include "engine/device/ICursorControl.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCollisionResponse.h"
#include "engine/scene/meshes/ISkinnedMesh.h"
#include "player/behaviours/CQueltAnimator3rdPersonCamera.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourAnimations.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/sceneGraphUtilities.h"

namespace tarn {
namespace scene {

namespace {

const f32 DEFAULT_ACCELERATION = 0.1f;
const f32 DEFAULT_DECELERATION = 0.1f;
const f32 SPEED_TIME_TOLERANCE = 1e-6f;

enum E_KEYBOARD_FLAGS
{
    EF_DISABLE_WITHOUT_ACTIVE_CAMERA = 1,
    EF_USE_ACCELERATION = 2
};

// Attribute names of the animations, by E_ANIMATION_KIND.
const char* const KEYBOARD_ANIMATION_ATTRIBUTES[] = {"StandAnimation", "WalkAnimation", "JumpAnimation", "RunAnimation"};
// The order in which the attributes list them.
const s32 ATTRIBUTE_ORDER[] = {CQueltAnimatorKeyboardControlled::EAK_STAND, CQueltAnimatorKeyboardControlled::EAK_WALK,
                               CQueltAnimatorKeyboardControlled::EAK_RUN, CQueltAnimatorKeyboardControlled::EAK_JUMP};

// How well an animation name fits each role, by E_ANIMATION_KIND.
const SAnimationNameRule KEYBOARD_STAND_NAMES[] = {{"stand", true, 100}, {"stand", false, 10}};
const SAnimationNameRule KEYBOARD_WALK_NAMES[] = {{"walk", true, 100}, {"walk", false, 10}, {"run", false, 5}};
const SAnimationNameRule JUMP_NAMES[] = {{"attack_walk", true, 100}};
const SAnimationNameRule RUN_NAMES[] = {{"run", true, 100}, {"run", false, 10}, {"walk", false, 5}};
struct SNameRules
{
    const SAnimationNameRule* rules;
    u32 count;
};
const SNameRules NAME_GUESSES[] = {{KEYBOARD_STAND_NAMES, 2}, {KEYBOARD_WALK_NAMES, 3}, {JUMP_NAMES, 1}, {RUN_NAMES, 3}};

ISceneNodeAnimatorCollisionResponse* collisionOf(ISceneNode* node)
{
    return dynamic_cast<ISceneNodeAnimatorCollisionResponse*>(node->getAnimatorOfType(EBT_COLLISION_RESPONSE));
}

} // namespace

CQueltAnimatorKeyboardControlled::CQueltAnimatorKeyboardControlled(ISceneManager* sceneManager,
                                                                   gui::ICursorControl* cursorControl,
                                                                   f32 rotateSpeed, f32 moveSpeed, f32 jumpSpeed,
                                                                   const SKeyMap* keyMapArray, u32 keyMapSize)
    : CursorControl(cursorControl), DisableWithoutActiveCamera(false), UseAcceleration(false), MoveSpeed(moveSpeed),
      RunSpeed(2.f * moveSpeed), RotateSpeed(rotateSpeed), JumpSpeed(jumpSpeed),
      AccelerationSpeed(DEFAULT_ACCELERATION), DecelerationSpeed(DEFAULT_DECELERATION),
      KeyMap(keyMapArray, keyMapSize), SceneManager(sceneManager), LastAnimationTime(0), FirstUpdate(true),
      ShiftDown(false), Registered(false), AnimationSet(false), AnimatedNode(nullptr), CurrentSpeed(0.f),
      LastForward(false)
{
    if (CursorControl)
        CursorControl->grab();
}

CQueltAnimatorKeyboardControlled::~CQueltAnimatorKeyboardControlled()
{
    if (CursorControl)
        CursorControl->drop();
}

s32 CQueltAnimatorKeyboardControlled::getType() const
{
    return EBT_KEYBOARD_CONTROLLED;
}

void CQueltAnimatorKeyboardControlled::setAcceleration(bool use, f32 acceleration, f32 deceleration)
{
    UseAcceleration = use;
    AccelerationSpeed = acceleration;
    DecelerationSpeed = deceleration;
}

bool CQueltAnimatorKeyboardControlled::OnEvent(const SEvent& event)
{
    if (event.EventType == EVENT_KEY_INPUT) {
        ShiftDown = event.KeyInput.Shift;
        KeyMap.onKeyEvent(event.KeyInput);
    }
    return false;
}

void CQueltAnimatorKeyboardControlled::playAnimation(ISceneNode* node, s32 kind, bool reverse) const
{
    ISkinnedMesh* mesh = skinnedMeshOf(node);
    if (!mesh)
        return;
    IAnimatedMeshSceneNode* animated = dynamic_cast<IAnimatedMeshSceneNode*>(node);
    const ISkinnedMesh::SNamedAnimationRange* range = mesh->findNamedAnimation(Animations[kind].c_str(), true);
    if (!range) {
        animated->setFrameLoop(0, 0);
        animated->setLoopMode(false);
        return;
    }
    const f32 speed = reverse ? -range->FramesPerSecond : range->FramesPerSecond;
    const s32 begin = core::truncateToS32(range->Begin);
    const s32 end = core::truncateToS32(range->End);
    if (animated->getStartFrame() == begin && animated->getEndFrame() == end
        && std::fabs(animated->getAnimationSpeed() - speed) <= SPEED_TIME_TOLERANCE)
        return;
    animated->setFrameLoop(begin, end);
    if (speed != 0.f)
        animated->setAnimationSpeed(speed);
    animated->setLoopMode(kind != EAK_JUMP);
}

void CQueltAnimatorKeyboardControlled::guessAnimationNames(ISceneNode* node)
{
    ISkinnedMesh* mesh = skinnedMeshOf(node);
    for (s32 kind = 0; kind < EAK_COUNT; ++kind)
        if (Animations[kind].size() == 0)
            Animations[kind] = guessAnimationName(mesh, NAME_GUESSES[kind].rules, NAME_GUESSES[kind].count);
}

// Also for the node met before while its registration waits for room.
void CQueltAnimatorKeyboardControlled::meetNode(ISceneNode* node)
{
    if (!isShownInEditor(SceneManager))
        updateEventRegistration(SceneManager, this, node != nullptr, Registered);
    else if (node != AnimatedNode)
        guessAnimationNames(node);
}

bool CQueltAnimatorKeyboardControlled::mayMove(ISceneNode* node) const
{
    if (!DisableWithoutActiveCamera || !SceneManager)
        return true;
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!camera)
        return true;
    const CQueltAnimator3rdPersonCamera* follower =
        dynamic_cast<CQueltAnimator3rdPersonCamera*>(camera->getAnimatorOfType(EBT_THIRD_PERSON_CAMERA));
    return follower && follower->getFollowedNode() == node;
}

f32 CQueltAnimatorKeyboardControlled::stepLength(f32 frameMs)
{
    const f32 speed = ShiftDown ? RunSpeed : MoveSpeed;
    if (!UseAcceleration || frameMs == 0.f)
        return speed * frameMs;
    const bool forward = KeyMap.isHeld(ECKA_MOVE_FORWARD);
    const bool backward = KeyMap.isHeld(ECKA_MOVE_BACKWARD);
    if (forward || backward) {
        // Turning round starts from rest, or keeps the momentum without deceleration.
        if (LastForward != forward)
            CurrentSpeed = DecelerationSpeed != 0.f ? 0.f : -CurrentSpeed;
        LastForward = !backward;
        CurrentSpeed = std::min(speed, CurrentSpeed + speed * AccelerationSpeed * frameMs / 1000.f);
        return frameMs * CurrentSpeed;
    }
    if (DecelerationSpeed == 0.f) {
        CurrentSpeed = 0.f;
        return speed * frameMs;
    }
    CurrentSpeed = std::max(0.f, CurrentSpeed - speed * DecelerationSpeed * frameMs / 1000.f);
    return frameMs * CurrentSpeed;
}

void CQueltAnimatorKeyboardControlled::move(ISceneNode* node, f32 frameMs)
{
    core::vector3df rotation = node->getRotation();
    const f32 turn = RotateSpeed * frameMs * 0.001f;
    if (KeyMap.isHeld(ECKA_STRAFE_LEFT))
        rotation.Y -= turn;
    if (KeyMap.isHeld(ECKA_STRAFE_RIGHT))
        rotation.Y += turn;
    node->setRotation(rotation);

    core::matrix4 facing;
    facing.setEulerRotationDegrees(rotation);
    core::matrix4 looking;
    looking.setEulerRotationDegrees(AdditionalRotationForLooking);
    core::vector3df direction(0.f, 0.f, 1.f);
    (facing * looking).rotateVector(direction);
    direction.normalize() *= stepLength(frameMs);

    const bool forward = KeyMap.isHeld(ECKA_MOVE_FORWARD);
    const bool backward = KeyMap.isHeld(ECKA_MOVE_BACKWARD);
    if (!forward && !backward && !(UseAcceleration && CurrentSpeed != 0.f))
        return;
    const bool reverse = backward || (!forward && !LastForward);
    node->setPosition(node->getPosition() + (reverse ? -direction : direction));
}

void CQueltAnimatorKeyboardControlled::animate(ISceneNode* node)
{
    const bool backward = KeyMap.isHeld(ECKA_MOVE_BACKWARD);
    if (KeyMap.isHeld(ECKA_MOVE_FORWARD) || backward) {
        playAnimation(node, ShiftDown ? EAK_RUN : EAK_WALK, backward);
        AnimationSet = true;
    } else if (AnimationSet) {
        // A fall keeps the walk going until the node lands.
        ISceneNodeAnimatorCollisionResponse* collision = collisionOf(node);
        if (!collision || !collision->isFalling())
            playAnimation(node, EAK_STAND);
        AnimationSet = false;
    }
    if (KeyMap.isHeld(ECKA_JUMP_UP)) {
        ISceneNodeAnimatorCollisionResponse* collision = collisionOf(node);
        if (collision && !collision->isFalling()) {
            collision->jump(JumpSpeed);
            playAnimation(node, EAK_JUMP);
        }
    }
}

void CQueltAnimatorKeyboardControlled::animateNode(ISceneNode* node, u32 timeMs)
{
    if ((node != AnimatedNode || !Registered) && SceneManager)
        meetNode(node);
    AnimatedNode = node;
    if (FirstUpdate) {
        LastAnimationTime = timeMs;
        FirstUpdate = false;
    }
    if (!node || isShownInEditor(SceneManager) || !mayMove(node))
        return;
    const f32 frameMs = static_cast<f32>(timeMs - LastAnimationTime);
    LastAnimationTime = timeMs;
    move(node, frameMs);
    animate(node);
}

ISceneNodeAnimator* CQueltAnimatorKeyboardControlled::createClone(ISceneNode* /*node*/, ISceneManager* newManager)
{
    CQueltAnimatorKeyboardControlled* clone =
        new CQueltAnimatorKeyboardControlled(newManager, CursorControl, RotateSpeed, MoveSpeed, JumpSpeed);
    return finishClone(clone, [&] {
        clone->KeyMap.copyBindings(KeyMap);
        clone->RunSpeed = RunSpeed;
        for (s32 kind = 0; kind < EAK_COUNT; ++kind)
            clone->Animations[kind] = Animations[kind];
        clone->AdditionalRotationForLooking = AdditionalRotationForLooking;
        clone->DisableWithoutActiveCamera = DisableWithoutActiveCamera;
        clone->setAcceleration(UseAcceleration, AccelerationSpeed, DecelerationSpeed);
    });
}

void CQueltAnimatorKeyboardControlled::serializeAttributes(io::IAttributes* out,
                                                           io::SAttributeExchangeOptions* /*options*/) const
{
    out->addFloat("MoveSpeed", MoveSpeed);
    out->addFloat("RotateSpeed", RotateSpeed);
    out->addFloat("JumpSpeed", JumpSpeed);
    out->addFloat("RunSpeed", RunSpeed);

    // The choices are the named animations of the authored mesh last animated, then "All" and "None".
    core::array<const c8*> literals;
    ISceneNode* node = AnimatedNode;
    const bool inScene = hasTypeCode(node, ESNT_AUTHORED_ANIMATED_MESH) && isSceneNodeInTree(SceneManager, node, nullptr);
    addAnimationChoices(literals, inScene ? node : nullptr);
    literals.push_back(nullptr);
    for (s32 kind : ATTRIBUTE_ORDER)
        out->addEnum(KEYBOARD_ANIMATION_ATTRIBUTES[kind], Animations[kind].c_str(), literals.const_pointer());

    out->addVector3d("AdditionalRotationForLooking", AdditionalRotationForLooking);
    out->addBool("DisableWithoutActiveCamera", DisableWithoutActiveCamera);
    out->addBool("UseAcceleration", UseAcceleration);
    if (UseAcceleration) {
        out->addFloat("AccelerationSpeed", AccelerationSpeed);
        out->addFloat("DecelerationSpeed", DecelerationSpeed);
    }
}

namespace {

void readFractionIfPresent(io::IAttributes* in, const char* name, f32& value)
{
    if (in->existsAttribute(name))
        value = core::clamp(in->getAttributeAsFloat(name), 0.f, 1.f);
}

} // namespace

void CQueltAnimatorKeyboardControlled::deserializeAttributes(io::IAttributes* in,
                                                             io::SAttributeExchangeOptions* /*options*/)
{
    MoveSpeed = in->getAttributeAsFloat("MoveSpeed");
    RotateSpeed = in->getAttributeAsFloat("RotateSpeed");
    JumpSpeed = in->getAttributeAsFloat("JumpSpeed");
    RunSpeed = in->getAttributeAsFloat("RunSpeed");
    for (s32 kind : ATTRIBUTE_ORDER)
        Animations[kind] = in->getAttributeAsString(KEYBOARD_ANIMATION_ATTRIBUTES[kind]);
    AdditionalRotationForLooking = in->getAttributeAsVector3d("AdditionalRotationForLooking");
    DisableWithoutActiveCamera = in->getAttributeAsBool("DisableWithoutActiveCamera");
    UseAcceleration = in->getAttributeAsBool("UseAcceleration");
    if (UseAcceleration) {
        readFractionIfPresent(in, "AccelerationSpeed", AccelerationSpeed);
        readFractionIfPresent(in, "DecelerationSpeed", DecelerationSpeed);
    }
}

void CQueltAnimatorKeyboardControlled::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    writer->writeF32(RunSpeed);
    writer->writeF32(MoveSpeed);
    writer->writeF32(RotateSpeed);
    writer->writeF32(JumpSpeed);
    writer->writeVector3df(AdditionalRotationForLooking);
    for (s32 kind = 0; kind < EAK_COUNT; ++kind)
        writer->writeStringc(Animations[kind]);
    s32 flags = 0;
    if (DisableWithoutActiveCamera)
        flags |= EF_DISABLE_WITHOUT_ACTIVE_CAMERA;
    if (UseAcceleration)
        flags |= EF_USE_ACCELERATION;
    writer->writeS32(flags);
    if (UseAcceleration) {
        writer->writeF32(AccelerationSpeed);
        writer->writeF32(DecelerationSpeed);
    }
}

void CQueltAnimatorKeyboardControlled::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    RunSpeed = reader->readF32();
    MoveSpeed = reader->readF32();
    RotateSpeed = reader->readF32();
    JumpSpeed = reader->readF32();
    reader->readVector3df(AdditionalRotationForLooking);
    for (s32 kind = 0; kind < EAK_COUNT; ++kind)
        reader->readString(Animations[kind]);
    const s32 flags = reader->readS32();
    DisableWithoutActiveCamera = (flags & EF_DISABLE_WITHOUT_ACTIVE_CAMERA) != 0;
    UseAcceleration = (flags & EF_USE_ACCELERATION) != 0;
    if (UseAcceleration) {
        AccelerationSpeed = reader->readF32();
        DecelerationSpeed = reader->readF32();
    }
}

} // namespace scene
} // namespace tarn
