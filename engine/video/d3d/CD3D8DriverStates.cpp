// The Direct3D 8 side of the shared driver: how its states, draws and screenshot reach the
// device, and its instantiation.
#include "engine/video/d3d/CD3D8Driver.h"

#include "engine/video/d3d/CD3D8Texture.h"
#include "engine/video/d3d/CD3DDriverDraw.h"

namespace tarn {
namespace video {

IDirect3DBaseTexture8* SD3D8Api::textureOf(const ITexture* texture)
{
    return static_cast<const CD3D8Texture*>(texture)->getDX8Texture();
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
