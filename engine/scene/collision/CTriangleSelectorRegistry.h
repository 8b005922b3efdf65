// The selectors that one scene manager made. When nodes leave its tree, every listed
// selector whose node is among them is told so, also selectors that no node holds (such as
// the members of a scene's world selector), so that none keeps a pointer to a freed node.
// The list holds no references: a selector leaves it when it is destroyed or told that its
// node is gone, and selectors hold the registry, which may outlive its scene manager. The
// selectors are found by their node, so a report costs time in proportion to the nodes
// leaving, not to every selector listed. A selector is listed under its node as it is while
// listed: the node is taken from the selector when it leaves, so one table serves both ways.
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
    // The selector is not listed yet; its node stays the same until it is removed.
    void add(CTriangleSelector* selector);
    void remove(CTriangleSelector* selector);
    // Marks the node of every listed selector whose node is in leavingNodes as deleted.
    void reportNodesLeaving(const core::array<ISceneNode*>& leavingNodes);

    u32 getSelectorCount() const { return static_cast<u32>(SelectorsOf.size()); }

private:
    std::unordered_multimap<ISceneNode*, CTriangleSelector*> SelectorsOf;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_TRIANGLE_SELECTOR_REGISTRY_H
