#include "player/behaviours/behaviourFactory.h"

#include "engine/core/tarnTimer.h"
#include "player/behaviours/CQueltAnimator3rdPersonCamera.h"
#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/CQueltAnimatorCameraFPS.h"
#include "player/behaviours/CQueltAnimatorCameraModelViewer.h"
#include "player/behaviours/CQueltAnimatorCollisionResponse.h"
#include "player/behaviours/CQueltAnimatorFlyCircle.h"
#include "player/behaviours/CQueltAnimatorFlyStraight.h"
#include "player/behaviours/CQueltAnimatorFollowPath.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/CQueltAnimatorOnCollide.h"
#include "player/behaviours/CQueltAnimatorOnFirstFrame.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "player/behaviours/CQueltAnimatorOnMouseMove.h"
#include "player/behaviours/CQueltAnimatorRotation.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "player/behaviours/EBehaviorType.h"

#include <cstring>

using namespace tarn;
using namespace tarn::scene;

namespace {

CQueltActionTrigger* createTrigger(s32 type, ISceneManager* sceneManager, gui::ICursorControl* cursorControl)
{
    switch (type) {
    case EBT_ON_CLICK:
        return new CQueltAnimatorOnClick(sceneManager);
    case EBT_ON_PROXIMITY:
        return new CQueltAnimatorOnCollide(sceneManager);
    case EBT_ON_MOUSE_MOVE:
        return new CQueltAnimatorOnMouseMove(sceneManager, cursorControl);
    case EBT_TIMER:
        return new CQueltAnimatorTimer(sceneManager);
    case EBT_ON_KEY_PRESS:
        return new CQueltAnimatorOnKeyPress(sceneManager);
    case EBT_ON_FIRST_FRAME:
        return new CQueltAnimatorOnFirstFrame(sceneManager);
    default:
        return nullptr;
    }
}

const f32 DEFAULT_ROTATE_SPEED = 300.f;
const f32 DEFAULT_MOVE_SPEED = 0.1f;
const f32 DEFAULT_JUMP_SPEED = 4.f;
const f32 DEFAULT_MOUSE_SLIDING_SPEED = 0.0005f;
const f32 DEFAULT_CIRCLE_RADIUS = 10.f;
const f32 DEFAULT_CIRCLE_SPEED = 0.001f;
const u32 DEFAULT_TIME_FOR_WAY = 10000;

// The names of the types 100 to 116, in that order.
const char* const BEHAVIOUR_TYPE_NAMES[] = {
    "rotation", "flyStraight", "flyCircle", "collisionResponse", "cameraFPS", "cameraModelViewer",
    "followPath", "onClick", "onProximity", "animateTextures", "onMouseMove", "timer",
    "onKeyPress", "gameAI", "thirdPersonCamera", "keyboardControlled", "onFirstFrame"};
const s32 BEHAVIOUR_TYPE_COUNT = sizeof(BEHAVIOUR_TYPE_NAMES) / sizeof(BEHAVIOUR_TYPE_NAMES[0]);
static_assert(EBT_ROTATION + BEHAVIOUR_TYPE_COUNT - 1 == EBT_ON_FIRST_FRAME, "a name for every behaviour type");

// The behaviour with its support interface, or null for unknown types.
template <class TBehaviour>
ISceneNodeAnimator* withSupport(TBehaviour* behaviour, IQueltSerializationSupport** outSupport)
{
    if (behaviour && outSupport)
        *outSupport = behaviour;
    return behaviour;
}

ISceneNodeAnimator* createMovement(s32 type, ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                                   IQueltSerializationSupport** outSupport)
{
    switch (type) {
    case EBT_COLLISION_RESPONSE:
        return withSupport(new CQueltAnimatorCollisionResponse(sceneManager, nullptr, nullptr,
                                                               core::vector3df(6.f, 12.f, 6.f),
                                                               core::vector3df(0.f, -1.f, 0.f),
                                                               core::vector3df(0.f, 3.f, 0.f), DEFAULT_MOUSE_SLIDING_SPEED),
                           outSupport);
    case EBT_CAMERA_FPS:
        return withSupport(new CQueltAnimatorCameraFPS(sceneManager, cursorControl, DEFAULT_ROTATE_SPEED,
                                                       DEFAULT_MOVE_SPEED, DEFAULT_JUMP_SPEED),
                           outSupport);
    case EBT_CAMERA_MODEL_VIEWER:
        return withSupport(new CQueltAnimatorCameraModelViewer(sceneManager, cursorControl, DEFAULT_ROTATE_SPEED),
                           outSupport);
    case EBT_THIRD_PERSON_CAMERA:
        return withSupport(new CQueltAnimator3rdPersonCamera(sceneManager, cursorControl), outSupport);
    case EBT_GAME_AI:
        return withSupport(new CQueltAnimatorGameAI(sceneManager), outSupport);
    case EBT_KEYBOARD_CONTROLLED:
        return withSupport(new CQueltAnimatorKeyboardControlled(sceneManager, cursorControl, DEFAULT_ROTATE_SPEED,
                                                                DEFAULT_MOVE_SPEED, DEFAULT_JUMP_SPEED),
                           outSupport);
    default:
        return nullptr;
    }
}

ISceneNodeAnimator* createMotion(s32 type, ISceneManager* sceneManager, IQueltSerializationSupport** outSupport)
{
    switch (type) {
    case EBT_ROTATION:
        return withSupport(new CQueltAnimatorRotation(getVirtualTime(), core::vector3df(0.3f, 0.f, 0.f)), outSupport);
    case EBT_FLY_STRAIGHT:
        return withSupport(new CQueltAnimatorFlyStraight(core::vector3df(0.f, 0.f, 0.f),
                                                         core::vector3df(100.f, 100.f, 100.f), DEFAULT_TIME_FOR_WAY,
                                                         true, getVirtualTime(), false, false, true, nullptr),
                           outSupport);
    case EBT_FLY_CIRCLE:
        return withSupport(new CQueltAnimatorFlyCircle(getVirtualTime(), core::vector3df(0.f, 0.f, 0.f),
                                                       DEFAULT_CIRCLE_RADIUS, DEFAULT_CIRCLE_SPEED,
                                                       core::vector3df(0.f, 1.f, 0.f)),
                           outSupport);
    case EBT_FOLLOW_PATH:
        return withSupport(new CQueltAnimatorFollowPath(sceneManager), outSupport);
    case EBT_ANIMATE_TEXTURES:
        return withSupport(new CQueltAnimatorAnimateTextures(sceneManager), outSupport);
    default:
        return nullptr;
    }
}

} // namespace

ISceneNodeAnimator* createBehaviorAnimator(s32 type, ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                                           IQueltSerializationSupport** outSupport)
{
    if (ISceneNodeAnimator* movement = createMovement(type, sceneManager, cursorControl, outSupport))
        return movement;
    if (ISceneNodeAnimator* motion = createMotion(type, sceneManager, outSupport))
        return motion;
    return withSupport(createTrigger(type, sceneManager, cursorControl), outSupport);
}

ISceneNodeAnimator* createDocumentBehaviour(s32 type, ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                                            IQueltSerializationSupport*& outSupport)
{
    return createBehaviorAnimator(type, sceneManager, cursorControl, &outSupport);
}

const char* getBehaviourTypeName(s32 type)
{
    return type >= EBT_ROTATION && type < EBT_ROTATION + BEHAVIOUR_TYPE_COUNT ? BEHAVIOUR_TYPE_NAMES[type - EBT_ROTATION]
                                                                               : nullptr;
}

s32 findBehaviourType(const char* name)
{
    for (s32 i = 0; name && i < BEHAVIOUR_TYPE_COUNT; ++i)
        if (std::strcmp(BEHAVIOUR_TYPE_NAMES[i], name) == 0)
            return EBT_ROTATION + i;
    return -1;
}
