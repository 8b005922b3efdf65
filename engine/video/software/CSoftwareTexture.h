// The texture of the base driver and of the first software driver: a 16-bit A1R5G5B5 copy
// of the source image at its own size (locked and used for 2D drawing) and a copy with
// power-of-two sides for the triangle renderers, which address texels with masks.
#ifndef TARN_VIDEO_SOFTWARE_C_SOFTWARE_TEXTURE_H
#define TARN_VIDEO_SOFTWARE_C_SOFTWARE_TEXTURE_H

#include "engine/video/CImage.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace video {

class CSoftwareTexture : public ITexture
{
public:
    // The source image is copied, not kept.
    CSoftwareTexture(IImage* image, const c8* name, bool renderTarget = false);
    ~CSoftwareTexture() override;

    // The unscaled copy (see getImage); readOnly makes no difference.
    void* lock(bool readOnly = false) override;
    // Refreshes the power-of-two copy from the unscaled one when they differ.
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return SourceSize; }
    const core::dimension2d<s32>& getSize() const override { return Image->getDimension(); }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_SOFTWARE; }
    E_COLOR_FORMAT getColorFormat() const override { return ECF_A1R5G5B5; }
    u32 getPitch() const override { return (u32)Image->getDimension().Width * 2; }
    void regenerateMipMapLevels() override {}
    bool isRenderTarget() const override { return IsRenderTarget; }

    // The copy at the source's size. While the texture is a render target, drawing goes into
    // the power-of-two copy, and this one is brought up to date from it first.
    CImage* getImage();
    // Set while the texture is the render target; clearing it brings the unscaled copy up to
    // date a last time.
    void setDrawnInto(bool drawnInto);
    // The power-of-two copy; the same object as getImage when the sides already are powers
    // of two.
    CImage* getTexture() { return TextureImage; }

private:
    // While drawn into: the unscaled copy from the power-of-two one.
    void refreshImage();

    CImage* Image;
    CImage* TextureImage;
    core::dimension2d<s32> SourceSize;
    bool IsRenderTarget;
    bool DrawnInto;

    CSoftwareTexture(const CSoftwareTexture&) = delete;
    CSoftwareTexture& operator=(const CSoftwareTexture&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_SOFTWARE_TEXTURE_H
