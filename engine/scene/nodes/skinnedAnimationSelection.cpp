#include "engine/scene/nodes/skinnedAnimationSelection.h"

#include "engine/core/tarnMath.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/meshes/ISkinnedMesh.h"

namespace tarn {
namespace scene {

bool selectSkinnedAnimation(IAnimatedMeshSceneNode* node, const c8* name)
{
    IAnimatedMesh* mesh = node->getMesh();
    if (!mesh || mesh->getMeshType() != EAMT_SKINNED)
        return false;
    ISkinnedMesh* skinned = static_cast<ISkinnedMesh*>(mesh);
    const core::stringc text(name);
    if (const ISkinnedMesh::SNamedAnimationRange* range = skinned->findNamedAnimation(name, true)) {
        node->setFrameLoop(core::truncateToS32(range->Begin), core::truncateToS32(range->End));
        if (range->FramesPerSecond != 0.f)
            node->setAnimationSpeed(range->FramesPerSecond);
    } else if (text.equalsIgnoreCase("All")) {
        node->setFrameLoop(0, static_cast<s32>(mesh->getFrameCount()));
        if (skinned->getAnimationSpeed() != 0.f)
            node->setAnimationSpeed(skinned->getAnimationSpeed());
    } else if (text.equalsIgnoreCase("None")) {
        node->setFrameLoop(0, 0);
    } else {
        return false;
    }
    return true;
}

} // namespace scene
} // namespace tarn
