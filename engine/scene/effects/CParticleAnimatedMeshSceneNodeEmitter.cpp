#include "engine/scene/effects/CParticleAnimatedMeshSceneNodeEmitter.h"

#include <cmath>

#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"

namespace tarn {
namespace scene {

CParticleAnimatedMeshSceneNodeEmitter::CParticleAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, f32 normalDirectionModifier, s32 mbNumber,
    bool everyMeshVertex, const CParticleEmission& emission)
    : CParticleVertexEmitter(useNormalDirection, normalDirectionModifier, mbNumber, everyMeshVertex, emission),
      Node(nullptr), AnimatedMesh(nullptr)
{
    setAnimatedMeshSceneNode(node);
}

void CParticleAnimatedMeshSceneNodeEmitter::setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node)
{
    Node = node;
    AnimatedMesh = node ? node->getMesh() : nullptr;
    const IMesh* firstFrame = AnimatedMesh ? AnimatedMesh->getMesh(0, 255, -1, -1) : nullptr;
    MBCount = firstFrame ? firstFrame->getMeshBufferCount() : 0;
}

const IMesh* CParticleAnimatedMeshSceneNodeEmitter::currentMesh()
{
    if (!Node || !AnimatedMesh)
        return nullptr;
    const s32 frame = static_cast<s32>(std::floor(Node->getFrameNr()));
    return AnimatedMesh->getMesh(frame, 255, Node->getStartFrame(), Node->getEndFrame());
}

} // namespace scene
} // namespace tarn
