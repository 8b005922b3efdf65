// What the Direct3D 8 and 9 textures share, as a template over a traits type of each API (the
// types and formats d3dTextureLevels.h lists, and its Device): sizes and format, the upload of
// an image into level 0 with its mip levels, locking level 0 and a render target's surfaces.
// Include it after the API's header.
#ifndef TARN_VIDEO_D3D_C_D3D_TEXTURE_H
#define TARN_VIDEO_D3D_C_D3D_TEXTURE_H

#include "engine/video/ITexture.h"
#include "engine/video/d3d/d3dTextureLevels.h"

namespace tarn {
namespace video {

// A log line: text, with hint joined to it when there is one.
struct SLogLine
{
    const c8* Text;
    const c8* Hint;
};

inline void logLine(const SLogLine& line, E_LOG_LEVEL level)
{
    if (line.Hint)
        logTextWithHint(line.Text, line.Hint, level);
    else
        logText(line.Text, level);
}

// What an image texture logs when it cannot be created, or level 0 cannot be locked or
// unlocked for the image.
struct SImageFailureLines
{
    const c8* Creation;
    SLogLine Lock;
    SLogLine Unlock;
};

template <typename Api>
class CD3DTexture : public ITexture
{
public:
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return ImageSize; }
    const core::dimension2d<s32>& getSize() const override { return TextureSize; }
    E_COLOR_FORMAT getColorFormat() const override { return ColorFormat; }
    u32 getPitch() const override { return (u32)Pitch; }
    bool hasMipMaps() const override { return HasMipMaps; }
    void regenerateMipMapLevels() override
    {
        if (HasMipMaps)
            createMipMaps(1);
    }
    bool isRenderTarget() const override { return IsRenderTarget; }

    // Level 0 of a render target, without a reference for the caller; null for others.
    typename Api::Surface* getRenderTargetSurface() const;

    // Device reset: the driver releases a render target's Direct3D texture before it and
    // creates it again after it.
    void releaseTexture();

protected:
    // Holds device (may be null) with a reference until the texture goes.
    CD3DTexture(typename Api::Device* device, const c8* name);
    ~CD3DTexture() override;

    // The texture of image: createTexture, then the image copied into level 0 (whose size
    // and pitch the texture takes) and, when mipMaps, the mip levels filled.
    void createFromImage(IImage* image, u32 flags, bool mipMaps, const SImageFailureLines& failures);
    virtual bool createTexture(u32 flags, IImage* image) = 0;
    // Fills the levels from level on.
    virtual bool createMipMaps(u32 level) = 0;

    // Releases the Direct3D texture and the system-memory copy.
    void releaseSurfaces();
    // The bits of level 0 locked with flags, or null.
    void* lockLevel0(DWORD flags);

    typename Api::Device* Device;
    typename Api::Texture* Texture;
    // Render targets: a system-memory copy of level 0, made on the first lock.
    typename Api::Surface* RTTSurface;
    core::dimension2d<s32> TextureSize;
    core::dimension2d<s32> ImageSize;
    s32 Pitch;
    E_COLOR_FORMAT ColorFormat;
    bool HasMipMaps;
    bool IsRenderTarget;

private:
    bool copyTexture(IImage* image, const SImageFailureLines& failures);

    CD3DTexture(const CD3DTexture&) = delete;
    CD3DTexture& operator=(const CD3DTexture&) = delete;
};

template <typename Api>
CD3DTexture<Api>::CD3DTexture(typename Api::Device* device, const c8* name)
    : ITexture(name), Device(device), Texture(nullptr), RTTSurface(nullptr), TextureSize(0, 0), ImageSize(0, 0),
      Pitch(0), ColorFormat(ECF_A8R8G8B8), HasMipMaps(false), IsRenderTarget(false)
{
    if (Device)
        Device->AddRef();
}

template <typename Api>
CD3DTexture<Api>::~CD3DTexture()
{
    releaseSurfaces();
    if (Device)
        Device->Release();
}

template <typename Api>
void CD3DTexture<Api>::releaseSurfaces()
{
    releaseTexture();
    if (RTTSurface)
        RTTSurface->Release();
    RTTSurface = nullptr;
}

template <typename Api>
void CD3DTexture<Api>::createFromImage(IImage* image, u32 flags, bool mipMaps, const SImageFailureLines& failures)
{
    if (!image)
        return;
    if (!createTexture(flags, image)) {
        logText(failures.Creation, LOG_WARNING);
        return;
    }
    if (copyTexture(image, failures) && mipMaps) {
        createMipMaps(1);
        HasMipMaps = true;
    }
}

template <typename Api>
bool CD3DTexture<Api>::copyTexture(IImage* image, const SImageFailureLines& failures)
{
    if (!Texture)
        return true;
    typename Api::SurfaceDesc desc;
    Texture->GetLevelDesc(0, &desc);
    TextureSize = core::dimension2d<s32>((s32)desc.Width, (s32)desc.Height);

    typename Api::LockedRect locked;
    if (FAILED(Texture->LockRect(0, &locked, nullptr, 0))) {
        logLine(failures.Lock, LOG_ERROR);
        return false;
    }
    Pitch = locked.Pitch;
    image->copyToScaling(locked.pBits, TextureSize.Width, TextureSize.Height, ColorFormat, (u32)Pitch);
    if (FAILED(Texture->UnlockRect(0))) {
        logLine(failures.Unlock, LOG_ERROR);
        return false;
    }
    return true;
}

template <typename Api>
void* CD3DTexture<Api>::lockLevel0(DWORD flags)
{
    typename Api::LockedRect locked;
    return SUCCEEDED(Texture->LockRect(0, &locked, nullptr, flags)) ? locked.pBits : nullptr;
}

template <typename Api>
void CD3DTexture<Api>::unlock()
{
    if (!Texture)
        return;
    if (!IsRenderTarget)
        Texture->UnlockRect(0);
    else if (RTTSurface)
        RTTSurface->UnlockRect();
}

template <typename Api>
typename Api::Surface* CD3DTexture<Api>::getRenderTargetSurface() const
{
    if (!IsRenderTarget || !Texture)
        return nullptr;
    typename Api::Surface* surface = nullptr;
    Texture->GetSurfaceLevel(0, &surface);
    if (surface)
        surface->Release();
    return surface;
}

template <typename Api>
void CD3DTexture<Api>::releaseTexture()
{
    if (Texture)
        Texture->Release();
    Texture = nullptr;
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D_TEXTURE_H
