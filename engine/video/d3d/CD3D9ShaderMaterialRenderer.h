// A material drawn by Direct3D assembly programs: a vertex program, a pixel program or both,
// fed by a constant callback, over the fixed-function states of a base material type.
#ifndef TARN_VIDEO_D3D_C_D3D9_SHADER_MATERIAL_RENDERER_H
#define TARN_VIDEO_D3D_C_D3D9_SHADER_MATERIAL_RENDERER_H

#include <d3dx9shader.h>

#include "engine/core/tarnLog.h"
#include "engine/video/EDriverFeatures.h"
#include "engine/video/IShaderConstantSetCallBack.h"
#include "engine/video/d3d/CD3D9MaterialRenderer.h"

namespace tarn {
namespace video {

class CD3D9ShaderMaterialRenderer : public CD3D9MaterialRenderer
{
public:
    // Assembles both programs (a null text means none) and registers itself when both
    // worked; outMaterialTypeNr is then its type, else -1.
    CD3D9ShaderMaterialRenderer(IDirect3DDevice9* device, CD3D9Driver* driver, s32& outMaterialTypeNr,
                                const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial, s32 userData);
    ~CD3D9ShaderMaterialRenderer() override;

    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    bool OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) override;
    void OnUnsetMaterial() override;
    bool isTransparent() const override;

protected:
    // Creates no programs; for derived renderers.
    CD3D9ShaderMaterialRenderer(IDirect3DDevice9* device, CD3D9Driver* driver, IShaderConstantSetCallBack* callback,
                                IMaterialRenderer* baseMaterial, s32 userData);

    void init(s32& outMaterialTypeNr, const c8* vertexShaderProgram, const c8* pixelShaderProgram);
    // The callback's constants, when there is a callback and a shader to feed.
    void setConstants(IMaterialRendererServices* services);

    // ---- for the built-in normal-map and parallax-map materials ------------------------
    // Registers the renderer whatever happens (out -1 when its programs failed). The first
    // type of the kind (firstType: the first normal-map or parallax-map type) assembles the
    // kind's programs, later ones share its shaders.
    void registerBuiltIn(s32& outMaterialTypeNr, u32 firstType);
    // Before the base destructor of a built-in renderer: forgets itself as callback.
    void releaseBuiltIn(IShaderConstantSetCallBack* self);

    IShaderConstantSetCallBack* CallBack;
    IMaterialRenderer* BaseMaterial;
    IDirect3DVertexShader9* VertexShader;
    IDirect3DVertexShader9* OldVertexShader;
    IDirect3DPixelShader9* PixelShader;
    s32 UserData;

private:
    // The assembly programs of the built-in kind whose first type is firstType, the normal
    // map's pixel program by the driver's version.
    void initBuiltIn(s32& outMaterialTypeNr, u32 firstType);
    bool createVertexShader(const c8* program);
    bool createPixelShader(const c8* program);
};

// What the built-in normal-map and parallax-map renderers (CD3DBuiltInShaderRenderer.h) take of
// Direct3D 9.
struct SD3D9BuiltInShaders
{
    using Renderer = CD3D9ShaderMaterialRenderer;
    using Device = IDirect3DDevice9;
    using Driver = CD3D9Driver;
};

template <typename TInterface>
void releaseAndClear(TInterface*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Logs the text of a compiler's message buffer.
void logBufferText(ID3DXBuffer* buffer);

// Hands the program code a compiler made to create (a device's shader creation), logs
// createFailure when there is no code or create fails, and releases the code.
template <typename TCreate>
bool createShaderFromCode(ID3DXBuffer* code, const c8* createFailure, TCreate create)
{
    const bool created = code && SUCCEEDED(create(static_cast<const DWORD*>(code->GetBufferPointer())));
    if (!created)
        logText(createFailure, LOG_INFORMATION);
    releaseAndClear(code);
    return created;
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_SHADER_MATERIAL_RENDERER_H
