// The assembly programs of the built-in normal-map and parallax-map materials.
#ifndef TARN_VIDEO_D3D_D3D9_BUILT_IN_SHADERS_H
#define TARN_VIDEO_D3D_D3D9_BUILT_IN_SHADERS_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

extern const c8* const NormalMapVertexShader;
extern const c8* const NormalMapPixelShader_1_1;
extern const c8* const NormalMapPixelShader_2_0;
extern const c8* const ParallaxMapVertexShader;
extern const c8* const ParallaxMapPixelShader;

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_D3D9_BUILT_IN_SHADERS_H
