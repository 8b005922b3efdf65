#include "engine/video/d3d/direct3DLibrary.h"

#include <windows.h>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnString.h"

namespace tarn {
namespace video {

void* loadLibraryFunction(const c8* libraryName, const c8* functionName, bool* libraryFound)
{
    const HMODULE library = LoadLibraryA(libraryName);
    if (libraryFound)
        *libraryFound = library != nullptr;
    if (!library)
        return nullptr;
    void* function = reinterpret_cast<void*>(GetProcAddress(library, functionName));
    if (!function)
        FreeLibrary(library);
    return function;
}

void* loadDirect3DFunction(const c8* libraryName, const c8* functionName)
{
    bool libraryFound = false;
    void* function = loadLibraryFunction(libraryName, functionName, &libraryFound);
    if (!libraryFound)
        logText((core::stringc("Error, could not load ") + libraryName + ".").c_str(), LOG_ERROR);
    else if (!function)
        logText((core::stringc("Error, could not get proc adress of ") + functionName + ".").c_str(), LOG_ERROR);
    return function;
}

} // namespace video
} // namespace tarn
