#include "engine/scene/effects/CParticleScaleAffector.h"

#include "engine/io/IAttributes.h"

namespace tarn {
namespace scene {

CParticleScaleAffector::CParticleScaleAffector(const core::dimension2df& scaleTo) : ScaleTo(scaleTo) {}

void CParticleScaleAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!Enabled)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& particle = particles[i];
        const u32 life = particle.endTime - particle.startTime;
        const f32 t = life ? static_cast<f32>(now - particle.startTime) / static_cast<f32>(life) : 1.f;
        particle.size.Width = particle.startSize.Width + ScaleTo.Width * t;
        particle.size.Height = particle.startSize.Height + ScaleTo.Height * t;
    }
}

void CParticleScaleAffector::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions*) const
{
    out->addFloat("ScaleToWidth", ScaleTo.Width);
    out->addFloat("ScaleToHeight", ScaleTo.Height);
}

s32 CParticleScaleAffector::deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                                         io::SAttributeExchangeOptions*)
{
    ScaleTo.Width = in->getAttributeAsFloat("ScaleToWidth");
    ScaleTo.Height = in->getAttributeAsFloat("ScaleToHeight");
    return startIndex + 2;
}

} // namespace scene
} // namespace tarn
