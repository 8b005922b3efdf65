// The texture of the Cinder renderer: a chain of eight 32-bit levels, level 0 with each side
// rounded down to a power of two and seven box-filtered smaller ones. The current level is
// the one that lock, getSize and getPitch describe and that the rasterizers sample. A render
// target whose sides are not powers of two is drawn into level 0 and also keeps a copy at its
// own size, which 2D drawing shows.
#ifndef TARN_VIDEO_SOFTWARE_C_SOFTWARE_TEXTURE2_H
#define TARN_VIDEO_SOFTWARE_C_SOFTWARE_TEXTURE2_H

#include "engine/video/CImage.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace video {

class CSoftwareTexture2 : public ITexture
{
public:
    static const s32 LEVEL_COUNT = 8;

    // The image is copied, not kept. Without mip maps only level 0 exists.
    CSoftwareTexture2(IImage* image, const c8* name, bool generateMipLevels, bool isRenderTarget = false);
    ~CSoftwareTexture2() override;

    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return OrigSize; }
    const core::dimension2d<s32>& getSize() const override;
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_CINDER; }
    E_COLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override;
    bool hasMipMaps() const override { return HasMipMaps; }
    void regenerateMipMapLevels() override;
    bool isRenderTarget() const override { return IsRenderTarget; }

    // Level 0, or null without an image.
    CImage* getImage() { return MipMap[0]; }
    // The copy at the original size where there is one (brought up to date from level 0
    // while the texture is drawn into), else level 0.
    CImage* getUnscaledImage();
    // Set while the texture is the render target; clearing it brings the unscaled copy up to
    // date a last time.
    void setDrawnInto(bool drawnInto);
    // The current level.
    CImage* getTexture() { return MipMap[MipMapLOD]; }
    // Ignored without mip maps; otherwise level is clamped to 0..7.
    void setCurrentMipMapLOD(s32 level);

private:
    void refreshUnscaledImage();

    core::dimension2d<s32> OrigSize;
    CImage* MipMap[LEVEL_COUNT];
    CImage* Unscaled;
    s32 MipMapLOD;
    bool HasMipMaps;
    bool IsRenderTarget;
    bool DrawnInto;

    CSoftwareTexture2(const CSoftwareTexture2&) = delete;
    CSoftwareTexture2& operator=(const CSoftwareTexture2&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_SOFTWARE_TEXTURE2_H
