// The Direct3D 8 side of the shared driver: how its states, draws and screenshot reach the
// device, and its instantiation.
#include "engine/video/d3d/CD3D8Driver.h"

#include "engine/video/d3d/CD3D8Texture.h"
#include "engine/video/d3d/CD3DDriverDraw.h"

namespace tarn {
namespace video {

namespace {

// Direct3D 8 addresses and filters textures per texture stage.
const D3DTEXTURESTAGESTATETYPE SamplerStates[ED3DSS_COUNT] = {D3DTSS_ADDRESSU,  D3DTSS_ADDRESSV,
                                                              D3DTSS_MAGFILTER, D3DTSS_MINFILTER,
                                                              D3DTSS_MIPFILTER, D3DTSS_MAXANISOTROPY};

} // namespace

HRESULT SD3D8Api::setVertexFormat(IDirect3DDevice8* device, DWORD format)
{
    return device->SetVertexShader(format);
}

void SD3D8Api::setSamplerState(IDirect3DDevice8* device, DWORD stage, E_D3D_SAMPLER_STATE state, DWORD value)
{
    device->SetTextureStageState(stage, SamplerStates[state], value);
}

IDirect3DBaseTexture8* SD3D8Api::textureOf(const ITexture* texture)
{
    return static_cast<const CD3D8Texture*>(texture)->getDX8Texture();
}

void SD3D8Api::drawFromBuffers(IDirect3DDevice8* device, D3DPRIMITIVETYPE type, u32 vertexCount, u32 primitiveCount)
{
    device->DrawIndexedPrimitive(type, 0, vertexCount, 0, primitiveCount);
}

HRESULT SD3D8Api::getDisplayMode(IDirect3DDevice8* device, D3DDISPLAYMODE& mode)
{
    return device->GetDisplayMode(&mode);
}

IDirect3DSurface8* SD3D8Api::readFrontBuffer(IDirect3DDevice8* device, u32 width, u32 height)
{
    IDirect3DSurface8* surface = nullptr;
    if (FAILED(device->CreateImageSurface(width, height, D3DFMT_A8R8G8B8, &surface)))
        return nullptr;
    if (FAILED(device->GetFrontBuffer(surface))) {
        surface->Release();
        return nullptr;
    }
    return surface;
}

void SD3D8Api::logPresentFailure(HRESULT hr)
{
    if (hr == D3DERR_DEVICELOST)
        logText("DIRECT3D8 device lost.", LOG_WARNING);
    else
        logText("DIRECT3D8 present failed.", LOG_WARNING);
}

template class CD3DDriver<SD3D8Api>;

} // namespace video
} // namespace tarn
