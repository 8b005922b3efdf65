#include "engine/video/opengl/shaderMessages.h"

#include <cstdarg>
#include <cstdio>

namespace tarn {
namespace video {

void formatShaderMessage(ShaderMessageBuffer& buffer, const c8* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    if (std::vsnprintf(buffer, ShaderMessageLength, format, arguments) < 0)
        buffer[0] = 0;
    va_end(arguments);
}

} // namespace video
} // namespace tarn
