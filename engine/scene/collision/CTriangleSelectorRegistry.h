// The selectors that one scene manager made. When nodes leave its tree, every listed
// selector whose node is among them is told so, also selectors that no node holds (such as
// the members of a scene's world selector), so that none keeps a pointer to a freed node.
// The list holds no references: a selector leaves it when it is destroyed or told that its
// node is gone, and selectors hold the registry, which may outlive its scene manager. The
// selectors are found by their node, so a report costs time in proportion to the nodes
// leaving, not to every selector listed.
#ifndef TARN_SCENE_C_TRIANGLE_SELECTOR_REGISTRY_H
#define TARN_SCENE_C_TRIANGLE_SELECTOR_REGISTRY_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnArray.h"

#include <unordered_map>

namespace tarn {
namespace scene {

class CTriangleSelector;
class ISceneNode;

class CTriangleSelectorRegistry : public virtual IReferenceCounted
{
public:
    void add(CTriangleSelector* selector);
    void remove(CTriangleSelector* selector);
    // Marks the node of every listed selector whose node is in leavingNodes as deleted.
    void reportNodesLeaving(const core::array<ISceneNode*>& leavingNodes);

    u32 getSelectorCount() const { return static_cast<u32>(NodeOf.size()); }

private:
    // The node of each listed selector as it was when listed.
    std::unordered_map<CTriangleSelector*, ISceneNode*> NodeOf;
    std::unordered_multimap<ISceneNode*, CTriangleSelector*> SelectorsOf;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_TRIANGLE_SELECTOR_REGISTRY_H
