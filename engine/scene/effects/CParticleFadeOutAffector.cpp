#include "engine/scene/effects/CParticleFadeOutAffector.h"

#include "engine/scene/effects/particleAffectorSupport.h"

namespace tarn {
namespace scene {

CParticleFadeOutAffector::CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
    : TargetColor(targetColor), FadeOutTime(fadeOutTime ? static_cast<f32>(fadeOutTime) : 1.f)
{
}

void CParticleFadeOutAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!Enabled)
        return;
    for (u32 i = 0; i < count; ++i) {
        // A particle past its end has a huge unsigned remainder and keeps its colour.
        const f32 remaining = static_cast<f32>(particles[i].endTime - now);
        if (FadeOutTime > remaining)
            particles[i].color = particles[i].startColor.getInterpolated(TargetColor, remaining / FadeOutTime);
    }
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions*) const
{
    out->addColor("TargetColor", TargetColor);
    out->addFloat("FadeOutTime", FadeOutTime);
}

s32 CParticleFadeOutAffector::deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                                           io::SAttributeExchangeOptions*)
{
    if (!isAttributeAt(in, startIndex, "TargetColor"))
        return startIndex;
    TargetColor = in->getAttributeAsColor(startIndex);
    if (!isAttributeAt(in, startIndex + 1, "FadeOutTime"))
        return startIndex + 1;
    FadeOutTime = in->getAttributeAsFloat(startIndex + 1);
    return startIndex + 2;
}

} // namespace scene
} // namespace tarn
