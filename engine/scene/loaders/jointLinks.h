// Joint hierarchy checks for the loaders that link joints found by name or by number.
#ifndef TARN_SCENE_LOADERS_JOINT_LINKS_H
#define TARN_SCENE_LOADERS_JOINT_LINKS_H

#include <unordered_set>

#include "engine/scene/meshes/ISkinnedMesh.h"

namespace tarn {
namespace scene {

// Whether target can be reached from joint through child links (joint itself included).
inline bool jointReaches(const ISkinnedMesh::SJoint* joint, const ISkinnedMesh::SJoint* target)
{
    std::unordered_set<const ISkinnedMesh::SJoint*> visited;
    core::array<const ISkinnedMesh::SJoint*> open;
    open.push_back(joint);
    while (!open.empty()) {
        const ISkinnedMesh::SJoint* current = open.getLast();
        open.erase(open.size() - 1);
        if (current == target)
            return true;
        if (!visited.insert(current).second)
            continue;
        for (u32 i = 0; i < current->Children.size(); ++i)
            open.push_back(current->Children[i]);
    }
    return false;
}

// Makes child a child of parent unless that would close a loop of joints, which the
// skinned mesh's walks from the roots would never leave.
inline void linkChildJoint(ISkinnedMesh::SJoint* parent, ISkinnedMesh::SJoint* child)
{
    if (!jointReaches(child, parent))
        parent->Children.push_back(child);
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_JOINT_LINKS_H
