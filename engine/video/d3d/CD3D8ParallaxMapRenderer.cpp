#include "engine/video/d3d/CD3D8ParallaxMapRenderer.h"

#include "engine/video/EMaterialTypes.h"
#include "engine/video/d3d/d3dBuiltInShaderConstants.h"

namespace tarn {
namespace video {

CD3D8ParallaxMapRenderer::CD3D8ParallaxMapRenderer(IDirect3DDevice8* device, IVideoDriver* driver,
                                                   s32& outMaterialTypeNr, IMaterialRenderer* baseMaterial)
    : CD3D8ShaderMaterialRenderer(device, driver, nullptr, baseMaterial, 0), CurrentScale(0.0f)
{
    CallBack = this;
    registerBuiltIn(outMaterialTypeNr, EVDF_PIXEL_SHADER_1_4, EMT_PARALLAX_MAP_SOLID);
}

CD3D8ParallaxMapRenderer::~CD3D8ParallaxMapRenderer()
{
    releaseBuiltIn(this);
}

void CD3D8ParallaxMapRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                             bool resetAllRenderstates, IMaterialRendererServices* services)
{
    CD3D8ShaderMaterialRenderer::OnSetMaterial(material, lastMaterial, resetAllRenderstates, services);
    CurrentScale = material.MaterialTypeParam;
}

bool CD3D8ParallaxMapRenderer::OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType)
{
    return renderTangentVertices(services, vertexType,
                                 "Error: Parallax map renderer only supports vertices of type EVT_TANGENTS");
}

s32 CD3D8ParallaxMapRenderer::getRenderCapability() const
{
    return builtInShadersSupported(EVDF_PIXEL_SHADER_1_4) ? 0 : 1;
}

void CD3D8ParallaxMapRenderer::OnSetConstants(IMaterialRendererServices* services, s32 /*userData*/)
{
    setParallaxMapConstants(services, CurrentScale);
}

} // namespace video
} // namespace tarn
