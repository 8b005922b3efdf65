// The box filter that fills a software mip chain: each pixel of a level is the average of a
// 2x2 box of the level above. Plain functions over locked rows, free of any graphics API,
// shared by the Direct3D textures. A level with a single row or column repeats its last
// row or column, so no box reaches outside the level above.
#ifndef TARN_VIDEO_D3D_MIP_MAP_BOX_FILTER_H
#define TARN_VIDEO_D3D_MIP_MAP_BOX_FILTER_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

// One locked level: its first row, its size in pixels and its bytes per row.
struct SMipLevel
{
    void* Bits;
    s32 Width;
    s32 Height;
    s32 Pitch;
};

// How the four 16-bit pixels of a box become one; the two Direct3D versions differ here.
using MipBoxAverage16 = u16 (*)(u16 a, u16 b, u16 c, u16 d);

// A1R5G5B5: each channel expanded to 8 bits and averaged, the alpha bit set when the
// average alpha is 128 or more (two opaque pixels of four give a transparent one).
u16 averageA1R5G5B5Expanded(u16 a, u16 b, u16 c, u16 d);
// R5G6B5: each channel expanded with zero low bits and averaged.
u16 averageR5G6B5Expanded(u16 a, u16 b, u16 c, u16 d);
// A1R5G5B5: each 5-bit field averaged as it stands, the alpha bit set only when all four
// pixels have it (three opaque pixels of four give a transparent one).
u16 averageA1R5G5B5Fields(u16 a, u16 b, u16 c, u16 d);

// Fills lower (at most half of upper in each side, at least 1) from upper.
void downsampleMipLevel16(const SMipLevel& upper, const SMipLevel& lower, MipBoxAverage16 average);
// A8R8G8B8: each byte is the truncated average of the box's four bytes.
void downsampleMipLevel32(const SMipLevel& upper, const SMipLevel& lower);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_MIP_MAP_BOX_FILTER_H
