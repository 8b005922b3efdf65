// Turns particle positions about a pivot point.
#ifndef TARN_SCENE_I_PARTICLE_ROTATION_AFFECTOR_H
#define TARN_SCENE_I_PARTICLE_ROTATION_AFFECTOR_H

#include "engine/scene/effects/IParticleAffector.h"

namespace tarn {
namespace scene {

class IParticleRotationAffector : public IParticleAffector
{
public:
    virtual void setPivotPoint(const core::vector3df& point) = 0;
    virtual void setSpeed(const core::vector3df& speed) = 0;
    virtual const core::vector3df& getPivotPoint() const = 0;
    virtual const core::vector3df& getSpeed() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_ROTATION_AFFECTOR_H
