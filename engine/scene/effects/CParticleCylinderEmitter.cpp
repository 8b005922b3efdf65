#include "engine/scene/effects/CParticleCylinderEmitter.h"

namespace tarn {
namespace scene {

CParticleCylinderEmitter::CParticleCylinderEmitter(const core::vector3df& center, f32 radius,
                                                   const core::vector3df& normal, f32 length, bool outlineOnly,
                                                   const CParticleEmission& emission)
    : CParticleEmitter(emission), Center(center), Normal(normal), Radius(radius), Length(length),
      OutlineOnly(outlineOnly)
{
}

void CParticleCylinderEmitter::addParticles(u32 now, u32 amount)
{
    for (u32 i = 0; i < amount; ++i) {
        const f32 distance = OutlineOnly ? Radius : drawBelow(Radius * 1000.f) * 0.001f;
        core::vector3df pos = Center + core::vector3df(distance, 0, distance);
        pos.rotateXZByDegrees(drawRandom() % 360, Center);
        pos += Normal * (drawBelow(Length * 1000.f) * 0.001f);
        appendParticle(now, pos, Emission.Direction);
    }
}

} // namespace scene
} // namespace tarn
