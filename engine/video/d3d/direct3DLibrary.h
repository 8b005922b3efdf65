// The run-time loading both Direct3D versions share: no program imports a Direct3D library,
// so the engine starts on machines without it and falls back to another driver.
#ifndef TARN_VIDEO_D3D_DIRECT3D_LIBRARY_H
#define TARN_VIDEO_D3D_DIRECT3D_LIBRARY_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

// The function of that name in the library, loaded now (it stays loaded); null with the
// failing step logged.
void* loadDirect3DFunction(const c8* libraryName, const c8* functionName);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_DIRECT3D_LIBRARY_H
