// The run-time loading both Direct3D versions share: no program imports a Direct3D library,
// so the engine starts on machines without it and falls back to another driver.
#ifndef TARN_VIDEO_D3D_DIRECT3D_LIBRARY_H
#define TARN_VIDEO_D3D_DIRECT3D_LIBRARY_H

#include <windows.h>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

// The function of that name in the library, loaded now; logs nothing. The library stays
// loaded with its function and is freed again when the function is missing. libraryFound,
// when given, tells whether the library loaded.
void* loadLibraryFunction(const c8* libraryName, const c8* functionName, bool* libraryFound = nullptr);

// The same with the failing step logged.
void* loadDirect3DFunction(const c8* libraryName, const c8* functionName);

// The Direct3D object the library's creation function makes for the SDK version, passed
// through the wrapper when there is one; null with the failing step logged.
template <class TDirect3D>
TDirect3D* createDirect3D(const c8* libraryName, const c8* functionName, UINT sdkVersion,
                          TDirect3D* (*wrapper)(TDirect3D*))
{
    using CreateFunction = TDirect3D*(WINAPI*)(UINT);
    const CreateFunction create = reinterpret_cast<CreateFunction>(loadDirect3DFunction(libraryName, functionName));
    if (!create)
        return nullptr;
    TDirect3D* direct3D = create(sdkVersion);
    if (direct3D && wrapper)
        direct3D = wrapper(direct3D);
    if (!direct3D)
        logText("Error initializing D3D.", LOG_ERROR);
    return direct3D;
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_DIRECT3D_LIBRARY_H
