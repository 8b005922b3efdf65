#include "engine/scene/effects/CParticleSphereEmitter.h"

namespace tarn {
namespace scene {

CParticleSphereEmitter::CParticleSphereEmitter(const core::vector3df& center, f32 radius,
                                               const CParticleEmission& emission)
    : CParticleEmitter(emission), Center(center), Radius(radius)
{
}

void CParticleSphereEmitter::addParticles(u32 now, u32 amount)
{
    for (u32 i = 0; i < amount; ++i) {
        const f32 distance = drawBelow(Radius * 1000.f) * 0.001f;
        core::vector3df pos = Center + core::vector3df(distance, distance, distance);
        pos.rotateXYByDegrees(drawRandom() % 360, Center);
        pos.rotateYZByDegrees(drawRandom() % 360, Center);
        pos.rotateXZByDegrees(drawRandom() % 360, Center);
        appendParticle(now, pos, Emission.Direction);
    }
}

} // namespace scene
} // namespace tarn
