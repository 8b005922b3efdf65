// The vertex constants both drivers' built-in normal-map and parallax-map programs read.
#ifndef TARN_VIDEO_BUILT_IN_SHADER_CONSTANTS_H
#define TARN_VIDEO_BUILT_IN_SHADER_CONSTANTS_H

namespace tarn {
namespace video {

class IMaterialRendererServices;

// Vertex registers 0 to 3 (world, transposed), 8 to 11 (projection x view x world,
// transposed) and 12 to 15 (position and colour of two dynamic lights, w = 1 / radius²;
// black lights of radius 1 where there are none).
void setTransformAndLightConstants(IMaterialRendererServices* services);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_BUILT_IN_SHADER_CONSTANTS_H
