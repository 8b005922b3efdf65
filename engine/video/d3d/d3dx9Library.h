// The shader assembler and compiler of the Direct3D 9 extension library, loaded at run time:
// no program imports it, so machines without it lose only the shader materials.
#ifndef TARN_VIDEO_D3D_D3DX9_LIBRARY_H
#define TARN_VIDEO_D3D_D3DX9_LIBRARY_H

#include <d3dx9shader.h>

namespace tarn {
namespace video {

// D3DXAssembleShader from the library. The first call loads it; when that fails it logs one
// error line and from then on returns 0 at once, leaving the outputs untouched.
HRESULT assembleShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                       DWORD flags, ID3DXBuffer** code, ID3DXBuffer** errors);

// D3DXCompileShader from the library, loaded and failing like assembleShader.
HRESULT compileShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                      const char* entryPoint, const char* profile, DWORD flags, ID3DXBuffer** code,
                      ID3DXBuffer** errors, ID3DXConstantTable** constants);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_D3DX9_LIBRARY_H
