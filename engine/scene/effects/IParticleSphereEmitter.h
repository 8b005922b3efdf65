// An emitter whose particles start inside a sphere.
#ifndef TARN_SCENE_I_PARTICLE_SPHERE_EMITTER_H
#define TARN_SCENE_I_PARTICLE_SPHERE_EMITTER_H

#include "engine/scene/effects/IParticleEmitter.h"

namespace tarn {
namespace scene {

class IParticleSphereEmitter : public IParticleEmitter
{
public:
    virtual void setCenter(const core::vector3df& center) = 0;
    virtual void setRadius(f32 radius) = 0;
    virtual const core::vector3df& getCenter() const = 0;
    virtual f32 getRadius() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_SPHERE_EMITTER_H
