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
    // Creates no programs; for the built-in renderers, which register through driver.
    CD3D8ShaderMaterialRenderer(IDirect3DDevice8* device, IVideoDriver* driver, IShaderConstantSetCallBack* callback,
                                IMaterialRenderer* baseMaterial, s32 userData);

    // Would build the programs for vertices of vertexType; there is no assembler, so
    // outMaterialTypeNr is -1 and nothing else happens.
    void init(s32& outMaterialTypeNr, const c8* vertexShaderProgram, const c8* pixelShaderProgram,
              E_VERTEX_TYPE vertexType);

    // ---- for the built-in normal-map and parallax-map materials ------------------------
    // Registers the renderer whatever happens: outMaterialTypeNr is its type, or -1 when it
    // tried to build the programs for the first type of its kind (firstType). Later ones take
    // that renderer's shader handles without owning them.
    void registerBuiltIn(s32& outMaterialTypeNr, u32 firstType, const c8* vertexShaderProgram,
                         const c8* pixelShaderProgram);
    // Before the base destructor of a built-in renderer: forgets itself as callback, and the
    // shader handles it does not own.
    void releaseBuiltIn(IShaderConstantSetCallBack* self);

    IDirect3DDevice8* Device;
    IVideoDriver* Driver;
    IShaderConstantSetCallBack* CallBack;
    IMaterialRenderer* BaseMaterial;
    // Direct3D 8 shader handles; 0 for none, which is all this system makes.
    DWORD VertexShader;
    DWORD PixelShader;
    s32 UserData;
    // Built-in renderers: true when this one owns its shader handles.
    bool CompiledShaders;
};

// What the built-in normal-map and parallax-map renderers (CD3DBuiltInShaderRenderer.h) take of
// Direct3D 8: no programs, so they draw as their base types.
struct SD3D8BuiltInShaders
{
    using Renderer = CD3D8ShaderMaterialRenderer;
    using Device = IDirect3DDevice8;
    using Driver = IVideoDriver;
    static const c8* normalMapVertexShader() { return nullptr; }
    static const c8* normalMapPixelShader(const IVideoDriver* /*driver*/) { return nullptr; }
    static const c8* parallaxMapVertexShader() { return nullptr; }
    static const c8* parallaxMapPixelShader() { return nullptr; }
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_SHADER_MATERIAL_RENDERER_H
