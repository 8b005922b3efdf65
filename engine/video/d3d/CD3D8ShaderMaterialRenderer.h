// Shader materials of the Direct3D 8 driver. The system has no Direct3D 8 shader assembler,
// so a renderer builds no programs and never registers: adding a shader material gives -1.
#ifndef TARN_VIDEO_D3D_C_D3D8_SHADER_MATERIAL_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D8_SHADER_MATERIAL_RENDERER_H

#include <d3d8.h>

#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IShaderConstantSetCallBack.h"

namespace tarn {
namespace video {

class CD3D8ShaderMaterialRenderer : public IMaterialRenderer
{
public:
    // Holds the callback and the base material; compiles nothing, so outMaterialTypeNr is -1.
    CD3D8ShaderMaterialRenderer(IDirect3DDevice8* device, s32& outMaterialTypeNr,
                                const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial, s32 userData);
    ~CD3D8ShaderMaterialRenderer() override;

    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override;
    void OnUnsetMaterial() override;
    bool isTransparent() const override;

private:
    IDirect3DDevice8* Device;
    IShaderConstantSetCallBack* CallBack;
    IMaterialRenderer* BaseMaterial;
    // Direct3D 8 shader handles; 0 for none, which is all this system makes.
    DWORD VertexShader;
    DWORD PixelShader;
    s32 UserData;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_SHADER_MATERIAL_RENDERER_H
