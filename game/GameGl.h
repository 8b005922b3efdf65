#ifndef TARN_GAME_GAMEGL_H
#define TARN_GAME_GAMEGL_H

// OpenGL 1.1 as the system's OpenGL library declares it.
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#endif // TARN_GAME_GAMEGL_H
