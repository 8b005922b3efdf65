#include "engine/video/d3d/d3dx9Library.h"

#include <string>

#include "engine/core/tarnLog.h"

namespace tarn {
namespace video {

namespace {

const int ExtensionLibraryVersion = 30;

// One entry point of the library: fetched on first use, never tried again after a failure.
template <typename TFunction>
struct SEntryPoint
{
    const char* Name;
    const char* FailureText;
    TFunction Function;
    bool LoadFailed;

    TFunction get()
    {
        if (!Function && !LoadFailed) {
            const std::string library = "d3dx9_" + std::to_string(ExtensionLibraryVersion) + ".dll";
            if (const HMODULE module = LoadLibraryA(library.c_str()))
                Function = reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(module, Name)));
            if (!Function) {
                LoadFailed = true;
                logTextWithHint(FailureText, library.c_str(), LOG_ERROR);
            }
        }
        return Function;
    }
};

SEntryPoint<decltype(&D3DXAssembleShader)> AssembleShader = {
    "D3DXAssembleShader", "Could not load shader function D3DXAssembleShader from dll, shaders disabled", nullptr,
    false};
SEntryPoint<decltype(&D3DXCompileShader)> CompileShader = {
    "D3DXCompileShader", "Could not load shader function D3DXCompileShader from dll, shaders disabled", nullptr,
    false};

} // namespace

HRESULT assembleShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                       DWORD flags, ID3DXBuffer** code, ID3DXBuffer** errors)
{
    if (const auto function = AssembleShader.get())
        return function(source, length, defines, include, flags, code, errors);
    return 0;
}

HRESULT compileShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                      const char* entryPoint, const char* profile, DWORD flags, ID3DXBuffer** code,
                      ID3DXBuffer** errors, ID3DXConstantTable** constants)
{
    if (const auto function = CompileShader.get())
        return function(source, length, defines, include, entryPoint, profile, flags, code, errors, constants);
    return 0;
}

} // namespace video
} // namespace tarn
