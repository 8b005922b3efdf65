// Blends particle colours towards a target colour in the last part of their lives.
#ifndef TARN_SCENE_I_PARTICLE_FADE_OUT_AFFECTOR_H
#define TARN_SCENE_I_PARTICLE_FADE_OUT_AFFECTOR_H

#include "engine/scene/effects/IParticleAffector.h"

namespace tarn {
namespace scene {

class IParticleFadeOutAffector : public IParticleAffector
{
public:
    virtual void setTargetColor(const video::SColor& targetColor) = 0;
    virtual void setFadeOutTime(f32 fadeOutTime) = 0;
    virtual const video::SColor& getTargetColor() const = 0;
    virtual f32 getFadeOutTime() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_FADE_OUT_AFFECTOR_H
