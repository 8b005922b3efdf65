// Textures of the Direct3D 8 driver: an image uploaded into a managed Direct3D texture with
// box-filtered mip levels, or a render target of power-of-two sides in the default pool.
// The texture reaches its driver only through IVideoDriver: the device from the exposed
// video data, the texture creation flags and the non-power-of-two feature.
#ifndef TARN_VIDEO_D3D_C_D3D8_TEXTURE_H
#define TARN_VIDEO_D3D_C_D3D8_TEXTURE_H

#include <d3d8.h>

#include "engine/video/d3d/CD3DTexture.h"

namespace tarn {
namespace video {

class IVideoDriver;

struct SD3D8TextureApi
{
    using Device = IDirect3DDevice8;
    using Texture = IDirect3DTexture8;
    using Surface = IDirect3DSurface8;
    using SurfaceDesc = D3DSURFACE_DESC;
    using LockedRect = D3DLOCKED_RECT;
    using Format = D3DFORMAT;
    static constexpr D3DFORMAT A8R8G8B8 = D3DFMT_A8R8G8B8;
    static constexpr D3DFORMAT R8G8B8 = D3DFMT_R8G8B8;
    static constexpr D3DFORMAT A1R5G5B5 = D3DFMT_A1R5G5B5;
    static constexpr D3DFORMAT R5G6B5 = D3DFMT_R5G6B5;
};

class CD3D8Texture : public CD3DTexture<SD3D8TextureApi>
{
public:
    // A texture from image, made with the driver's texture creation flags; the caller keeps
    // its image. Without an image the texture stays empty.
    CD3D8Texture(IImage* image, IVideoDriver* driver, u32 flags, const c8* name);
    // A render target of size, each side raised to a power of two.
    CD3D8Texture(IVideoDriver* driver, const core::dimension2d<s32>& size, const c8* name);

    void* lock(bool readOnly = false) override;
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_DIRECT3D8; }

    IDirect3DTexture8* getDX8Texture() const { return Texture; }

    // After a device reset.
    void createRenderTarget();

private:
    CD3D8Texture(IVideoDriver* driver, const c8* name);

    bool createTexture(u32 flags, IImage* image) override;
    // Fills the levels from level on with the box filter.
    bool createMipMaps(u32 level) override;
    // False when a render target's level 0 could not be copied to system memory.
    bool copyRenderTargetToSystemMemory();
    // The engine format and bytes per row of a texture of format.
    void setFormat(D3DFORMAT format);

    IVideoDriver* Driver;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_TEXTURE_H
