#include "engine/scene/nodes/CEmptySceneNode.h"

#include "engine/scene/ISceneManager.h"

namespace tarn {
namespace scene {

CEmptySceneNode::CEmptySceneNode(ISceneNode* parent, ISceneManager* manager, s32 id)
    : ISceneNode(parent, manager, id)
{
    AutomaticCulling = EAC_OFF;
}

void CEmptySceneNode::onRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerForPass(this, ERP_AUTOMATIC);
    ISceneNode::onRegisterSceneNode();
}

ISceneNode* CEmptySceneNode::clone(ISceneNode* newParent, ISceneManager* newManager,
                                   ISceneChangeListener* /*listener*/)
{
    CEmptySceneNode* copy =
        new CEmptySceneNode(newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->Box = Box;
    });
}

} // namespace scene
} // namespace tarn
