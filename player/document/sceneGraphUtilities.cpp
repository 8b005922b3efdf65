#include "player/document/sceneGraphUtilities.h"

#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/document/EQueltSceneNodeType.h"

using namespace tarn;

namespace {

// node may be one that no longer exists.
bool isInManagersTree(scene::ISceneManager* manager, scene::ISceneNode* node, scene::ISceneNode* start,
                      bool visibleOnly)
{
    if (!start)
        start = manager ? manager->getRootSceneNode() : nullptr;
    scene::ISceneNode* live = scene::ISceneNode::findLiveNode(node);
    return start && live && live->isAtOrBelow(start, visibleOnly);
}

void collectWithBehaviour(core::array<scene::ISceneNode*>& out, s32 behaviourType, scene::ISceneNode* node,
                          scene::ISceneNode* leaveOut)
{
    if (node != leaveOut && node->getAnimatorOfType(behaviourType))
        out.push_back(node);
    for (scene::ISceneNode* child : node->getChildren())
        collectWithBehaviour(out, behaviourType, child, leaveOut);
}

} // namespace

bool isSceneNodeInTree(scene::ISceneManager* manager, scene::ISceneNode* node, scene::ISceneNode* start)
{
    return isInManagersTree(manager, node, start, false);
}

bool isSceneNodeShown(scene::ISceneManager* manager, scene::ISceneNode* node)
{
    return isInManagersTree(manager, node, nullptr, true);
}

bool isMeshSceneNodeType(s32 typeCode)
{
    const u32 code = static_cast<u32>(typeCode);
    return code == scene::ESNT_MESH || code == ESNT_AUTHORED_MESH;
}

bool is2DSceneNodeType(s32 typeCode)
{
    const u32 code = static_cast<u32>(typeCode);
    return code == ESNT_2D_OVERLAY || code == ESNT_2D_MOBILE_INPUT;
}

void replaceSceneNodeIdInBehaviours(scene::ISceneNode* node, s32 oldId, s32 newId)
{
    if (!node)
        return;
    for (scene::ISceneNodeAnimator* animator : node->getAnimators())
        animator->replaceSceneNodeId(oldId, newId);
}

void collectSceneNodesWithBehaviour(scene::ISceneManager* manager, core::array<scene::ISceneNode*>& out,
                                    s32 behaviourType, scene::ISceneNode* start, scene::ISceneNode* leaveOut)
{
    if (!manager)
        return;
    if (!start)
        start = manager->getRootSceneNode();
    if (start)
        collectWithBehaviour(out, behaviourType, start, leaveOut);
}
