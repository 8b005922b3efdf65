// The message buffer through which the shader renderers log what the driver says about
// their programs. Driver texts can be long; they are cut to the buffer.
#ifndef TARN_VIDEO_OPENGL_SHADER_MESSAGES_H
#define TARN_VIDEO_OPENGL_SHADER_MESSAGES_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

// Characters of a message, the terminator included.
const u32 ShaderMessageLength = 2048;

using ShaderMessageBuffer = c8[ShaderMessageLength];

// printf-style formatting into buffer; what does not fit is cut, and the text always ends
// with its terminator.
void formatShaderMessage(ShaderMessageBuffer& buffer, const c8* format, ...);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_SHADER_MESSAGES_H
