#include "engine/scene/effects/CParticleRotationAffector.h"

namespace tarn {
namespace scene {

CParticleRotationAffector::CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint)
    : PivotPoint(pivotPoint), Speed(speed)
{
}

void CParticleRotationAffector::affect(u32 now, SParticle* particles, u32 count)
{
    f32 seconds;
    if (!Clock.advance(now, seconds) || !Enabled)
        return;
    for (u32 i = 0; i < count; ++i) {
        core::vector3df& pos = particles[i].pos;
        if (Speed.X != 0.f)
            pos.rotateYZByDegrees(seconds * Speed.X, PivotPoint);
        if (Speed.Y != 0.f)
            pos.rotateXZByDegrees(seconds * Speed.Y, PivotPoint);
        if (Speed.Z != 0.f)
            pos.rotateXYByDegrees(seconds * Speed.Z, PivotPoint);
    }
}

} // namespace scene
} // namespace tarn
