// The engine's image: pixel rows in one of the four colour formats, row 0 first, no padding.
#ifndef TARN_VIDEO_C_IMAGE_H
#define TARN_VIDEO_C_IMAGE_H

#include "engine/video/IImage.h"

namespace tarn {
namespace video {

class CImage : public IImage
{
public:
    // New storage; contents undefined.
    CImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size);

    // With ownForeignMemory the image uses data as its storage without copying; otherwise
    // Pitch x Height bytes are copied from data. With deleteMemory the storage is freed with
    // the image, so handed-over memory must come from new u8[].
    CImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory,
           bool deleteMemory = true);

    // A copy of source converted to format; a null source gives a 0 x 0 image without storage.
    CImage(E_COLOR_FORMAT format, IImage* source);

    // The rectangle pos to pos + size of source, in its format; a null source gives a 0 x 0
    // image without storage.
    CImage(IImage* source, const core::position2d<s32>& pos, const core::dimension2d<s32>& size);

    ~CImage() override;

    void* lock() override { return Data; }
    void unlock() override {}
    const core::dimension2d<s32>& getDimension() const override { return Size; }
    u32 getBitsPerPixel() const override { return BitsPerPixel; }
    u32 getBytesPerPixel() const override { return BytesPerPixel; }
    u32 getImageDataSizeInBytes() const override { return Pitch * (u32)Size.Height; }
    u32 getImageDataSizeInPixels() const override { return (u32)Size.Width * (u32)Size.Height; }
    SColor getPixel(u32 x, u32 y) const override;
    void setPixel(u32 x, u32 y, const SColor& color) override;
    E_COLOR_FORMAT getColorFormat() const override { return Format; }
    u32 getRedMask() const override { return RedMask; }
    u32 getGreenMask() const override { return GreenMask; }
    u32 getBlueMask() const override { return BlueMask; }
    u32 getAlphaMask() const override { return AlphaMask; }
    u32 getPitch() const override { return Pitch; }
    void copyToScaling(IImage* target) override;
    void copyToScaling(void* target, s32 width, s32 height, E_COLOR_FORMAT format, u32 pitch = 0) override;
    void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                const core::rect<s32>* clipRect = nullptr) override;
    void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) override;
    void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                         const SColor& color, const core::rect<s32>* clipRect = nullptr) override;
    void fill(const SColor& color) override;

    // Gives every pixel full alpha; an image of a format without alpha stays as it is.
    void makeOpaque();

    // Fills the rectangle, blended by the colour's alpha when it is below 255.
    void drawRectangle(const core::rect<s32>& rect, const SColor& color);

    // Clipped to the image; draws into A1R5G5B5 and A8R8G8B8 images only. The end pixel is
    // not drawn.
    void drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color);

    // Each target pixel is the sum of its box of source pixels, divided by the largest power
    // of two not above the box's pixel count, plus bias.
    void copyToScalingBoxFilter(IImage* target, s32 bias = 0);

private:
    void initData();
    SColor getPixelAt(s32 x, s32 y) const;
    void plotLine(s32 x0, s32 y0, s32 x1, s32 y1, const SColor& color);

    u8* Data;
    core::dimension2d<s32> Size;
    u32 BitsPerPixel;
    u32 BytesPerPixel;
    u32 Pitch;
    E_COLOR_FORMAT Format;
    bool DeleteMemory;
    u32 RedMask;
    u32 GreenMask;
    u32 BlueMask;
    u32 AlphaMask;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_IMAGE_H
