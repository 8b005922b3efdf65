#include "player/actions/actionFactory.h"

#include "player/actions/CVQActionExecuteJavaScript.h"
#include "player/actions/CVQActionOpenWebpage.h"
#include "player/actions/CVQActionQuitApplication.h"
#include "player/actions/CVQActionReloadScene.h"
#include "player/actions/CVQActionSetActiveCamera.h"
#include "player/actions/CVQActionSwitchToScene.h"

using namespace tarn;

IVQAction* createVQAction(s32 type, wavrel::ISoundEngine* soundEngine, TarnwickDevice* device)
{
    (void)soundEngine;
    switch (type) {
    case EACT_EXECUTE_JAVASCRIPT:
        return new CVQActionExecuteJavaScript();
    case EACT_OPEN_WEBPAGE:
        return new CVQActionOpenWebpage();
    case EACT_SWITCH_TO_SCENE:
        return new CVQActionSwitchToScene();
    case EACT_SET_ACTIVE_CAMERA:
        return new CVQActionSetActiveCamera();
    case EACT_QUIT_APPLICATION:
        return new CVQActionQuitApplication(device);
    case EACT_RELOAD_SCENE:
        return new CVQActionReloadScene();
    default:
        return nullptr;
    }
}
