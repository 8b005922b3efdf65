// Shader materials of the Direct3D 8 driver. The system has no Direct3D 8 shader assembler,
// so a renderer builds no programs and never registers: adding a shader material gives -1.
// The normal-map and parallax-map renderers derive from it and draw as their base types.
#ifndef TARN_VIDEO_D3D_C_D3D8_SHADER_MATERIAL_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D8_SHADER_MATERIAL_RENDERER_H

#include <d3d8.h>

#include "engine/video/EDriverFeatures.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IShaderConstantSetCallBack.h"
#include "engine/video/IVideoDriver.h"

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

protected:
    // For the built-in renderers, which register through driver.
    CD3D8ShaderMaterialRenderer(IDirect3DDevice8* device, IVideoDriver* driver, IShaderConstantSetCallBack* callback,
                                IMaterialRenderer* baseMaterial, s32 userData);

    // ---- for the built-in normal-map and parallax-map materials ------------------------
    // Registers the renderer: outMaterialTypeNr is its type, or -1 for the first type of its
    // kind (firstType), which has no programs to build.
    void registerBuiltIn(s32& outMaterialTypeNr, u32 firstType);
    // Before the base destructor of a built-in renderer: forgets itself as callback.
    void releaseBuiltIn(IShaderConstantSetCallBack* self);

    IVideoDriver* Driver;
    IShaderConstantSetCallBack* CallBack;
    IMaterialRenderer* BaseMaterial;
};

// What the built-in normal-map and parallax-map renderers (CD3DBuiltInShaderRenderer.h) take of
// Direct3D 8: no programs, so they draw as their base types.
struct SD3D8BuiltInShaders
{
    using Renderer = CD3D8ShaderMaterialRenderer;
    using Device = IDirect3DDevice8;
    using Driver = IVideoDriver;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_SHADER_MATERIAL_RENDERER_H
