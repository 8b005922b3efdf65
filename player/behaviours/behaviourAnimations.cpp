#include "player/behaviours/behaviourAnimations.h"

#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/meshes/ISkinnedMesh.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/EQueltSceneNodeType.h"

using namespace tarn;

namespace {

s32 scoreOf(const core::stringc& lowerName, const SAnimationNameRule* rules, u32 ruleCount)
{
    for (u32 i = 0; i < ruleCount; ++i) {
        const bool met = rules[i].exact ? lowerName == rules[i].text : lowerName.find(rules[i].text) != -1;
        if (met)
            return rules[i].score;
    }
    return 0;
}

} // namespace

scene::ISkinnedMesh* skinnedMeshOf(scene::ISceneNode* node)
{
    if (!hasTypeCode(node, scene::ESNT_ANIMATED_MESH) && !hasTypeCode(node, ESNT_AUTHORED_ANIMATED_MESH))
        return nullptr;
    scene::IAnimatedMeshSceneNode* animated = dynamic_cast<scene::IAnimatedMeshSceneNode*>(node);
    scene::IAnimatedMesh* mesh = animated ? animated->getMesh() : nullptr;
    if (!mesh || mesh->getMeshType() != scene::EAMT_SKINNED)
        return nullptr;
    return dynamic_cast<scene::ISkinnedMesh*>(mesh);
}

const scene::ISkinnedMesh::SNamedAnimationRange* findAnimationRange(scene::ISkinnedMesh* mesh,
                                                                     const core::stringc& name)
{
    for (u32 i = 0; mesh && i < mesh->getNamedAnimationCount(); ++i) {
        const scene::ISkinnedMesh::SNamedAnimationRange* range = mesh->getNamedAnimation(static_cast<s32>(i));
        if (range->Name.equalsIgnoreCase(name))
            return range;
    }
    return nullptr;
}

void addAnimationChoices(core::array<const c8*>& literals, scene::ISceneNode* node)
{
    if (scene::ISkinnedMesh* mesh = skinnedMeshOf(node))
        for (u32 i = 0; i < mesh->getNamedAnimationCount(); ++i)
            literals.push_back(mesh->getNamedAnimation(static_cast<s32>(i))->Name.c_str());
    literals.push_back("All");
    literals.push_back("None");
}

core::stringc guessAnimationName(scene::ISkinnedMesh* mesh, const SAnimationNameRule* rules, u32 ruleCount,
                                 bool laterWins)
{
    core::stringc best;
    s32 bestScore = 0;
    for (u32 i = 0; mesh && i < mesh->getNamedAnimationCount(); ++i) {
        const core::stringc& name = mesh->getNamedAnimation(static_cast<s32>(i))->Name;
        core::stringc lower = name;
        const s32 score = scoreOf(lower.makeLower(), rules, ruleCount);
        if (score > bestScore || (laterWins && score > 0 && score == bestScore)) {
            bestScore = score;
            best = name;
        }
    }
    return best;
}
