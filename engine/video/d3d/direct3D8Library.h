// Direct3D 8 is loaded at run time: no program imports d3d8.dll, so the engine starts on
// machines without it and falls back to another driver.
#ifndef TARN_VIDEO_D3D_DIRECT3D8_LIBRARY_H
#define TARN_VIDEO_D3D_DIRECT3D8_LIBRARY_H

#include <d3d8.h>

namespace tarn {
namespace video {

// Wraps the object that "Direct3DCreate8" made and answers the one the driver uses: a
// layer between the driver and Direct3D (tests record and alter calls through it).
using Direct3D8Wrapper = IDirect3D8* (*)(IDirect3D8* created);

// Null restores direct use.
void setDirect3D8Wrapper(Direct3D8Wrapper wrapper);

// The Direct3D 8 object of SDK version 220, or null with the failing step logged. The
// library stays loaded.
IDirect3D8* createDirect3D8();

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_DIRECT3D8_LIBRARY_H
