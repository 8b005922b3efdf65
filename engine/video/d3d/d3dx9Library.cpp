#include "engine/video/d3d/d3dx9Library.h"

#include "engine/core/tarnLog.h"
#include "engine/video/d3d/direct3DLibrary.h"

namespace tarn {
namespace video {

namespace {

const char* const ExtensionLibrary = "d3dx9_30.dll";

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
            Function = reinterpret_cast<TFunction>(loadLibraryFunction(ExtensionLibrary, Name));
            if (!Function) {
                LoadFailed = true;
                logTextWithHint(FailureText, ExtensionLibrary, LOG_ERROR);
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
