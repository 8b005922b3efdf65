// The constants the Direct3D drivers' built-in normal-map and parallax-map programs read,
// set through the material renderer services; shared by both Direct3D versions.
#ifndef TARN_VIDEO_D3D_D3D_BUILT_IN_SHADER_CONSTANTS_H
#define TARN_VIDEO_D3D_D3D_BUILT_IN_SHADER_CONSTANTS_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

class IMaterialRendererServices;

// The transform and light registers (0-3, 8-15) and register 95 (one half).
void setNormalMapConstants(IMaterialRendererServices* services);

// The normal-map registers, the eye position (4), the x flip (96) and the pixel register 6
// holding the height scale (0.02 for a scale of 0).
void setParallaxMapConstants(IMaterialRendererServices* services, f32 scale);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_D3D_BUILT_IN_SHADER_CONSTANTS_H
