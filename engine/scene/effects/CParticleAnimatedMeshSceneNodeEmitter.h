// Emits particles from the vertices of an animated mesh node's current frame. The node is
// not grabbed: the caller keeps it alive while the emitter may emit.
#ifndef TARN_SCENE_C_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H
#define TARN_SCENE_C_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H

#include "engine/scene/effects/CParticleVertexEmitter.h"
#include "engine/scene/effects/IParticleAnimatedMeshSceneNodeEmitter.h"

namespace tarn {
namespace scene {

class IAnimatedMesh;

class CParticleAnimatedMeshSceneNodeEmitter : public CParticleVertexEmitter<IParticleAnimatedMeshSceneNodeEmitter>
{
public:
    CParticleAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection,
                                          f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
                                          const CParticleEmission& emission);

    // Takes the node's mesh and records the buffer count of its frame 0.
    void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) override;
    const IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const override { return Node; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_ANIMATED_MESH; }

protected:
    const IMesh* currentMesh() override;

private:
    IAnimatedMeshSceneNode* Node;
    IAnimatedMesh* AnimatedMesh;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H
