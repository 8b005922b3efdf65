// A dynamic light.
#ifndef TARN_VIDEO_S_LIGHT_H
#define TARN_VIDEO_S_LIGHT_H

#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {

enum E_LIGHT_TYPE
{
    ELT_POINT = 0,
    ELT_SPOT,
    // The light comes from minus Direction.
    ELT_DIRECTIONAL
};

struct SLight
{
    SLight()
        : AmbientColor(0.f, 0.f, 0.f), DiffuseColor(1.f, 1.f, 1.f), SpecularColor(1.f, 1.f, 1.f),
          Attenuation(1.f, 0.f, 0.f), OuterCone(45.f), InnerCone(0.f), Falloff(2.f), Position(0.f, 0.f, 0.f),
          Direction(0.f, 0.f, 1.f), Radius(100.f), Type(ELT_POINT), CastShadows(true)
    {
    }

    SColorf AmbientColor;
    SColorf DiffuseColor;
    SColorf SpecularColor;
    // Constant, linear and quadratic attenuation.
    core::vector3df Attenuation;
    // Degrees.
    f32 OuterCone;
    f32 InnerCone;
    f32 Falloff;
    core::vector3df Position;
    core::vector3df Direction;
    f32 Radius;
    u32 Type;
    bool CastShadows;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_S_LIGHT_H
