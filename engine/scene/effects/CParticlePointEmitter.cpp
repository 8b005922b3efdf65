#include "engine/scene/effects/CParticlePointEmitter.h"

namespace tarn {
namespace scene {

CParticlePointEmitter::CParticlePointEmitter(const CParticleEmission& emission) : CParticleEmitter(emission, true)
{
}

void CParticlePointEmitter::addParticles(u32 now, u32 /*amount*/)
{
    appendParticle(now, core::vector3df(0, 0, 0), Emission.Direction);
}

void CParticlePointEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions*) const
{
    Emission.writeAttributes(out);
}

s32 CParticlePointEmitter::deserializeAttributesByIndex(s32, io::IAttributes* in, io::SAttributeExchangeOptions*)
{
    return Emission.readAttributes(in);
}

} // namespace scene
} // namespace tarn
