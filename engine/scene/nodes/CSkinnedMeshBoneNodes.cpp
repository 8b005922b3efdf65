// The skinned mesh's bone nodes: made and copied to and from its joints here, among the
// nodes, so that the mesh itself needs no node.
#include "engine/scene/meshes/CSkinnedMesh.h"

#include <algorithm>

#include "engine/scene/nodes/CBoneSceneNode.h"

namespace tarn {
namespace scene {

void CSkinnedMesh::copyJointsToNodes(const core::array<IBoneSceneNode*>& nodes)
{
    const u32 count = std::min(AllJoints.size(), nodes.size());
    for (u32 i = 0; i < count; ++i) {
        IBoneSceneNode* node = nodes[i];
        if (!node)
            continue;
        const SJoint* joint = AllJoints[i];
        node->setPosition(joint->LocalAnimatedMatrix.getTranslation());
        node->setRotation(joint->LocalAnimatedMatrix.getRotationDegrees());
        node->PositionHint = joint->PositionHint;
        node->ScaleHint = joint->ScaleHint;
        node->RotationHint = joint->RotationHint;
    }
}

void CSkinnedMesh::copyNodesToJoints(const core::array<IBoneSceneNode*>& nodes)
{
    const u32 count = std::min(AllJoints.size(), nodes.size());
    for (u32 i = 0; i < count; ++i) {
        const IBoneSceneNode* node = nodes[i];
        if (!node)
            continue;
        SJoint* joint = AllJoints[i];
        core::matrix4& m = joint->LocalAnimatedMatrix;
        m.setTranslation(node->getPosition());
        m.setEulerRotationRadians(node->getRotation() * 0.017453292f);
        joint->PositionHint = node->PositionHint;
        joint->ScaleHint = node->ScaleHint;
        joint->RotationHint = node->RotationHint;
        joint->GlobalSkinningSpace = node->getSkinningSpace() == ESKS_GLOBAL;
    }
    LastEvaluatedFrame = -1.0f;
}

void CSkinnedMesh::copyNodeHintsToJoints(const core::array<IBoneSceneNode*>& nodes)
{
    const u32 count = std::min(AllJoints.size(), nodes.size());
    for (u32 i = 0; i < count; ++i) {
        if (!nodes[i])
            continue;
        AllJoints[i]->PositionHint = nodes[i]->PositionHint;
        AllJoints[i]->ScaleHint = nodes[i]->ScaleHint;
        AllJoints[i]->RotationHint = nodes[i]->RotationHint;
    }
}

void CSkinnedMesh::createBoneNodes(core::array<IBoneSceneNode*>& out, ISceneNode* parent, ISceneManager* manager)
{
    const u32 first = out.size();
    for (u32 i = 0; i < AllJoints.size(); ++i)
        out.push_back(new CBoneSceneNode(nullptr, manager, 0, i, AllJoints[i]->Name.c_str()));

    for (u32 j = 0; j < AllJoints.size(); ++j) {
        IBoneSceneNode* node = out[first + j];
        ISceneNode* nodeParent = parent;
        for (u32 k = 0; k < AllJoints.size(); ++k) {
            if (k != j && AllJoints[k]->Children.linear_search(AllJoints[j]) >= 0) {
                nodeParent = out[first + k];
                break;
            }
        }
        node->setParent(nodeParent);
        // The scene parent holds the node; without one it stays the caller's.
        if (node->getParent())
            node->drop();
    }
}

} // namespace scene
} // namespace tarn
