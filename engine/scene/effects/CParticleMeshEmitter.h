// Emits particles from the vertices of a mesh that the caller keeps alive.
#ifndef TARN_SCENE_C_PARTICLE_MESH_EMITTER_H
#define TARN_SCENE_C_PARTICLE_MESH_EMITTER_H

#include "engine/scene/effects/CParticleVertexEmitter.h"
#include "engine/scene/effects/IParticleMeshEmitter.h"

namespace tarn {
namespace scene {

class CParticleMeshEmitter : public CParticleVertexEmitter<IParticleMeshEmitter>
{
public:
    CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, f32 normalDirectionModifier, s32 mbNumber,
                         bool everyMeshVertex, const CParticleEmission& emission);

    // Records the mesh's buffer count; the mesh is not grabbed.
    void setMesh(IMesh* mesh) override;
    const IMesh* getMesh() const override { return Mesh; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_MESH; }

protected:
    const IMesh* currentMesh() override { return Mesh; }

private:
    IMesh* Mesh;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_MESH_EMITTER_H
