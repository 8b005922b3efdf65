// The image of the built-in font "#DefaultFont": a 128 x 128 BMP of 8,266 bytes, 4 bits per
// pixel with a palette of 5 colours, in the image-font layout (marker pixels at the
// corners of every glyph box). It is generated on first use from the glyph bitmaps in
// builtInFont.cpp: glyph n is the character 32 + n, so it holds the printable ASCII and
// Latin-1 characters, placeholder boxes for the control codes 127 to 159 and 256, and, as
// glyphs 225 to 246, the skin's default icons.
#ifndef TARN_GUI_BUILT_IN_FONT_H
#define TARN_GUI_BUILT_IN_FONT_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace gui {

struct SBuiltInFontImage
{
    const u8* Bytes;
    u32 Size;
};

// The BMP file's bytes; they live as long as the program.
const SBuiltInFontImage& getBuiltInFontImage();

// Number of glyphs in the image.
const u32 BuiltInFontGlyphCount = 247;

// True when the font has a glyph of the character's own: a printable ASCII or Latin-1
// character. Any other is drawn blank, as a placeholder box or as an icon.
bool builtInFontDraws(u32 character);

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_BUILT_IN_FONT_H
