// The ARB program texts of the built-in normal-map and parallax materials.
//
// Vertex program registers: 0 to 3 the world matrix (transposed), 12 and 13 the first
// light's position and colour (w = 1 / radius²), 14 and 15 the second light's, 16 the eye
// position (parallax). Fragment program register 0: the height scale (parallax).
// Inputs: texture coordinates 1 and 2 hold the tangent and binormal.
#ifndef TARN_VIDEO_OPENGL_OPEN_GL_BUILT_IN_PROGRAMS_H
#define TARN_VIDEO_OPENGL_OPEN_GL_BUILT_IN_PROGRAMS_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

extern const c8* const NormalMapVertexProgram;
extern const c8* const NormalMapFragmentProgram;
extern const c8* const ParallaxMapVertexProgram;
extern const c8* const ParallaxMapFragmentProgram;

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_OPEN_GL_BUILT_IN_PROGRAMS_H
