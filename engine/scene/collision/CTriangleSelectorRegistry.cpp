#include "engine/scene/collision/CTriangleSelectorRegistry.h"

#include "engine/scene/collision/CTriangleSelector.h"

namespace tarn {
namespace scene {

void CTriangleSelectorRegistry::add(CTriangleSelector* selector)
{
    Selectors.push_back(selector);
}

void CTriangleSelectorRegistry::remove(CTriangleSelector* selector)
{
    const s32 index = Selectors.linear_search(selector);
    if (index < 0)
        return;
    // Order does not matter: the last entry takes the free place.
    Selectors[static_cast<u32>(index)] = Selectors.getLast();
    Selectors.set_used(Selectors.size() - 1);
}

void CTriangleSelectorRegistry::reportNodesLeaving(const core::array<ISceneNode*>& leavingNodes)
{
    // Backwards: a marked selector leaves the list, and the entry that takes its place has
    // been looked at already.
    for (u32 i = Selectors.size(); i-- > 0;) {
        CTriangleSelector* selector = Selectors[i];
        if (leavingNodes.binary_search(selector->getSceneNode(), 0, static_cast<s32>(leavingNodes.size()) - 1) >= 0)
            selector->setSceneNodeDeleted(true);
    }
}

} // namespace scene
} // namespace tarn
