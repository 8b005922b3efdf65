// Emits particles inside a sphere; the start point lies at the drawn distance times the
// square root of 3 from the centre.
#ifndef TARN_SCENE_C_PARTICLE_SPHERE_EMITTER_H
#define TARN_SCENE_C_PARTICLE_SPHERE_EMITTER_H

#include "engine/scene/effects/CParticleEmitter.h"
#include "engine/scene/effects/IParticleSphereEmitter.h"

namespace tarn {
namespace scene {

class CParticleSphereEmitter : public CParticleEmitter<IParticleSphereEmitter>
{
public:
    CParticleSphereEmitter(const core::vector3df& center, f32 radius, const CParticleEmission& emission);

    void setCenter(const core::vector3df& center) override { Center = center; }
    void setRadius(f32 radius) override { Radius = radius; }
    const core::vector3df& getCenter() const override { return Center; }
    f32 getRadius() const override { return Radius; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_SPHERE; }

protected:
    void addParticles(u32 now, u32 amount) override;

private:
    core::vector3df Center;
    f32 Radius;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_SPHERE_EMITTER_H
