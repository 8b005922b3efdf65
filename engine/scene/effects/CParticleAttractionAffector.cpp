#include "engine/scene/effects/CParticleAttractionAffector.h"

namespace tarn {
namespace scene {

CParticleAttractionAffector::CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
                                                         bool affectX, bool affectY, bool affectZ)
    : Point(point), Speed(speed), Attract(attract), AffectX(affectX), AffectY(affectY), AffectZ(affectZ)
{
}

void CParticleAttractionAffector::affect(u32 now, SParticle* particles, u32 count)
{
    f32 seconds;
    if (!Clock.advance(now, seconds) || !Enabled)
        return;
    for (u32 i = 0; i < count; ++i) {
        core::vector3df& pos = particles[i].pos;
        core::vector3df step = (Point - pos).normalize() * (Speed * seconds);
        if (!Attract)
            step = -step;
        if (AffectX)
            pos.X += step.X;
        if (AffectY)
            pos.Y += step.Y;
        if (AffectZ)
            pos.Z += step.Z;
    }
}

} // namespace scene
} // namespace tarn
