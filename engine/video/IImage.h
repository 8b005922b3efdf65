// A picture in memory and its four pixel formats.
#ifndef TARN_VIDEO_I_IMAGE_H
#define TARN_VIDEO_I_IMAGE_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {

// Multi-byte words are stored little-endian.
enum E_COLOR_FORMAT
{
    // One 16-bit word: alpha bit 15, red 10-14, green 5-9, blue 0-4.
    ECF_A1R5G5B5 = 0,
    // One 16-bit word: red 11-15, green 5-10, blue 0-4.
    ECF_R5G6B5,
    // Three bytes: red, green, blue.
    ECF_R8G8B8,
    // One 32-bit ARGB word; in memory the bytes blue, green, red, alpha.
    ECF_A8R8G8B8
};

// 16, 24 or 32; 0 for an unknown format.
inline u32 getBitsPerPixelFromFormat(E_COLOR_FORMAT format)
{
    switch (format) {
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        return 16;
    case ECF_R8G8B8:
        return 24;
    case ECF_A8R8G8B8:
        return 32;
    }
    return 0;
}

class IImage : public virtual IReferenceCounted
{
public:
    // Pointer to the pixel rows; images never move their storage.
    virtual void* lock() = 0;
    virtual void unlock() = 0;
    virtual const core::dimension2d<s32>& getDimension() const = 0;
    virtual u32 getBitsPerPixel() const = 0;
    virtual u32 getBytesPerPixel() const = 0;
    virtual u32 getImageDataSizeInBytes() const = 0;
    virtual u32 getImageDataSizeInPixels() const = 0;
    // 0 (transparent black) outside the image.
    virtual SColor getPixel(u32 x, u32 y) const = 0;
    // Ignored outside the image.
    virtual void setPixel(u32 x, u32 y, const SColor& color) = 0;
    virtual E_COLOR_FORMAT getColorFormat() const = 0;
    virtual u32 getRedMask() const = 0;
    virtual u32 getGreenMask() const = 0;
    virtual u32 getBlueMask() const = 0;
    virtual u32 getAlphaMask() const = 0;
    // Bytes per row.
    virtual u32 getPitch() const = 0;
    // Nearest-neighbour copy that fills the whole target, converting the format.
    virtual void copyToScaling(IImage* target) = 0;
    // The same into raw memory; a pitch of 0 means width x bytes per pixel of format.
    virtual void copyToScaling(void* target, s32 width, s32 height, E_COLOR_FORMAT format, u32 pitch = 0) = 0;
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                        const core::rect<s32>* clipRect = nullptr) = 0;
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) = 0;
    // Blends by the source's alpha; a colour other than 0xFFFFFFFF also modulates the source.
    virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos,
                                 const core::rect<s32>& sourceRect, const SColor& color,
                                 const core::rect<s32>* clipRect = nullptr) = 0;
    // An R8G8B8 image is left unchanged.
    virtual void fill(const SColor& color) = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_IMAGE_H
