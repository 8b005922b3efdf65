// <windows.h> for the engine's Win32 sources. The console header defines MOUSE_MOVED as a
// macro, which would hide the engine's mouse event of that name.
#ifndef TARN_CORE_TARN_WINDOWS_H
#define TARN_CORE_TARN_WINDOWS_H

#include <windows.h>

#ifdef MOUSE_MOVED
#undef MOUSE_MOVED
#endif

#endif // TARN_CORE_TARN_WINDOWS_H
