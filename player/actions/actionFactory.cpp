#include "player/actions/actionFactory.h"

#include "player/actions/CVQActionChangeSceneNodePosition.h"
#include "player/actions/CVQActionChangeSceneNodeRotation.h"
#include "player/actions/CVQActionChangeSceneNodeScale.h"
#include "player/actions/CVQActionChangeSceneNodeTexture.h"
#include "player/actions/CVQActionCloneSceneNode.h"
#include "player/actions/CVQActionDeleteSceneNode.h"
#include "player/actions/CVQActionDoInTheFuture.h"
#include "player/actions/CVQActionExecuteJavaScript.h"
#include "player/actions/CVQActionIf.h"
#include "player/actions/CVQActionMakeSceneNodeInvisible.h"
#include "player/actions/CVQActionOpenWebpage.h"
#include "player/actions/CVQActionPlaySound.h"
#include "player/actions/CVQActionQuitApplication.h"
#include "player/actions/CVQActionReloadScene.h"
#include "player/actions/CVQActionRestartBehaviors.h"
#include "player/actions/CVQActionSetActiveCamera.h"
#include "player/actions/CVQActionSetOrChangeAVariable.h"
#include "player/actions/CVQActionSetCameraTarget.h"
#include "player/actions/CVQActionSetOverlayText.h"
#include "player/actions/CVQActionSetSceneNodeAnimation.h"
#include "player/actions/CVQActionShoot.h"
#include "player/actions/CVQActionStopSound.h"
#include "player/actions/CVQActionStoreLoadVariable.h"
#include "player/actions/CVQActionSwitchToScene.h"

#include <cstring>

using namespace tarn;

namespace {

// The names of the types 0 to 23, in that order.
const char* const ACTION_TYPE_NAMES[] = {
    "makeSceneNodeInvisible", "changeSceneNodePosition", "changeSceneNodeRotation", "changeSceneNodeScale",
    "changeSceneNodeTexture", "playSound", "stopSound", "executeJavaScript", "openWebpage", "setSceneNodeAnimation",
    "switchToScene", "setActiveCamera", "setCameraTarget", "shoot", "quitApplication", "setOverlayText",
    "setOrChangeAVariable", "if", "restartBehaviors", "storeLoadVariable", "reloadScene", "doInTheFuture",
    "cloneSceneNode", "deleteSceneNode"};
const s32 ACTION_TYPE_COUNT = sizeof(ACTION_TYPE_NAMES) / sizeof(ACTION_TYPE_NAMES[0]);
static_assert(ACTION_TYPE_COUNT == EACT_DELETE_SCENE_NODE + 1, "a name for every action type");

// The actions that change, copy or remove scene nodes.
IVQAction* createNodeAction(s32 type)
{
    switch (type) {
    case EACT_MAKE_SCENE_NODE_INVISIBLE:
        return new CVQActionMakeSceneNodeInvisible();
    case EACT_CHANGE_SCENE_NODE_POSITION:
        return new CVQActionChangeSceneNodePosition();
    case EACT_CHANGE_SCENE_NODE_ROTATION:
        return new CVQActionChangeSceneNodeRotation();
    case EACT_CHANGE_SCENE_NODE_SCALE:
        return new CVQActionChangeSceneNodeScale();
    case EACT_CHANGE_SCENE_NODE_TEXTURE:
        return new CVQActionChangeSceneNodeTexture();
    case EACT_SET_SCENE_NODE_ANIMATION:
        return new CVQActionSetSceneNodeAnimation();
    case EACT_RESTART_BEHAVIORS:
        return new CVQActionRestartBehaviors();
    case EACT_DO_IN_THE_FUTURE:
        return new CVQActionDoInTheFuture();
    case EACT_CLONE_SCENE_NODE:
        return new CVQActionCloneSceneNode();
    case EACT_DELETE_SCENE_NODE:
        return new CVQActionDeleteSceneNode();
    default:
        return nullptr;
    }
}

} // namespace

IVQAction* createVQAction(s32 type, wavrel::ISoundEngine* soundEngine, TarnwickDevice* device)
{
    if (IVQAction* nodeAction = createNodeAction(type))
        return nodeAction;
    switch (type) {
    case EACT_PLAY_SOUND:
        return new CVQActionPlaySound(soundEngine);
    case EACT_STOP_SOUND:
        return new CVQActionStopSound(soundEngine);
    case EACT_EXECUTE_JAVASCRIPT:
        return new CVQActionExecuteJavaScript();
    case EACT_OPEN_WEBPAGE:
        return new CVQActionOpenWebpage();
    case EACT_SWITCH_TO_SCENE:
        return new CVQActionSwitchToScene();
    case EACT_SET_ACTIVE_CAMERA:
        return new CVQActionSetActiveCamera();
    case EACT_SET_CAMERA_TARGET:
        return new CVQActionSetCameraTarget();
    case EACT_QUIT_APPLICATION:
        return new CVQActionQuitApplication(device);
    case EACT_SET_OVERLAY_TEXT:
        return new CVQActionSetOverlayText();
    case EACT_SET_OR_CHANGE_A_VARIABLE:
        return new CVQActionSetOrChangeAVariable();
    case EACT_IF:
        return new CVQActionIf();
    case EACT_STORE_LOAD_VARIABLE:
        return new CVQActionStoreLoadVariable();
    case EACT_RELOAD_SCENE:
        return new CVQActionReloadScene();
    case EACT_SHOOT:
        return new CVQActionShoot();
    default:
        return nullptr;
    }
}

const char* getVQActionTypeName(s32 type)
{
    return type >= 0 && type < ACTION_TYPE_COUNT ? ACTION_TYPE_NAMES[type] : nullptr;
}

s32 findVQActionType(const char* name)
{
    for (s32 i = 0; name && i < ACTION_TYPE_COUNT; ++i)
        if (std::strcmp(ACTION_TYPE_NAMES[i], name) == 0)
            return i;
    return -1;
}
