// The common part of the mesh and animated-mesh emitters: particles start at mesh vertices,
// either at every vertex of every buffer or at a random vertex of one buffer, moving along
// the vertex normal (divided by the modifier) or in the emitter's direction. A buffer that
// the mesh does not have emits nothing.
#ifndef TARN_SCENE_C_PARTICLE_VERTEX_EMITTER_H
#define TARN_SCENE_C_PARTICLE_VERTEX_EMITTER_H

#include "engine/scene/meshes/IMesh.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/effects/CParticleEmitter.h"

namespace tarn {
namespace scene {

template <class TInterface>
class CParticleVertexEmitter : public CParticleEmitter<TInterface>
{
public:
    CParticleVertexEmitter(bool useNormalDirection, f32 normalDirectionModifier, s32 mbNumber,
                           bool everyMeshVertex, const CParticleEmission& emission)
        : CParticleEmitter<TInterface>(emission), MBCount(0), UseNormalDirection(useNormalDirection),
          NormalDirectionModifier(normalDirectionModifier), MBNumber(mbNumber), EveryMeshVertex(everyMeshVertex)
    {
    }

    void setUseNormalDirection(bool useNormalDirection = true) override { UseNormalDirection = useNormalDirection; }
    void setNormalDirectionModifier(f32 modifier) override { NormalDirectionModifier = modifier; }
    void setEveryMeshVertex(bool everyMeshVertex = true) override { EveryMeshVertex = everyMeshVertex; }
    bool isUsingNormalDirection() const override { return UseNormalDirection; }
    f32 getNormalDirectionModifier() const override { return NormalDirectionModifier; }
    bool getEveryMeshVertex() const override { return EveryMeshVertex; }

protected:
    // The mesh to emit from now, or null.
    virtual const IMesh* currentMesh() = 0;

    void addParticles(u32 now, u32 amount) override
    {
        const IMesh* mesh = currentMesh();
        if (!mesh)
            return;
        for (u32 i = 0; i < amount; ++i) {
            if (EveryMeshVertex) {
                for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
                    const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
                    for (u32 v = 0; v < buffer->getVertexCount(); ++v)
                        appendVertexParticle(now, buffer, v);
                }
            } else if (!appendRandomVertexParticle(now, mesh)) {
                return;
            }
        }
    }

    u32 MBCount;

private:
    bool appendRandomVertexParticle(u32 now, const IMesh* mesh)
    {
        u32 b;
        if (MBNumber >= 0)
            b = static_cast<u32>(MBNumber);
        else if (MBCount > 0)
            b = drawRandom() % MBCount;
        else
            return false;
        if (b >= mesh->getMeshBufferCount())
            return false;
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (buffer->getVertexCount() == 0)
            return false;
        appendVertexParticle(now, buffer, drawRandom() % buffer->getVertexCount());
        return true;
    }

    void appendVertexParticle(u32 now, const IMeshBuffer* buffer, u32 vertex)
    {
        core::vector3df vector = this->Emission.Direction;
        if (UseNormalDirection) {
            // A modifier of 0 leaves the normal as it is.
            const f32 factor = NormalDirectionModifier != 0.f ? 1.f / NormalDirectionModifier : 1.f;
            vector = buffer->getNormal(vertex) * factor;
        }
        this->appendParticle(now, buffer->getPosition(vertex), vector);
    }

    bool UseNormalDirection;
    f32 NormalDirectionModifier;
    s32 MBNumber;
    bool EveryMeshVertex;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_VERTEX_EMITTER_H
