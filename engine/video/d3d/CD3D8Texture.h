// Textures of the Direct3D 8 driver: an image uploaded into a managed Direct3D texture with
// box-filtered mip levels, or a render target of power-of-two sides in the default pool.
// The texture reaches its driver only through IVideoDriver: the device from the exposed
// video data, the texture creation flags and the non-power-of-two feature.
#ifndef TARN_VIDEO_D3D_C_D3D8_TEXTURE_H
#define TARN_VIDEO_D3D_C_D3D8_TEXTURE_H

#include <d3d8.h>

#include "engine/video/ITexture.h"

namespace tarn {
namespace video {

class IVideoDriver;

class CD3D8Texture : public ITexture
{
public:
    // A texture from image, made with the driver's texture creation flags; the caller keeps
    // its image. Without an image the texture stays empty.
    CD3D8Texture(IImage* image, IVideoDriver* driver, u32 flags, const c8* name);
    // A render target of size, each side raised to a power of two.
    CD3D8Texture(IVideoDriver* driver, const core::dimension2d<s32>& size, const c8* name);
    ~CD3D8Texture() override;

    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return ImageSize; }
    const core::dimension2d<s32>& getSize() const override { return TextureSize; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_DIRECT3D8; }
    E_COLOR_FORMAT getColorFormat() const override { return ColorFormat; }
    u32 getPitch() const override { return (u32)Pitch; }
    bool hasMipMaps() const override { return HasMipMaps; }
    void regenerateMipMapLevels() override;
    bool isRenderTarget() const override { return IsRenderTarget; }

    IDirect3DTexture8* getDX8Texture() const { return Texture; }
    // Level 0 of a render target, without a reference for the caller; null for others.
    IDirect3DSurface8* getRenderTargetSurface() const;

    // Device reset: the driver releases a render target's Direct3D texture before it and
    // creates it again after it.
    void releaseTexture();
    void createRenderTarget();

private:
    CD3D8Texture(IVideoDriver* driver, const c8* name);

    bool createTexture(u32 flags, IImage* image);
    bool copyTexture(IImage* image);
    // Fills the levels from level on with the box filter.
    bool createMipMaps(u32 level = 1);
    // False when a render target's level 0 could not be copied to system memory.
    bool copyRenderTargetToSystemMemory();
    // The engine format and bytes per row of a texture of format.
    void setFormat(D3DFORMAT format);

    IDirect3DDevice8* Device;
    IDirect3DTexture8* Texture;
    IDirect3DSurface8* RTTSurface;
    IVideoDriver* Driver;
    core::dimension2d<s32> TextureSize;
    core::dimension2d<s32> ImageSize;
    s32 Pitch;
    E_COLOR_FORMAT ColorFormat;
    bool HasMipMaps;
    bool IsRenderTarget;

    CD3D8Texture(const CD3D8Texture&) = delete;
    CD3D8Texture& operator=(const CD3D8Texture&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_TEXTURE_H
