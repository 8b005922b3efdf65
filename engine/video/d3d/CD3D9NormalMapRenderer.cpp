#include "engine/video/d3d/CD3D9NormalMapRenderer.h"

#include "engine/video/EMaterialTypes.h"
#include "engine/video/d3d/CD3D9Driver.h"
#include "engine/video/d3d/d3d9BuiltInShaders.h"
#include "engine/video/d3d/d3dBuiltInShaderConstants.h"

namespace tarn {
namespace video {

CD3D9NormalMapRenderer::CD3D9NormalMapRenderer(IDirect3DDevice9* device, CD3D9Driver* driver,
                                               s32& outMaterialTypeNr, IMaterialRenderer* baseMaterial)
    : CD3D9ShaderMaterialRenderer(device, driver, nullptr, baseMaterial, 0)
{
    CallBack = this;
    const c8* pixelShader =
        driver->queryFeature(EVDF_PIXEL_SHADER_2_0) ? NormalMapPixelShader_2_0 : NormalMapPixelShader_1_1;
    registerBuiltIn(outMaterialTypeNr, EVDF_PIXEL_SHADER_1_1, EMT_NORMALMAP_SOLID, NormalMapVertexShader,
                    pixelShader);
}

CD3D9NormalMapRenderer::~CD3D9NormalMapRenderer()
{
    if (CallBack == this)
        CallBack = nullptr;
}

bool CD3D9NormalMapRenderer::OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType)
{
    return renderTangentVertices(services, vertexType,
                                 "Error: Normal map renderer only supports vertices of type EVT_TANGENTS");
}

s32 CD3D9NormalMapRenderer::getRenderCapability() const
{
    return builtInShadersSupported(EVDF_PIXEL_SHADER_1_1) ? 0 : 1;
}

void CD3D9NormalMapRenderer::OnSetConstants(IMaterialRendererServices* services, s32 /*userData*/)
{
    setNormalMapConstants(services);
}

} // namespace video
} // namespace tarn
