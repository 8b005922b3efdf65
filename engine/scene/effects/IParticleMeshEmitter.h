// An emitter whose particles start at the vertices of a mesh. The mesh is not held: the
// caller keeps it alive while the emitter may emit.
#ifndef TARN_SCENE_I_PARTICLE_MESH_EMITTER_H
#define TARN_SCENE_I_PARTICLE_MESH_EMITTER_H

#include "engine/scene/effects/IParticleEmitter.h"

namespace tarn {
namespace scene {

class IMesh;

class IParticleMeshEmitter : public IParticleEmitter
{
public:
    virtual void setMesh(IMesh* mesh) = 0;
    virtual void setUseNormalDirection(bool useNormalDirection = true) = 0;
    virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
    virtual void setEveryMeshVertex(bool everyMeshVertex = true) = 0;
    virtual const IMesh* getMesh() const = 0;
    virtual bool isUsingNormalDirection() const = 0;
    virtual f32 getNormalDirectionModifier() const = 0;
    virtual bool getEveryMeshVertex() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_MESH_EMITTER_H
