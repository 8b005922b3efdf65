// A colour as hue (radians), saturation and luminance (both 0 to 1).
#ifndef TARN_GUI_S_COLOR_HSL_H
#define TARN_GUI_S_COLOR_HSL_H

#include "engine/video/SColor.h"

namespace tarn {
namespace gui {

struct SColorHSL
{
    f32 Hue;
    f32 Saturation;
    f32 Luminance;

    // Sets the red, green and blue of color; its alpha stays.
    void toRGB(video::SColor& color) const;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_S_COLOR_HSL_H
