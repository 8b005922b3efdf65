// Textures of the Direct3D 9 driver: an image uploaded into a managed Direct3D texture
// (with box-filtered or device-made mip levels), or a render target in the default pool
// with a depth-stencil surface that the driver shares among targets.
#ifndef TARN_VIDEO_D3D_C_D3D9_TEXTURE_H
#define TARN_VIDEO_D3D_C_D3D9_TEXTURE_H

#include <d3d9.h>

#include "engine/video/d3d/CD3DTexture.h"

namespace tarn {
namespace video {

class CD3D9Driver;
struct SDepthSurface;

struct SD3D9TextureApi
{
    using Device = IDirect3DDevice9;
    using Texture = IDirect3DTexture9;
    using Surface = IDirect3DSurface9;
    using SurfaceDesc = D3DSURFACE_DESC;
    using LockedRect = D3DLOCKED_RECT;
    using Format = D3DFORMAT;
    static constexpr D3DFORMAT A8R8G8B8 = D3DFMT_A8R8G8B8;
    static constexpr D3DFORMAT R8G8B8 = D3DFMT_R8G8B8;
    static constexpr D3DFORMAT A1R5G5B5 = D3DFMT_A1R5G5B5;
    static constexpr D3DFORMAT R5G6B5 = D3DFMT_R5G6B5;
};

class CD3D9Texture : public CD3DTexture<SD3D9TextureApi>
{
public:
    // A texture from image, made with the driver's texture creation flags; the caller keeps
    // its image. Without an image the texture stays empty.
    CD3D9Texture(IImage* image, CD3D9Driver* driver, u32 flags, const c8* name);
    // A render target of size (raised to powers of two where the device needs them).
    CD3D9Texture(CD3D9Driver* driver, const core::dimension2d<s32>& size, const c8* name);
    ~CD3D9Texture() override;

    void* lock(bool readOnly = false) override;
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_DIRECT3D9; }

    IDirect3DTexture9* getDX9Texture() const { return Texture; }

    // After a device reset.
    void createRenderTarget();

    // The depth surface that the driver chose for this render target; the texture takes
    // over one reference, and gives it back to the driver when it goes.
    void setDepthSurface(SDepthSurface* surface);
    SDepthSurface* getDepthSurface() const { return DepthSurface; }

private:
    CD3D9Texture(CD3D9Driver* driver, const c8* name);

    bool createTexture(u32 flags, IImage* image) override;
    // Fills the levels from level on with the box filter (or has the device make them).
    bool createMipMaps(u32 level) override;
    // Null on success, else what failed.
    const c8* copyRenderTargetToSystemMemory();
    void setPitch(D3DFORMAT format);

    CD3D9Driver* Driver;
    SDepthSurface* DepthSurface;
    bool HardwareMipMaps;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_TEXTURE_H
