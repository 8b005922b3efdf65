#include "player/behaviours/behaviourScene.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/document/EQueltSceneNodeType.h"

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

scene::ICameraSceneNode* asCamera(scene::ISceneNode* node)
{
    if (!hasTypeCode(node, scene::ESNT_CAMERA) && !hasTypeCode(node, ESNT_AUTHORED_CAMERA))
        return nullptr;
    return static_cast<scene::ICameraSceneNode*>(node);
}

scene::CQueltAnimatorGameAI* findGameActor(const scene::ISceneNode* node)
{
    return dynamic_cast<scene::CQueltAnimatorGameAI*>(node->getAnimatorOfType(scene::EBT_GAME_AI));
}

void updateEventRegistration(scene::ISceneManager* sceneManager, scene::ISceneNodeAnimator* animator, bool hasNode,
                             bool& registered)
{
    if (hasNode && !registered && sceneManager) {
        registered = sceneManager->registerEventReceiverAnimator(animator);
    } else if (!hasNode && registered) {
        sceneManager->unregisterEventReceiverAnimator(animator);
        registered = false;
    }
}

void addSceneNodeNameChoices(io::IAttributes* out, const char* name, const core::stringc& value,
                             scene::ISceneManager* sceneManager, u32 typeCode)
{
    core::array<scene::ISceneNode*> nodes;
    sceneManager->getSceneNodesFromType(static_cast<scene::E_SCENE_NODE_TYPE>(typeCode), nodes);
    core::array<const c8*> literals;
    for (u32 i = 0; i < nodes.size(); ++i)
        literals.push_back(nodes[i]->getName());
    literals.push_back("");
    literals.push_back(nullptr);
    out->addEnum(name, value.c_str(), literals.const_pointer());
}
