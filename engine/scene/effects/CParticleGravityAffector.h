// Blends particle movement from the start vector to a gravity vector over the first
// milliseconds of their lives.
#ifndef TARN_SCENE_C_PARTICLE_GRAVITY_AFFECTOR_H
#define TARN_SCENE_C_PARTICLE_GRAVITY_AFFECTOR_H

#include "engine/scene/effects/IParticleGravityAffector.h"

namespace tarn {
namespace scene {

class CParticleGravityAffector : public IParticleGravityAffector
{
public:
    CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost);

    // A time of 0 (or less) gives the gravity vector at once.
    void affect(u32 now, SParticle* particles, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_GRAVITY; }

    void setTimeForceLost(f32 timeForceLost) override { TimeForceLost = timeForceLost; }
    void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
    f32 getTimeForceLost() const override { return TimeForceLost; }
    const core::vector3df& getGravity() const override { return Gravity; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    s32 deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                     io::SAttributeExchangeOptions* options = nullptr) override;

private:
    core::vector3df Gravity;
    f32 TimeForceLost;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_GRAVITY_AFFECTOR_H
