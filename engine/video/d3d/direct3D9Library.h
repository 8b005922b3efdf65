// Direct3D 9 is loaded at run time: no program imports d3d9.dll, so the engine starts on
// machines without it and falls back to another driver.
#ifndef TARN_VIDEO_D3D_DIRECT3D9_LIBRARY_H
#define TARN_VIDEO_D3D_DIRECT3D9_LIBRARY_H

#include <d3d9.h>

namespace tarn {
namespace video {

// Wraps the object that "Direct3DCreate9" made and answers the one the driver uses: a
// layer between the driver and Direct3D (tests record and alter calls through it).
using Direct3D9Wrapper = IDirect3D9* (*)(IDirect3D9* created);

// Null restores direct use.
void setDirect3D9Wrapper(Direct3D9Wrapper wrapper);

// The Direct3D 9 object of SDK version 32, or null with the failing step logged. The
// library stays loaded.
IDirect3D9* createDirect3D9();

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_DIRECT3D9_LIBRARY_H
