#include "player/behaviours/behaviourScene.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"

using namespace tarn;

namespace {

bool hasParameter(scene::ISceneManager* sceneManager, const char* name)
{
    return sceneManager && sceneManager->getParameters()->getAttributeAsBool(name);
}

} // namespace

bool isShownInEditor(scene::ISceneManager* sceneManager)
{
    return hasParameter(sceneManager, "TARN_Editor");
}

bool isReloadedScene(scene::ISceneManager* sceneManager)
{
    return hasParameter(sceneManager, "TARN_Reloaded");
}

bool hasTypeCode(const scene::ISceneNode* node, u32 typeCode)
{
    return node && static_cast<u32>(node->getType()) == typeCode;
}

void updateEventRegistration(scene::ISceneManager* sceneManager, scene::ISceneNodeAnimator* animator, bool hasNode,
                             bool& registered)
{
    if (hasNode && !registered && sceneManager) {
        sceneManager->registerEventReceiverAnimator(animator);
        registered = true;
    } else if (!hasNode && registered) {
        sceneManager->unregisterEventReceiverAnimator(animator);
        registered = false;
    }
}
