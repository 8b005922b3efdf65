// Per-pixel building blocks of the Cinder rasterizers: 9-bit fixed-point texel addressing
// that always wraps, nearest and bilinear samples, and the saturating channel.
#ifndef TARN_VIDEO_SOFTWARE_CINDER_TEXELS_H
#define TARN_VIDEO_SOFTWARE_CINDER_TEXELS_H

#include "engine/core/tarnMath.h"
#include "engine/video/software/ICinderShader.h"

namespace tarn {
namespace video {

// A channel value in the 512 scale: 255 * 512.
const u32 CINDER_CHANNEL_MAX = 130560;

// A float in the 9-bit fixed point (or a colour in the 512 scale), truncated toward zero.
inline u32 cinderFixed(f32 value)
{
    return (u32)core::truncateToS32(value);
}

// 255 from R >= 130560 on, else R >> 9.
inline u32 cinderSaturate(u32 value)
{
    return value >= CINDER_CHANNEL_MAX ? 255 : value >> 9;
}

inline u32 cinderPack(u32 red, u32 green, u32 blue)
{
    return red << 16 | green << 8 | blue;
}

// The pixel of three channels, channel(c) for c = 1 red, 2 green and 3 blue; alpha 0.
template <class Channel>
inline u32 cinderPackEach(Channel channel)
{
    return cinderPack(channel(1u), channel(2u), channel(3u));
}

// The texel at column x and row y, both wrapped by the level's masks.
inline u32 cinderTexel(const SCinderTextureStage& stage, s32 x, s32 y)
{
    const u8* data = reinterpret_cast<const u8*>(stage.TexData);
    const u32 row = ((u32)y & (stage.YMask >> 9)) << stage.PitchLog2;
    return *reinterpret_cast<const u32*>(data + (row | (((u32)x & (stage.XMask >> 9)) * 4)));
}

// The texel under fixed-point coordinates tx, ty.
inline u32 cinderNearest(const SCinderTextureStage& stage, u32 tx, u32 ty)
{
    return cinderTexel(stage, (s32)tx >> 9, (s32)ty >> 9);
}

// Channel sums of a bilinear sample, each 0 .. 130560; index 0 alpha, 1 red, 2 green, 3 blue.
struct SCinderSum
{
    u32 C[4];
};

inline SCinderSum cinderBilinear(const SCinderTextureStage& stage, u32 tx, u32 ty)
{
    const u32 fu = tx & 511;
    const u32 fv = ty & 511;
    const s32 x0 = (s32)tx >> 9;
    const s32 x1 = (s32)(tx + 512) >> 9;
    const s32 y0 = (s32)ty >> 9;
    const s32 y1 = (s32)(ty + 512) >> 9;
    const u32 texel[4] = {cinderTexel(stage, x0, y0), cinderTexel(stage, x1, y0), cinderTexel(stage, x0, y1),
                          cinderTexel(stage, x1, y1)};
    const u32 weight[4] = {((512 - fu) * (512 - fv)) >> 9, (fu * (512 - fv)) >> 9, ((512 - fu) * fv) >> 9,
                           (fu * fv) >> 9};
    SCinderSum sum;
    for (u32 c = 0; c < 4; ++c) {
        const u32 shift = 24 - c * 8;
        sum.C[c] = ((texel[0] >> shift) & 255) * weight[0] + ((texel[1] >> shift) & 255) * weight[1]
                 + ((texel[2] >> shift) & 255) * weight[2] + ((texel[3] >> shift) & 255) * weight[3];
    }
    return sum;
}

// The nearest texel as channel sums in the 512 scale.
inline SCinderSum cinderNearestSum(const SCinderTextureStage& stage, u32 tx, u32 ty)
{
    const u32 texel = cinderNearest(stage, tx, ty);
    SCinderSum sum;
    for (u32 c = 0; c < 4; ++c)
        sum.C[c] = ((texel >> (24 - c * 8)) & 255) << 9;
    return sum;
}

// The destination pixel's channel c (1 red, 2 green, 3 blue).
inline u32 cinderChannel(u32 pixel, u32 c)
{
    return (pixel >> (24 - c * 8)) & 255;
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_CINDER_TEXELS_H
