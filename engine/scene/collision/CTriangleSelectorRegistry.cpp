#include "engine/scene/collision/CTriangleSelectorRegistry.h"

#include "engine/scene/collision/CTriangleSelector.h"

#include <vector>

namespace tarn {
namespace scene {

void CTriangleSelectorRegistry::add(CTriangleSelector* selector)
{
    SelectorsOf.emplace(selector->getSceneNode(), selector);
}

void CTriangleSelectorRegistry::remove(CTriangleSelector* selector)
{
    const auto range = SelectorsOf.equal_range(selector->getSceneNode());
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second == selector) {
            SelectorsOf.erase(entry);
            return;
        }
    }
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
