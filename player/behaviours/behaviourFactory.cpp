#include "player/behaviours/behaviourFactory.h"

#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/CQueltAnimatorOnCollide.h"
#include "player/behaviours/CQueltAnimatorOnFirstFrame.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "player/behaviours/CQueltAnimatorOnMouseMove.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "player/behaviours/EBehaviorType.h"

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

} // namespace

ISceneNodeAnimator* createBehaviorAnimator(s32 type, ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                                           IQueltSerializationSupport** outSupport)
{
    CQueltActionTrigger* trigger = createTrigger(type, sceneManager, cursorControl);
    if (trigger && outSupport)
        *outSupport = trigger;
    return trigger;
}

ISceneNodeAnimator* createDocumentBehaviour(s32 type, ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                                            IQueltSerializationSupport*& outSupport)
{
    return createBehaviorAnimator(type, sceneManager, cursorControl, &outSupport);
}
