// Turns particle positions about a pivot point, in degrees per second about the X, Y and Z
// axes in that order; movement vectors stay as they are.
#ifndef TARN_SCENE_C_PARTICLE_ROTATION_AFFECTOR_H
#define TARN_SCENE_C_PARTICLE_ROTATION_AFFECTOR_H

#include "engine/scene/effects/IParticleRotationAffector.h"
#include "engine/scene/effects/particleAffectorSupport.h"

namespace tarn {
namespace scene {

class CParticleRotationAffector : public IParticleRotationAffector
{
public:
    CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint);

    void affect(u32 now, SParticle* particles, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ROTATE; }

    void setPivotPoint(const core::vector3df& point) override { PivotPoint = point; }
    void setSpeed(const core::vector3df& speed) override { Speed = speed; }
    const core::vector3df& getPivotPoint() const override { return PivotPoint; }
    const core::vector3df& getSpeed() const override { return Speed; }

private:
    core::vector3df PivotPoint;
    core::vector3df Speed;
    SAffectorClock Clock;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_ROTATION_AFFECTOR_H
