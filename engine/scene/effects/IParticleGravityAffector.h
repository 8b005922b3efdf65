// Blends particle movement from the start vector towards a gravity vector over time.
#ifndef TARN_SCENE_I_PARTICLE_GRAVITY_AFFECTOR_H
#define TARN_SCENE_I_PARTICLE_GRAVITY_AFFECTOR_H

#include "engine/scene/effects/IParticleAffector.h"

namespace tarn {
namespace scene {

class IParticleGravityAffector : public IParticleAffector
{
public:
    virtual void setTimeForceLost(f32 timeForceLost) = 0;
    virtual void setGravity(const core::vector3df& gravity) = 0;
    virtual f32 getTimeForceLost() const = 0;
    virtual const core::vector3df& getGravity() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_GRAVITY_AFFECTOR_H
