// The engine's particle system node. Each frame's registration runs one particle step:
// the emitter adds particles (only while the node is visible), the affectors change them,
// and the particles move and expire; the node then registers for drawing when it is visible
// and has particles. Global particles live in world space, local ones in node space and
// follow only the node's translation. At most MaxParticles live at once, so that the quads
// stay addressable by 16-bit indices.
#ifndef TARN_SCENE_C_PARTICLE_SYSTEM_SCENE_NODE_H
#define TARN_SCENE_C_PARTICLE_SYSTEM_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnList.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/effects/IParticleSystemSceneNode.h"

namespace tarn {
namespace scene {

class CParticleEmission;

class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
    static constexpr u32 MaxParticles = 16250;

    // With the default emitter, a box emitter with the create operation's defaults.
    CParticleSystemSceneNode(bool createDefaultEmitter, ISceneNode* parent, ISceneManager* manager, s32 id,
                             const core::vector3df& position = core::vector3df(0, 0, 0),
                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
                             const core::vector3df& scale = core::vector3df(1, 1, 1));
    ~CParticleSystemSceneNode() override;
    CParticleSystemSceneNode(const CParticleSystemSceneNode&) = delete;
    CParticleSystemSceneNode& operator=(const CParticleSystemSceneNode&) = delete;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Buffer->BoundingBox; }
    video::SMaterial& getMaterial(u32 /*index*/) override { return Buffer->Material; }
    u32 getMaterialCount() const override { return 1; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }
    // A particle system cannot be copied: null.
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    void setParticleSize(const core::dimension2df& size = core::dimension2df(5.0f, 5.0f)) override;
    void setGlobalParticles(bool global) override { ParticlesAreGlobal = global; }
    IParticleEmitter* getEmitter() override { return Emitter; }
    void setEmitter(IParticleEmitter* emitter) override;
    void addAffector(IParticleAffector* affector) override;
    void clearAffectors() override;

    IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(
        IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
        f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
        u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
        u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees, const core::dimension2df& minStartSize,
        const core::dimension2df& maxStartSize) override;
    IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                          u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                          const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                          u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees,
                                          const core::dimension2df& minStartSize,
                                          const core::dimension2df& maxStartSize) override;
    IParticleCylinderEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
                                                    const core::vector3df& normal, f32 length, bool outlineOnly,
                                                    const core::vector3df& direction, u32 minParticlesPerSecond,
                                                    u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                    const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                    u32 lifeTimeMax, s32 maxAngleDegrees,
                                                    const core::dimension2df& minStartSize,
                                                    const core::dimension2df& maxStartSize) override;
    IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
                                            f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
                                            u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                            const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                            u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees,
                                            const core::dimension2df& minStartSize,
                                            const core::dimension2df& maxStartSize) override;
    IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                         u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                         const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                         s32 maxAngleDegrees, const core::dimension2df& minStartSize,
                                         const core::dimension2df& maxStartSize) override;
    IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                            const core::vector3df& direction, u32 minParticlesPerSecond,
                                            u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                            const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                            s32 maxAngleDegrees, const core::dimension2df& minStartSize,
                                            const core::dimension2df& maxStartSize) override;
    IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
                                                const core::vector3df& direction, u32 minParticlesPerSecond,
                                                u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                                s32 maxAngleDegrees, const core::dimension2df& minStartSize,
                                                const core::dimension2df& maxStartSize) override;
    IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
                                                          bool affectX, bool affectY, bool affectZ) override;
    IParticleAffector* createScaleAffector(const core::dimension2df& scaleTo) override;
    IParticleFadeOutAffector* createFadeOutAffector(const video::SColor& targetColor,
                                                    u32 timeNeededToFadeOut) override;
    IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) override;
    IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
                                                      const core::vector3df& pivotPoint) override;

    // "Emitter" holds the emitter's type (7 without one), followed by its attributes; each
    // affector follows as an "Affector" entry with its attributes. Reading recreates point
    // and box emitters and fade-out, gravity and scale affectors.
    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    // The living particles, in emission order.
    const core::array<SParticle>& getParticles() const { return Particles; }

private:
    // The node seen through its interface, whose create operations carry the defaults.
    IParticleSystemSceneNode& withDefaults() { return *this; }
    void updateParticles(u32 now);
    void emitParticles(u32 now, u32 elapsed);
    // Removes the particles that ended before now and moves the others; returns their box.
    void readEmitter(io::IAttributes* in, s32& index);
    void readAffectors(io::IAttributes* in, io::SAttributeExchangeOptions* options, s32 index);

    core::list<IParticleAffector*> AffectorList;
    IParticleEmitter* Emitter;
    core::array<SParticle> Particles;
    core::dimension2df ParticleSize;
    u32 LastEmitTime;
    SMeshBuffer* Buffer;
    bool ParticlesAreGlobal;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_SYSTEM_SCENE_NODE_H
