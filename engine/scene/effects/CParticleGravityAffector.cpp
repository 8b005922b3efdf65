#include "engine/scene/effects/CParticleGravityAffector.h"

#include "engine/scene/effects/particleAffectorSupport.h"

namespace tarn {
namespace scene {

CParticleGravityAffector::CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost)
    : Gravity(gravity), TimeForceLost(static_cast<f32>(timeForceLost))
{
}

void CParticleGravityAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!Enabled)
        return;
    for (u32 i = 0; i < count; ++i) {
        const f32 age = static_cast<f32>(now - particles[i].startTime);
        const f32 t = TimeForceLost > 0.f ? core::clamp(age / TimeForceLost, 0.f, 1.f) : 1.f;
        particles[i].vector = particles[i].startVector * (1.f - t) + Gravity * t;
    }
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions*) const
{
    out->addVector3d("Gravity", Gravity);
    out->addFloat("TimeForceLost", TimeForceLost);
}

s32 CParticleGravityAffector::deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                                           io::SAttributeExchangeOptions*)
{
    if (!isAttributeAt(in, startIndex, "Gravity"))
        return startIndex;
    Gravity = in->getAttributeAsVector3d(startIndex);
    if (!isAttributeAt(in, startIndex + 1, "TimeForceLost"))
        return startIndex + 1;
    TimeForceLost = in->getAttributeAsFloat(startIndex + 1);
    return startIndex + 2;
}

} // namespace scene
} // namespace tarn
