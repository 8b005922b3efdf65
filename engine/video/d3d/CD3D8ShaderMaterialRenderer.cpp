#include "engine/video/d3d/CD3D8ShaderMaterialRenderer.h"

#include "engine/core/tarnLog.h"
#include "engine/video/IMaterialRendererServices.h"

namespace tarn {
namespace video {

CD3D8ShaderMaterialRenderer::CD3D8ShaderMaterialRenderer(IDirect3DDevice8* device, s32& outMaterialTypeNr,
                                                         const c8* vertexShaderProgram,
                                                         const c8* pixelShaderProgram,
                                                         IShaderConstantSetCallBack* callback,
                                                         IMaterialRenderer* baseMaterial, s32 userData)
    : CD3D8ShaderMaterialRenderer(device, nullptr, callback, baseMaterial, userData)
{
    init(outMaterialTypeNr, vertexShaderProgram, pixelShaderProgram, EVT_STANDARD);
}

CD3D8ShaderMaterialRenderer::CD3D8ShaderMaterialRenderer(IDirect3DDevice8* device, IVideoDriver* driver,
                                                         IShaderConstantSetCallBack* callback,
                                                         IMaterialRenderer* baseMaterial, s32 userData)
    : Device(device), Driver(driver), CallBack(callback), BaseMaterial(baseMaterial), VertexShader(0),
      PixelShader(0), UserData(userData), CompiledShaders(true)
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
    if (VertexShader)
        Device->DeleteVertexShader(VertexShader);
    if (PixelShader)
        Device->DeletePixelShader(PixelShader);
    if (BaseMaterial)
        BaseMaterial->drop();
}

void CD3D8ShaderMaterialRenderer::init(s32& outMaterialTypeNr, const c8* /*vertexShaderProgram*/,
                                       const c8* /*pixelShaderProgram*/, E_VERTEX_TYPE /*vertexType*/)
{
    outMaterialTypeNr = -1;
}

void CD3D8ShaderMaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                bool resetAllRenderstates, IMaterialRendererServices* services)
{
    if (material.MaterialType != lastMaterial.MaterialType || resetAllRenderstates) {
        if (VertexShader && FAILED(Device->SetVertexShader(VertexShader)))
            logText("Could not set vertex shader.", LOG_INFORMATION);
        if (PixelShader && FAILED(Device->SetPixelShader(PixelShader)))
            logText("Could not set pixel shader.", LOG_INFORMATION);
        if (BaseMaterial)
            BaseMaterial->OnSetMaterial(material, material, true, services);
    }
    if (CallBack)
        CallBack->OnSetMaterial(material);
    services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
}

bool CD3D8ShaderMaterialRenderer::OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE /*vertexType*/)
{
    if (CallBack && (VertexShader || PixelShader))
        CallBack->OnSetConstants(services, UserData);
    return true;
}

void CD3D8ShaderMaterialRenderer::OnUnsetMaterial()
{
    if (PixelShader)
        Device->SetPixelShader(0);
    if (BaseMaterial)
        BaseMaterial->OnUnsetMaterial();
}

bool CD3D8ShaderMaterialRenderer::isTransparent() const
{
    return BaseMaterial && BaseMaterial->isTransparent();
}

void CD3D8ShaderMaterialRenderer::registerBuiltIn(s32& outMaterialTypeNr, u32 firstType,
                                                  const c8* vertexShaderProgram, const c8* pixelShaderProgram)
{
    if (firstType < Driver->getMaterialRendererCount()) {
        const auto* first = static_cast<CD3D8ShaderMaterialRenderer*>(Driver->getMaterialRenderer(firstType));
        VertexShader = first->VertexShader;
        PixelShader = first->PixelShader;
        CompiledShaders = false;
        outMaterialTypeNr = Driver->addMaterialRenderer(this);
        return;
    }
    init(outMaterialTypeNr, vertexShaderProgram, pixelShaderProgram, EVT_TANGENTS);
    if (outMaterialTypeNr == -1)
        Driver->addMaterialRenderer(this);
}

void CD3D8ShaderMaterialRenderer::releaseBuiltIn(IShaderConstantSetCallBack* self)
{
    if (CallBack == self)
        CallBack = nullptr;
    if (!CompiledShaders) {
        VertexShader = 0;
        PixelShader = 0;
    }
}

} // namespace video
} // namespace tarn
