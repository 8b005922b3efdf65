#ifndef TARN_GAME_FONTUNIT_H
#define TARN_GAME_FONTUNIT_H

#include "game/GameGl.h"
#include "game/TgaTexture.h"

#include <cstdint>
#include <string>

// A bitmap font of 128 glyphs in a 16 by 8 grid of the font picture, one display list each.
struct SGameFont
{
    GLuint base = 0;
    TgaTexture picture;
};

void BuildFont(SGameFont& font);
void FreeFont(SGameFont& font);

// Draws text in white with (x, y) at the left end of the baseline; glyph k - 32 for
// character code k, 12 pixels apart. Text is drawn without the depth test and leaves it
// enabled, also when the font picture was refused and the text is left out.
void PrintText(const SGameFont& font, int32_t viewWidth, int32_t viewHeight, int32_t x, int32_t y,
               const std::string& text);

#endif // TARN_GAME_FONTUNIT_H
