// A material drawn by HLSL programs, compiled for the caller's targets, whose variables can
// be set by name.
#ifndef TARN_VIDEO_D3D_C_D3D9_HLSL_MATERIAL_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D9_HLSL_MATERIAL_RENDERER_H

#include "engine/video/d3d/CD3D9ShaderMaterialRenderer.h"

namespace tarn {
namespace video {

class CD3D9HLSLMaterialRenderer : public CD3D9ShaderMaterialRenderer
{
public:
    // Compiles both programs (a null text means none) for the targets and registers itself
    // when both worked; outMaterialTypeNr is then its type, else -1.
    CD3D9HLSLMaterialRenderer(IDirect3DDevice9* device, CD3D9Driver* driver, s32& outMaterialTypeNr,
                              const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                              u32 vsCompileTarget, const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
                              u32 psCompileTarget, IShaderConstantSetCallBack* callback,
                              IMaterialRenderer* baseMaterial, s32 userData);
    ~CD3D9HLSLMaterialRenderer() override;

    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override;
    bool setVariable(bool vertexShader, const c8* name, const f32* floats, int count) override;

private:
    bool createHLSLVertexShader(const c8* program, const c8* entryPoint, const c8* profile);
    bool createHLSLPixelShader(const c8* program, const c8* entryPoint, const c8* profile);
    void listConstants(ID3DXConstantTable* table) const;

    ID3DXConstantTable* VSConstantsTable;
    ID3DXConstantTable* PSConstantsTable;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_HLSL_MATERIAL_RENDERER_H
