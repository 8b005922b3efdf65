#include "engine/video/d3d/CD3D9ShaderMaterialRenderer.h"

#include <cstring>
#include <string>

#include "engine/core/tarnLog.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/d3d/CD3D9Driver.h"
#include "engine/video/d3d/d3d9BuiltInShaders.h"
#include "engine/video/d3d/d3dx9Library.h"

namespace tarn {
namespace video {

namespace {

// Assembles program and hands the code to create. Null programs need nothing.
template <typename TCreate>
bool createShader(const c8* program, const c8* compileFailure, const c8* createFailure, TCreate create)
{
    if (!program)
        return true;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    assembleShader(program, static_cast<UINT>(std::strlen(program)), nullptr, nullptr, 0, &code, &errors);
    if (errors) {
        logText(compileFailure, LOG_INFORMATION);
        logBufferText(errors);
        releaseAndClear(code);
        releaseAndClear(errors);
        return false;
    }
    return createShaderFromCode(code, createFailure, create);
}

} // namespace

void logBufferText(ID3DXBuffer* buffer)
{
    const std::string text(static_cast<const char*>(buffer->GetBufferPointer()), buffer->GetBufferSize());
    logText(text.c_str(), LOG_INFORMATION);
}

CD3D9ShaderMaterialRenderer::CD3D9ShaderMaterialRenderer(IDirect3DDevice9* device, CD3D9Driver* driver,
                                                         s32& outMaterialTypeNr, const c8* vertexShaderProgram,
                                                         const c8* pixelShaderProgram,
                                                         IShaderConstantSetCallBack* callback,
                                                         IMaterialRenderer* baseMaterial, s32 userData)
    : CD3D9ShaderMaterialRenderer(device, driver, callback, baseMaterial, userData)
{
    init(outMaterialTypeNr, vertexShaderProgram, pixelShaderProgram);
}

CD3D9ShaderMaterialRenderer::CD3D9ShaderMaterialRenderer(IDirect3DDevice9* device, CD3D9Driver* driver,
                                                         IShaderConstantSetCallBack* callback,
                                                         IMaterialRenderer* baseMaterial, s32 userData)
    : CD3D9MaterialRenderer(device, driver), CallBack(callback), BaseMaterial(baseMaterial), VertexShader(nullptr),
      OldVertexShader(nullptr), PixelShader(nullptr), UserData(userData)
{
    if (CallBack)
        CallBack->grab();
    if (BaseMaterial)
        BaseMaterial->grab();
}

CD3D9ShaderMaterialRenderer::~CD3D9ShaderMaterialRenderer()
{
    if (CallBack)
        CallBack->drop();
    releaseAndClear(VertexShader);
    releaseAndClear(OldVertexShader);
    releaseAndClear(PixelShader);
    if (BaseMaterial)
        BaseMaterial->drop();
}

void CD3D9ShaderMaterialRenderer::init(s32& outMaterialTypeNr, const c8* vertexShaderProgram,
                                       const c8* pixelShaderProgram)
{
    outMaterialTypeNr = -1;
    if (createVertexShader(vertexShaderProgram) && createPixelShader(pixelShaderProgram))
        outMaterialTypeNr = Driver->addMaterialRenderer(this);
}

bool CD3D9ShaderMaterialRenderer::createVertexShader(const c8* program)
{
    return createShader(program, "Vertex shader compilation failed:", "Could not create vertex shader.",
                        [this](const DWORD* code) { return Device->CreateVertexShader(code, &VertexShader); });
}

bool CD3D9ShaderMaterialRenderer::createPixelShader(const c8* program)
{
    return createShader(program, "Pixel shader compilation failed:", "Could not create pixel shader.",
                        [this](const DWORD* code) { return Device->CreatePixelShader(code, &PixelShader); });
}

void CD3D9ShaderMaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                bool resetAllRenderstates, IMaterialRendererServices* services)
{
    if (resetAllRenderstates || material.MaterialType != lastMaterial.MaterialType) {
        if (VertexShader) {
            releaseAndClear(OldVertexShader);
            Device->GetVertexShader(&OldVertexShader);
            if (FAILED(Device->SetVertexShader(VertexShader)))
                logText("Could not set vertex shader.", LOG_INFORMATION);
        }
        if (PixelShader && FAILED(Device->SetPixelShader(PixelShader)))
            logText("Could not set pixel shader.", LOG_INFORMATION);
        if (BaseMaterial)
            BaseMaterial->OnSetMaterial(material, material, true, services);
    }
    if (CallBack)
        CallBack->OnSetMaterial(material);
    services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
}

void CD3D9ShaderMaterialRenderer::setConstants(IMaterialRendererServices* services)
{
    if (CallBack && (VertexShader || PixelShader))
        CallBack->OnSetConstants(services, UserData);
}

bool CD3D9ShaderMaterialRenderer::OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE /*vertexType*/)
{
    setConstants(services);
    return true;
}

void CD3D9ShaderMaterialRenderer::OnUnsetMaterial()
{
    if (VertexShader) {
        Device->SetVertexShader(OldVertexShader);
        releaseAndClear(OldVertexShader);
    }
    if (PixelShader)
        Device->SetPixelShader(nullptr);
    if (BaseMaterial)
        BaseMaterial->OnUnsetMaterial();
}

bool CD3D9ShaderMaterialRenderer::isTransparent() const
{
    return BaseMaterial && BaseMaterial->isTransparent();
}

void CD3D9ShaderMaterialRenderer::registerBuiltIn(s32& outMaterialTypeNr, u32 firstType)
{
    if (firstType < Driver->getMaterialRendererCount()) {
        const auto* first = static_cast<CD3D9ShaderMaterialRenderer*>(Driver->getMaterialRenderer(firstType));
        VertexShader = first->VertexShader;
        PixelShader = first->PixelShader;
        if (VertexShader)
            VertexShader->AddRef();
        if (PixelShader)
            PixelShader->AddRef();
        outMaterialTypeNr = Driver->addMaterialRenderer(this);
        return;
    }
    initBuiltIn(outMaterialTypeNr, firstType);
    if (outMaterialTypeNr == -1)
        Driver->addMaterialRenderer(this);
}

void CD3D9ShaderMaterialRenderer::initBuiltIn(s32& outMaterialTypeNr, u32 firstType)
{
    if (firstType == EMT_NORMALMAP_SOLID)
        init(outMaterialTypeNr, NormalMapVertexShader,
             Driver->queryFeature(EVDF_PIXEL_SHADER_2_0) ? NormalMapPixelShader_2_0 : NormalMapPixelShader_1_1);
    else
        init(outMaterialTypeNr, ParallaxMapVertexShader, ParallaxMapPixelShader);
}

void CD3D9ShaderMaterialRenderer::releaseBuiltIn(IShaderConstantSetCallBack* self)
{
    if (CallBack == self)
        CallBack = nullptr;
}

} // namespace video
} // namespace tarn
