// The emission rule that all particle emitters share: the rate range, the time gathered
// between emissions, and the random start values (deviation, lifetime, colour, size) of a
// new particle. Random numbers come from the engine's one generator, drawn in a fixed order
// so that a run repeats exactly.
#ifndef TARN_SCENE_C_PARTICLE_EMISSION_H
#define TARN_SCENE_C_PARTICLE_EMISSION_H

#include "engine/scene/effects/SParticle.h"

namespace tarn {
namespace io {
class IAttributes;
} // namespace io

namespace scene {

// A fresh draw of the engine's generator as an unsigned value.
u32 drawRandom();

// The float remainder of a fresh draw divided by limit, from 0 up to (not including) limit;
// a zero limit still draws and gives 0.
f32 drawBelow(f32 limit);

class CParticleEmission
{
public:
    CParticleEmission(const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                      video::SColor minStartColor, video::SColor maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                      s32 maxAngleDegrees, const core::dimension2df& minStartSize,
                      const core::dimension2df& maxStartSize);

    // Adds the elapsed time and, when more than one interval of the drawn rate has gathered,
    // restarts the gathering and returns how many particles are due: the time in intervals,
    // rounded and cut to twice the highest rate. 0 when none are due. With oneAtMost, a due
    // emission is always a single particle.
    u32 takeDueAmount(u32 timeSinceLastCall, bool oneAtMost);

    // Fills particle for a birth at now from pos, moving by vector before the deviation.
    void completeParticle(SParticle& particle, u32 now, const core::vector3df& pos,
                          const core::vector3df& vector) const;

    // The attributes that the point and box emitters exchange. Reading orders the ranges and
    // keeps the rates within 1 to 200; it returns the index of the last attribute it reads.
    void writeAttributes(io::IAttributes* out) const;
    s32 readAttributes(io::IAttributes* in);

    core::vector3df Direction;
    u32 MinParticlesPerSecond;
    u32 MaxParticlesPerSecond;
    video::SColor MinStartColor;
    video::SColor MaxStartColor;
    u32 MinLifeTime;
    u32 MaxLifeTime;
    s32 MaxAngleDegrees;
    core::dimension2df MinStartSize;
    core::dimension2df MaxStartSize;
    u32 Time;

private:
    core::vector3df deviate(core::vector3df vector) const;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_EMISSION_H
