// The software blitter: copies, converts, fills and blends rectangles between images, one
// row function per call chosen by the operation and the two formats.
#ifndef TARN_VIDEO_C_BLIT_H
#define TARN_VIDEO_C_BLIT_H

#include "engine/video/IImage.h"

namespace tarn {
namespace video {

enum E_BLIT_OPERATION
{
    // Fill with a colour.
    BLIT_COLOR = 1,
    // Blend a colour by its alpha.
    BLIT_COLOR_ALPHA,
    // Copy with format conversion.
    BLIT_TEXTURE,
    // Copy blended by the source's alpha.
    BLIT_TEXTURE_ALPHA_BLEND,
    // Copy modulated by a colour and blended by the combined alpha.
    BLIT_TEXTURE_ALPHA_COLOR_BLEND
};

// What a row operation works on: the clipped area and pointers at its first pixel.
struct SBlitJob
{
    core::rect<s32> Dest;
    core::rect<s32> Source;
    u32 argb;
    const u8* src;
    u8* dst;
    s32 width;
    s32 height;
    u32 srcPitch;
    u32 dstPitch;
    u32 srcPixelMul;
    u32 dstPixelMul;
};

// Blends each channel of d towards c by k / 2^shift; the packed red-blue pair and green are
// blended separately. The alpha byte of the result is 0.
inline u32 blendPixel32(u32 d, u32 c, u32 k)
{
    const u32 dRB = d & 0x00FF00FF;
    const u32 dG = d & 0x0000FF00;
    const u32 rb = (dRB + ((((c & 0x00FF00FF) - dRB) * k) >> 8)) & 0x00FF00FF;
    const u32 g = (dG + ((((c & 0x0000FF00) - dG) * k) >> 8)) & 0x0000FF00;
    return rb | g;
}

// 16-bit form of blendPixel32, k over 32; the alpha bit of the result is 0.
inline u16 blendPixel16(u16 d, u16 c, u32 k)
{
    const u32 dRB = d & 0x7C1F;
    const u32 dG = d & 0x03E0;
    const u32 rb = (dRB + ((((u32)(c & 0x7C1F) - dRB) * k) >> 5)) & 0x7C1F;
    const u32 g = (dG + ((((u32)(c & 0x03E0) - dG) * k) >> 5)) & 0x03E0;
    return (u16)(rb | g);
}

// Runs operation from source (may be null for the colour operations) into dest. Null
// rectangles and position mean the whole images and (0, 0). False when the formats have no
// row operation or the clipped area is empty; dest is then unchanged.
bool blit(E_BLIT_OPERATION operation, IImage* source, IImage* dest, const core::rect<s32>* destClip,
          const core::position2d<s32>* destPos, const core::rect<s32>* sourceClip, u32 argb);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_BLIT_H
