#include "engine/scene/effects/CParticleRingEmitter.h"

namespace tarn {
namespace scene {

CParticleRingEmitter::CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                           const CParticleEmission& emission)
    : CParticleEmitter(emission), Center(center), Radius(radius), RingThickness(ringThickness)
{
}

void CParticleRingEmitter::addParticles(u32 now, u32 amount)
{
    for (u32 i = 0; i < amount; ++i) {
        f32 distance = drawBelow(RingThickness * 0.5f * 1000.f) * 0.001f;
        if (drawRandom() % 2 != 0)
            distance = -distance;
        distance += Radius;
        core::vector3df pos = Center + core::vector3df(distance, 0, distance);
        pos.rotateXZByDegrees((drawRandom() % 3600) * 0.1, Center);
        appendParticle(now, pos, Emission.Direction);
    }
}

} // namespace scene
} // namespace tarn
