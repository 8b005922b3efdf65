#include "engine/gui/SColorHSL.h"

#include <cmath>

namespace tarn {
namespace gui {

namespace {

const f32 Degree = 0.017453292f;
const f32 FullTurn = 6.2831855f;

// One channel from the two HSL helper values and the hue shifted for the channel.
u32 channel(f32 m1, f32 m2, f32 hue)
{
    for (s32 i = 0; i < 12 && hue > FullTurn; ++i)
        hue -= FullTurn;
    for (s32 i = 0; i < 12 && hue < 0.0f; ++i)
        hue += FullTurn;
    f32 value = m1;
    if (hue < 60.0f * Degree)
        value = m1 + (m2 - m1) * hue / (60.0f * Degree);
    else if (hue < 180.0f * Degree)
        value = m2;
    else if (hue < 240.0f * Degree)
        value = m1 + (m2 - m1) * (240.0f * Degree - hue) / (60.0f * Degree);
    return static_cast<u32>(static_cast<s32>(value * 255.0f)) & 0xFF;
}

} // namespace

void SColorHSL::toRGB(video::SColor& color) const
{
    if (std::fabs(Saturation) <= 0.000001f) {
        const u32 grey = static_cast<u32>(static_cast<s32>(Luminance * 255.0f)) & 0xFF;
        color.setRed(grey);
        color.setGreen(grey);
        color.setBlue(grey);
        return;
    }
    const f32 m2 = Luminance <= 0.5f ? Luminance * (1.0f + Saturation)
                                     : Luminance + Saturation - Luminance * Saturation;
    const f32 m1 = 2.0f * Luminance - m2;
    color.setRed(channel(m1, m2, Hue + 120.0f * Degree));
    color.setGreen(channel(m1, m2, Hue));
    color.setBlue(channel(m1, m2, Hue - 120.0f * Degree));
}

} // namespace gui
} // namespace tarn
