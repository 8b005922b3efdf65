#include "engine/video/d3d/CD3D8NormalMapRenderer.h"

#include "engine/video/EMaterialTypes.h"
#include "engine/video/d3d/d3dBuiltInShaderConstants.h"

namespace tarn {
namespace video {

CD3D8NormalMapRenderer::CD3D8NormalMapRenderer(IDirect3DDevice8* device, IVideoDriver* driver,
                                               s32& outMaterialTypeNr, IMaterialRenderer* baseMaterial)
    : CD3D8ShaderMaterialRenderer(device, driver, nullptr, baseMaterial, 0)
{
    CallBack = this;
    registerBuiltIn(outMaterialTypeNr, EVDF_PIXEL_SHADER_1_1, EMT_NORMALMAP_SOLID);
}

CD3D8NormalMapRenderer::~CD3D8NormalMapRenderer()
{
    releaseBuiltIn(this);
}

bool CD3D8NormalMapRenderer::OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType)
{
    return renderTangentVertices(services, vertexType,
                                 "Error: Normal map renderer only supports vertices of type EVT_TANGENTS");
}

s32 CD3D8NormalMapRenderer::getRenderCapability() const
{
    return builtInShadersSupported(EVDF_PIXEL_SHADER_1_1) ? 0 : 1;
}

void CD3D8NormalMapRenderer::OnSetConstants(IMaterialRendererServices* services, s32 /*userData*/)
{
    setNormalMapConstants(services);
}

} // namespace video
} // namespace tarn
