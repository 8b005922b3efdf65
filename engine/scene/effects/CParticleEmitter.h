// The common part of the particle emitters: the emission settings behind the interface's
// setters and getters, and the particle array that an emission fills. A shaped emitter
// only says where its particles start (addParticles); the array is emptied, not freed,
// before every emission, so a steady rate allocates nothing.
#ifndef TARN_SCENE_C_PARTICLE_EMITTER_H
#define TARN_SCENE_C_PARTICLE_EMITTER_H

#include "engine/core/tarnArray.h"
#include "engine/scene/effects/CParticleEmission.h"

namespace tarn {
namespace scene {

template <class TInterface>
class CParticleEmitter : public TInterface
{
public:
    // A single emitter makes at most one particle per call, whatever time has gathered.
    CParticleEmitter(const CParticleEmission& emission, bool single = false) : Emission(emission), Single(single)
    {
    }

    s32 emitParticles(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override
    {
        const u32 amount = Emission.takeDueAmount(timeSinceLastCall, Single);
        if (amount == 0)
            return 0;
        Particles.set_used(0);
        addParticles(now, amount);
        outArray = Particles.pointer();
        return static_cast<s32>(Particles.size());
    }

    void setDirection(const core::vector3df& direction) override { Emission.Direction = direction; }
    void setMinParticlesPerSecond(u32 minPPS) override { Emission.MinParticlesPerSecond = minPPS; }
    void setMaxParticlesPerSecond(u32 maxPPS) override { Emission.MaxParticlesPerSecond = maxPPS; }
    void setMinStartColor(const video::SColor& color) override { Emission.MinStartColor = color; }
    void setMaxStartColor(const video::SColor& color) override { Emission.MaxStartColor = color; }
    void setMaxStartSize(const core::dimension2df& size) override { Emission.MaxStartSize = size; }
    void setMinStartSize(const core::dimension2df& size) override { Emission.MinStartSize = size; }
    const core::vector3df& getDirection() const override { return Emission.Direction; }
    u32 getMinParticlesPerSecond() const override { return Emission.MinParticlesPerSecond; }
    u32 getMaxParticlesPerSecond() const override { return Emission.MaxParticlesPerSecond; }
    const video::SColor& getMinStartColor() const override { return Emission.MinStartColor; }
    const video::SColor& getMaxStartColor() const override { return Emission.MaxStartColor; }
    const core::dimension2df& getMaxStartSize() const override { return Emission.MaxStartSize; }
    const core::dimension2df& getMinStartSize() const override { return Emission.MinStartSize; }

protected:
    // Appends the amount particles that are due at now.
    virtual void addParticles(u32 now, u32 amount) = 0;

    void appendParticle(u32 now, const core::vector3df& pos, const core::vector3df& vector)
    {
        SParticle particle;
        Emission.completeParticle(particle, now, pos, vector);
        Particles.push_back(particle);
    }

    CParticleEmission Emission;
    core::array<SParticle> Particles;

private:
    bool Single;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_EMITTER_H
