#include "engine/video/d3d/CD3D8ShaderMaterialRenderer.h"

#include "engine/video/IMaterialRendererServices.h"

namespace tarn {
namespace video {

CD3D8ShaderMaterialRenderer::CD3D8ShaderMaterialRenderer(IDirect3DDevice8* device, s32& outMaterialTypeNr,
                                                         const c8* /*vertexShaderProgram*/,
                                                         const c8* /*pixelShaderProgram*/,
                                                         IShaderConstantSetCallBack* callback,
                                                         IMaterialRenderer* baseMaterial, s32 userData)
    : CD3D8ShaderMaterialRenderer(device, nullptr, callback, baseMaterial, userData)
{
    outMaterialTypeNr = -1;
}

CD3D8ShaderMaterialRenderer::CD3D8ShaderMaterialRenderer(IDirect3DDevice8* /*device*/, IVideoDriver* driver,
                                                         IShaderConstantSetCallBack* callback,
                                                         IMaterialRenderer* baseMaterial, s32 /*userData*/)
    : Driver(driver), CallBack(callback), BaseMaterial(baseMaterial)
{
    if (CallBack)
        CallBack->grab();
    if (BaseMaterial)
        BaseMaterial->grab();
}

CD3D8ShaderMaterialRenderer::~CD3D8ShaderMaterialRenderer()
{
    if (CallBack)
        CallBack->drop();
    if (BaseMaterial)
        BaseMaterial->drop();
}

void CD3D8ShaderMaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                bool resetAllRenderstates, IMaterialRendererServices* services)
{
    if ((material.MaterialType != lastMaterial.MaterialType || resetAllRenderstates) && BaseMaterial)
        BaseMaterial->OnSetMaterial(material, material, true, services);
    if (CallBack)
        CallBack->OnSetMaterial(material);
    services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
}

// No program takes constants.
bool CD3D8ShaderMaterialRenderer::OnRender(IMaterialRendererServices* /*services*/, E_VERTEX_TYPE /*vertexType*/)
{
    return true;
}

void CD3D8ShaderMaterialRenderer::OnUnsetMaterial()
{
    if (BaseMaterial)
        BaseMaterial->OnUnsetMaterial();
}

bool CD3D8ShaderMaterialRenderer::isTransparent() const
{
    return BaseMaterial && BaseMaterial->isTransparent();
}

void CD3D8ShaderMaterialRenderer::registerBuiltIn(s32& outMaterialTypeNr, u32 firstType)
{
    const bool firstOfKind = firstType >= Driver->getMaterialRendererCount();
    const s32 type = Driver->addMaterialRenderer(this);
    outMaterialTypeNr = firstOfKind ? -1 : type;
}

void CD3D8ShaderMaterialRenderer::releaseBuiltIn(IShaderConstantSetCallBack* self)
{
    if (CallBack == self)
        CallBack = nullptr;
}

} // namespace video
} // namespace tarn
