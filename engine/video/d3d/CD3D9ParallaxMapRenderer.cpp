#include "engine/video/d3d/CD3D9ParallaxMapRenderer.h"

#include "engine/video/EMaterialTypes.h"
#include "engine/video/d3d/CD3D9Driver.h"
#include "engine/video/d3d/d3d9BuiltInShaders.h"
#include "engine/video/d3d/d3dBuiltInShaderConstants.h"

namespace tarn {
namespace video {

CD3D9ParallaxMapRenderer::CD3D9ParallaxMapRenderer(IDirect3DDevice9* device, CD3D9Driver* driver,
                                                   s32& outMaterialTypeNr, IMaterialRenderer* baseMaterial)
    : CD3D9ShaderMaterialRenderer(device, driver, nullptr, baseMaterial, 0), CurrentScale(0.0f)
{
    CallBack = this;
    registerBuiltIn(outMaterialTypeNr, EVDF_PIXEL_SHADER_1_4, EMT_PARALLAX_MAP_SOLID, ParallaxMapVertexShader,
                    ParallaxMapPixelShader);
}

CD3D9ParallaxMapRenderer::~CD3D9ParallaxMapRenderer()
{
    if (CallBack == this)
        CallBack = nullptr;
}

void CD3D9ParallaxMapRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                             bool resetAllRenderstates, IMaterialRendererServices* services)
{
    CD3D9ShaderMaterialRenderer::OnSetMaterial(material, lastMaterial, resetAllRenderstates, services);
    CurrentScale = material.MaterialTypeParam;
}

bool CD3D9ParallaxMapRenderer::OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType)
{
    return renderTangentVertices(services, vertexType,
                                 "Error: Parallax map renderer only supports vertices of type EVT_TANGENTS");
}

s32 CD3D9ParallaxMapRenderer::getRenderCapability() const
{
    return builtInShadersSupported(EVDF_PIXEL_SHADER_1_4) ? 0 : 1;
}

void CD3D9ParallaxMapRenderer::OnSetConstants(IMaterialRendererServices* services, s32 /*userData*/)
{
    setParallaxMapConstants(services, CurrentScale);
}

} // namespace video
} // namespace tarn
