// 32-bit ARGB colour, floating colour, and the conversions between 32-bit and 16-bit
// colour words used by images, textures and the software renderers.
#ifndef TARN_VIDEO_S_COLOR_H
#define TARN_VIDEO_S_COLOR_H

#include "engine/core/tarnMath.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

// A1R5G5B5: alpha bit 15 (set when alpha is 128 or more), each channel its top 5 bits.
inline u16 A8R8G8B8toA1R5G5B5(u32 color)
{
    return (u16)(((color & 0x80000000u) >> 16) | ((color & 0x00F80000u) >> 9) | ((color & 0x0000F800u) >> 6)
                 | ((color & 0x000000F8u) >> 3));
}

// Each 5-bit channel c5 becomes (c5 << 3) | (c5 >> 2), so 31 expands to 255.
inline u32 A1R5G5B5toA8R8G8B8(u16 color)
{
    const u32 r5 = (color >> 10) & 0x1F;
    const u32 g5 = (color >> 5) & 0x1F;
    const u32 b5 = color & 0x1F;
    const u32 alpha = (color & 0x8000) ? 0xFF000000u : 0u;
    return alpha | (((r5 << 3) | (r5 >> 2)) << 16) | (((g5 << 3) | (g5 >> 2)) << 8) | ((b5 << 3) | (b5 >> 2));
}

inline u16 A8R8G8B8toR5G6B5(u32 color)
{
    return (u16)(((color & 0x00F80000u) >> 8) | ((color & 0x0000FC00u) >> 5) | ((color & 0x000000F8u) >> 3));
}

// Alpha becomes 255; unlike the A1R5G5B5 expansion the low bits of each channel stay 0.
inline u32 R5G6B5toA8R8G8B8(u16 color)
{
    return 0xFF000000u | ((u32)(color & 0xF800) << 8) | ((u32)(color & 0x07E0) << 5) | ((u32)(color & 0x001F) << 3);
}

class SColor
{
public:
    SColor() {}

    // Only the low 8 bits of each channel survive, alpha included.
    SColor(u32 a, u32 r, u32 g, u32 b)
        : color((a << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF))
    {
    }

    SColor(u32 word) : color(word) {}

    u32 getAlpha() const { return color >> 24; }
    u32 getRed() const { return (color >> 16) & 0xFF; }
    u32 getGreen() const { return (color >> 8) & 0xFF; }
    u32 getBlue() const { return color & 0xFF; }

    void setAlpha(u32 a) { color = ((a & 0xFF) << 24) | (color & 0x00FFFFFFu); }
    void setRed(u32 r) { color = ((r & 0xFF) << 16) | (color & 0xFF00FFFFu); }
    void setGreen(u32 g) { color = ((g & 0xFF) << 8) | (color & 0xFFFF00FFu); }
    void setBlue(u32 b) { color = (b & 0xFF) | (color & 0xFFFFFF00u); }

    void set(u32 a, u32 r, u32 g, u32 b) { *this = SColor(a, r, g, b); }

    u16 toA1R5G5B5() const { return A8R8G8B8toA1R5G5B5(color); }

    // d is clamped to 0..1; d = 1 gives this colour, d = 0 the other.
    SColor getInterpolated(const SColor& other, f32 d) const
    {
        d = core::clamp(d, 0.f, 1.f);
        const f32 inv = 1.f - d;
        return SColor((u32)(getAlpha() * d + other.getAlpha() * inv), (u32)(getRed() * d + other.getRed() * inv),
                      (u32)(getGreen() * d + other.getGreen() * inv), (u32)(getBlue() * d + other.getBlue() * inv));
    }

    bool operator==(const SColor& other) const { return color == other.color; }
    bool operator!=(const SColor& other) const { return color != other.color; }

    u32 color;
};

class SColorf
{
public:
    SColorf() : r(0.f), g(0.f), b(0.f), a(1.f) {}

    SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}

    // A multiplication by the float nearest to 1/255, not a division.
    SColorf(SColor c)
    {
        const f32 inv = 0.003921569f;
        r = c.getRed() * inv;
        g = c.getGreen() * inv;
        b = c.getBlue() * inv;
        a = c.getAlpha() * inv;
    }

    // Truncates toward zero and wraps: no rounding and no clamping.
    SColor toSColor() const
    {
        return SColor((u32)core::truncateToS32(a * 255.f), (u32)core::truncateToS32(r * 255.f),
                      (u32)core::truncateToS32(g * 255.f), (u32)core::truncateToS32(b * 255.f));
    }

    SColorf getInterpolated(const SColorf& other, f32 d) const
    {
        d = core::clamp(d, 0.f, 1.f);
        const f32 inv = 1.f - d;
        return SColorf(other.r * inv + r * d, other.g * inv + g * d, other.b * inv + b * d, other.a * inv + a * d);
    }

    f32 r;
    f32 g;
    f32 b;
    f32 a;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_S_COLOR_H
