// One particle of a particle system: where it is, how it moves per millisecond, when it
// was born and dies, and its colour and quad size now and at birth.
#ifndef TARN_SCENE_S_PARTICLE_H
#define TARN_SCENE_S_PARTICLE_H

#include "engine/core/dimension2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace scene {

struct SParticle
{
    // World space for global particles, node space for local ones.
    core::vector3df pos;
    core::vector3df vector;
    u32 startTime;
    u32 endTime;
    video::SColor color;
    video::SColor startColor;
    core::vector3df startVector;
    core::dimension2df size;
    core::dimension2df startSize;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_S_PARTICLE_H
