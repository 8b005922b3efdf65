// Blends particle colours from their start colour to a target colour over the last
// milliseconds of their lives.
#ifndef TARN_SCENE_C_PARTICLE_FADE_OUT_AFFECTOR_H
#define TARN_SCENE_C_PARTICLE_FADE_OUT_AFFECTOR_H

#include "engine/scene/effects/IParticleFadeOutAffector.h"

namespace tarn {
namespace scene {

class CParticleFadeOutAffector : public IParticleFadeOutAffector
{
public:
    // A fade-out time of 0 becomes 1 ms.
    CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime);

    void affect(u32 now, SParticle* particles, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_FADE_OUT; }

    void setTargetColor(const video::SColor& targetColor) override { TargetColor = targetColor; }
    void setFadeOutTime(f32 fadeOutTime) override { FadeOutTime = fadeOutTime; }
    const video::SColor& getTargetColor() const override { return TargetColor; }
    f32 getFadeOutTime() const override { return FadeOutTime; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    s32 deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                     io::SAttributeExchangeOptions* options = nullptr) override;

private:
    video::SColor TargetColor;
    f32 FadeOutTime;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_FADE_OUT_AFFECTOR_H
