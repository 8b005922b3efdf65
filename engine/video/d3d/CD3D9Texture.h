// Textures of the Direct3D 9 driver: an image uploaded into a managed Direct3D texture
// (with box-filtered or device-made mip levels), or a render target in the default pool
// with a depth-stencil surface that the driver shares among targets.
#ifndef TARN_VIDEO_D3D_C_D3D9_TEXTURE_H
#define TARN_VIDEO_D3D_C_D3D9_TEXTURE_H

#include <d3d9.h>

#include "engine/video/ITexture.h"

namespace tarn {
namespace video {

class CD3D9Driver;
struct SDepthSurface;

class CD3D9Texture : public ITexture
{
public:
    // A texture from image, made with the driver's texture creation flags; the caller keeps
    // its image. Without an image the texture stays empty.
    CD3D9Texture(IImage* image, CD3D9Driver* driver, u32 flags, const c8* name);
    // A render target of size (raised to powers of two where the device needs them).
    CD3D9Texture(CD3D9Driver* driver, const core::dimension2d<s32>& size, const c8* name);
    ~CD3D9Texture() override;

    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return ImageSize; }
    const core::dimension2d<s32>& getSize() const override { return TextureSize; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_DIRECT3D9; }
    E_COLOR_FORMAT getColorFormat() const override { return ColorFormat; }
    u32 getPitch() const override { return (u32)Pitch; }
    bool hasMipMaps() const override { return HasMipMaps; }
    void regenerateMipMapLevels() override;
    bool isRenderTarget() const override { return IsRenderTarget; }

    IDirect3DTexture9* getDX9Texture() const { return Texture; }
    // Level 0 of a render target, without a reference for the caller; null for others.
    IDirect3DSurface9* getRenderTargetSurface() const;

    // Device reset: the driver releases a render target's Direct3D texture before it and
    // creates it again after it.
    void releaseTexture();
    void createRenderTarget();

    // The depth surface that the driver chose for this render target; the texture takes
    // over one reference, and gives it back to the driver when it goes.
    void setDepthSurface(SDepthSurface* surface);
    SDepthSurface* getDepthSurface() const { return DepthSurface; }

private:
    CD3D9Texture(CD3D9Driver* driver, const c8* name);

    bool createTexture(u32 flags, IImage* image);
    bool copyTexture(IImage* image);
    // Fills the levels from level on with the box filter (or has the device make them).
    bool createMipMaps(u32 level = 1);
    // Null on success, else what failed.
    const c8* copyRenderTargetToSystemMemory();
    void setPitch(D3DFORMAT format);

    IDirect3DDevice9* Device;
    IDirect3DTexture9* Texture;
    IDirect3DSurface9* RTTSurface;
    CD3D9Driver* Driver;
    SDepthSurface* DepthSurface;
    core::dimension2d<s32> TextureSize;
    core::dimension2d<s32> ImageSize;
    s32 Pitch;
    E_COLOR_FORMAT ColorFormat;
    bool HasMipMaps;
    bool HardwareMipMaps;
    bool IsRenderTarget;

    CD3D9Texture(const CD3D9Texture&) = delete;
    CD3D9Texture& operator=(const CD3D9Texture&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_TEXTURE_H
