#include "engine/scene/nodes/CSceneNodeAnimatorDelete.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"

namespace tarn {
namespace scene {

CSceneNodeAnimatorDelete::CSceneNodeAnimatorDelete(ISceneManager* manager, u32 deleteTimeMs)
    : DeleteTime(deleteTimeMs), SceneManager(manager)
{
}

void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, u32 timeMs)
{
    if (timeMs <= DeleteTime || !node || !SceneManager)
        return;
    if (!SceneManager->getParameters()->getAttributeAsBool("TARN_Editor"))
        SceneManager->addToDeletionQueue(node, 0);
}

ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CSceneNodeAnimatorDelete(SceneManager, DeleteTime);
}

} // namespace scene
} // namespace tarn
