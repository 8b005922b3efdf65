// The system's OpenGL 1.1 header with the extension tokens and entry-point types. Windows'
// GL header needs its base header first.
#ifndef TARN_VIDEO_OPENGL_OPEN_GL_HEADERS_H
#define TARN_VIDEO_OPENGL_OPEN_GL_HEADERS_H

#ifdef _WIN32
#include "engine/core/tarnWindows.h"
#endif

#include <GL/gl.h>
#include <GL/glext.h>

#endif // TARN_VIDEO_OPENGL_OPEN_GL_HEADERS_H
