#include "engine/scene/collision/CTriangleSelectorRegistry.h"

#include "engine/scene/collision/CTriangleSelector.h"

#include <vector>

namespace tarn {
namespace scene {

void CTriangleSelectorRegistry::add(CTriangleSelector* selector)
{
    ISceneNode* node = selector->getSceneNode();
    if (NodeOf.emplace(selector, node).second)
        SelectorsOf.emplace(node, selector);
}

void CTriangleSelectorRegistry::remove(CTriangleSelector* selector)
{
    const auto listed = NodeOf.find(selector);
    if (listed == NodeOf.end())
        return;
    const auto range = SelectorsOf.equal_range(listed->second);
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second == selector) {
            SelectorsOf.erase(entry);
            break;
        }
    }
    NodeOf.erase(listed);
}

void CTriangleSelectorRegistry::reportNodesLeaving(const core::array<ISceneNode*>& leavingNodes)
{
    // Gathered first: a marked selector leaves the lists.
    std::vector<CTriangleSelector*> marked;
    for (u32 i = 0; i < leavingNodes.size(); ++i) {
        const auto range = SelectorsOf.equal_range(leavingNodes[i]);
        for (auto entry = range.first; entry != range.second; ++entry)
            marked.push_back(entry->second);
    }
    for (CTriangleSelector* selector : marked)
        selector->setSceneNodeDeleted(true);
}

} // namespace scene
} // namespace tarn
