// A scene node that simulates particles: one emitter makes them, an ordered list of
// affectors changes them every frame, and each living particle is drawn as a quad that
// faces the camera. The create operations only construct: the new emitter or affector
// carries one reference for the caller, who hands it to setEmitter or addAffector and
// then drops it.
#ifndef TARN_SCENE_I_PARTICLE_SYSTEM_SCENE_NODE_H
#define TARN_SCENE_I_PARTICLE_SYSTEM_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/effects/IParticleAffector.h"
#include "engine/scene/effects/IParticleAnimatedMeshSceneNodeEmitter.h"
#include "engine/scene/effects/IParticleAttractionAffector.h"
#include "engine/scene/effects/IParticleBoxEmitter.h"
#include "engine/scene/effects/IParticleCylinderEmitter.h"
#include "engine/scene/effects/IParticleFadeOutAffector.h"
#include "engine/scene/effects/IParticleGravityAffector.h"
#include "engine/scene/effects/IParticleMeshEmitter.h"
#include "engine/scene/effects/IParticleRingEmitter.h"
#include "engine/scene/effects/IParticleRotationAffector.h"
#include "engine/scene/effects/IParticleSphereEmitter.h"

namespace tarn {
namespace scene {

class IParticleSystemSceneNode : public ISceneNode
{
public:
    IParticleSystemSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                             const core::vector3df& position = core::vector3df(0, 0, 0),
                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
                             const core::vector3df& scale = core::vector3df(1, 1, 1))
        : ISceneNode(parent, manager, id, position, rotation, scale)
    {
    }

    // Deprecated: sets the emitter's start sizes; the node's own size only widens its box.
    virtual void setParticleSize(const core::dimension2df& size = core::dimension2df(5.0f, 5.0f)) = 0;
    // Particles already living keep their coordinates.
    virtual void setGlobalParticles(bool global) = 0;
    // No reference is added.
    virtual IParticleEmitter* getEmitter() = 0;
    // Grabs the new emitter and drops the old one; null removes the emitter.
    virtual void setEmitter(IParticleEmitter* emitter) = 0;
    virtual void addAffector(IParticleAffector* affector) = 0;
    virtual void clearAffectors() = 0;

    virtual IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(
        IAnimatedMeshSceneNode* node, bool useNormalDirection = true,
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), f32 normalDirectionModifier = 100.0f,
        s32 mbNumber = -1, bool everyMeshVertex = false, u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
        const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
        const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;

    virtual IParticleBoxEmitter* createBoxEmitter(
        const core::aabbox3df& box = core::aabbox3df(-10, 0, -10, 5, 30, 10),
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
        const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
        const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;

    virtual IParticleCylinderEmitter* createCylinderEmitter(
        const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
        bool outlineOnly = false, const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
        u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
        const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
        const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
        const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;

    virtual IParticleMeshEmitter* createMeshEmitter(
        IMesh* mesh, bool useNormalDirection = true,
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), f32 normalDirectionModifier = 100.0f,
        s32 mbNumber = -1, bool everyMeshVertex = false, u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
        const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
        const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;

    virtual IParticleEmitter* createPointEmitter(
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
        const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
        const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;

    virtual IParticleRingEmitter* createRingEmitter(
        const core::vector3df& center, f32 radius, f32 ringThickness,
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
        const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
        const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;

    virtual IParticleSphereEmitter* createSphereEmitter(
        const core::vector3df& center, f32 radius,
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
        const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
        const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;

    virtual IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed = 1.0f,
                                                                  bool attract = true, bool affectX = true,
                                                                  bool affectY = true, bool affectZ = true) = 0;
    virtual IParticleAffector* createScaleAffector(const core::dimension2df& scaleTo = core::dimension2df(1.0f, 1.0f)) = 0;
    virtual IParticleFadeOutAffector* createFadeOutAffector(const video::SColor& targetColor = video::SColor(0, 0, 0, 0),
                                                            u32 timeNeededToFadeOut = 1000) = 0;
    virtual IParticleGravityAffector* createGravityAffector(
        const core::vector3df& gravity = core::vector3df(0.0f, -0.03f, 0.0f), u32 timeForceLost = 1000) = 0;
    virtual IParticleRotationAffector* createRotationAffector(
        const core::vector3df& speed = core::vector3df(5.0f, 5.0f, 5.0f),
        const core::vector3df& pivotPoint = core::vector3df(0.0f, 0.0f, 0.0f)) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_SYSTEM_SCENE_NODE_H
