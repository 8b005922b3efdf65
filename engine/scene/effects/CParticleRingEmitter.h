// Emits particles in a flat ring about the Y axis through its centre; the start point lies
// at the drawn distance times the square root of 2 from the centre.
#ifndef TARN_SCENE_C_PARTICLE_RING_EMITTER_H
#define TARN_SCENE_C_PARTICLE_RING_EMITTER_H

#include "engine/scene/effects/CParticleEmitter.h"
#include "engine/scene/effects/IParticleRingEmitter.h"

namespace tarn {
namespace scene {

class CParticleRingEmitter : public CParticleEmitter<IParticleRingEmitter>
{
public:
    CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                         const CParticleEmission& emission);

    void setCenter(const core::vector3df& center) override { Center = center; }
    void setRadius(f32 radius) override { Radius = radius; }
    void setRingThickness(f32 ringThickness) override { RingThickness = ringThickness; }
    const core::vector3df& getCenter() const override { return Center; }
    f32 getRadius() const override { return Radius; }
    f32 getRingThickness() const override { return RingThickness; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_RING; }

protected:
    void addParticles(u32 now, u32 amount) override;

private:
    core::vector3df Center;
    f32 Radius;
    f32 RingThickness;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_RING_EMITTER_H
