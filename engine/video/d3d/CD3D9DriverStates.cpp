// The Direct3D 9 side of the shared driver: how its states, draws and screenshot reach the
// device, and its instantiation; shader constants and shader materials.
#include "engine/video/d3d/CD3D9Driver.h"

#include "engine/video/d3d/CD3D9HLSLMaterialRenderer.h"
#include "engine/video/d3d/CD3D9MaterialRenderer.h"
#include "engine/video/d3d/CD3D9ShaderMaterialRenderer.h"
#include "engine/video/d3d/CD3D9Texture.h"
#include "engine/video/d3d/CD3DDriverDraw.h"

namespace tarn {
namespace video {

IDirect3DBaseTexture9* SD3D9Api::textureOf(const ITexture* texture)
{
    return static_cast<const CD3D9Texture*>(texture)->getDX9Texture();
}

void SD3D9Api::setScissor(IDirect3DDevice9* device, const core::rect<s32>* clip)
{
    if (!clip) {
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
        return;
    }
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    const RECT scissor = {clip->UpperLeftCorner.X, clip->UpperLeftCorner.Y, clip->LowerRightCorner.X,
                          clip->LowerRightCorner.Y};
    device->SetScissorRect(&scissor);
}

IDirect3DSurface9* SD3D9Api::readFrontBuffer(IDirect3DDevice9* device, u32 width, u32 height)
{
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface,
                                                   nullptr)))
        return nullptr;
    if (FAILED(device->GetFrontBufferData(0, surface))) {
        surface->Release();
        return nullptr;
    }
    return surface;
}

void SD3D9Api::logPresentFailure(HRESULT hr)
{
    if (hr == D3DERR_DEVICELOST)
        logTextWithHint("Present failed", "DIRECT3D9 device lost.", LOG_WARNING);
    else if (hr == D3DERR_INVALIDCALL)
        logTextWithHint("Present failed", "Invalid Call", LOG_WARNING);
    else
        logText("DIRECT3D9 present failed.", LOG_WARNING);
}

template class CD3DDriver<SD3D9Api>;

// ---- shader constants -------------------------------------------------------------------

void CD3D9Driver::setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
    if (data)
        Device->SetVertexShaderConstantF(startRegister, data, constantAmount);
}

void CD3D9Driver::setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
    if (data)
        Device->SetPixelShaderConstantF(startRegister, data, constantAmount);
}

bool CD3D9Driver::setVertexShaderConstant(const c8* name, const f32* floats, s32 count)
{
    if (Material.MaterialType >= MaterialRenderers.size())
        return false;
    return static_cast<CD3D9MaterialRenderer*>(MaterialRenderers[Material.MaterialType].Renderer)
        ->setVariable(true, name, floats, count);
}

bool CD3D9Driver::setPixelShaderConstant(const c8* name, const f32* floats, s32 count)
{
    if (Material.MaterialType >= MaterialRenderers.size())
        return false;
    return static_cast<CD3D9MaterialRenderer*>(MaterialRenderers[Material.MaterialType].Renderer)
        ->setVariable(false, name, floats, count);
}

// ---- shader materials -----------------------------------------------------------------

s32 CD3D9Driver::addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    s32 materialType = -1;
    IMaterialRenderer* renderer =
        new CD3D9ShaderMaterialRenderer(Device, this, materialType, vertexShaderProgram, pixelShaderProgram, callback,
                                        getMaterialRenderer(baseMaterial), userData);
    renderer->drop();
    return materialType;
}

s32 CD3D9Driver::addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                            u32 vsCompileTarget, const c8* pixelShaderProgram,
                                            const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    s32 materialType = -1;
    IMaterialRenderer* renderer = new CD3D9HLSLMaterialRenderer(
        Device, this, materialType, vertexShaderProgram, vertexShaderEntryPointName, vsCompileTarget,
        pixelShaderProgram, pixelShaderEntryPointName, psCompileTarget, callback, getMaterialRenderer(baseMaterial),
        userData);
    renderer->drop();
    return materialType;
}

} // namespace video
} // namespace tarn
