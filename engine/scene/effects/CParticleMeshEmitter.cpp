#include "engine/scene/effects/CParticleMeshEmitter.h"

namespace tarn {
namespace scene {

CParticleMeshEmitter::CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, f32 normalDirectionModifier,
                                           s32 mbNumber, bool everyMeshVertex, const CParticleEmission& emission)
    : CParticleVertexEmitter(useNormalDirection, normalDirectionModifier, mbNumber, everyMeshVertex, emission),
      Mesh(nullptr)
{
    setMesh(mesh);
}

void CParticleMeshEmitter::setMesh(IMesh* mesh)
{
    Mesh = mesh;
    MBCount = mesh ? mesh->getMeshBufferCount() : 0;
}

} // namespace scene
} // namespace tarn
