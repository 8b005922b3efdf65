// The BMP file (Windows version 3, uncompressed, bottom-up) that a rendered system font is
// written to, built from the font bitmap's pixels.
#ifndef PLAYER_NODES_FONT_BITMAP_FILE_H
#define PLAYER_NODES_FONT_BITMAP_FILE_H

#include <vector>

#include "player/nodes/ISystemFontRasterizer.h"

struct SBitmapLayout
{
    // Planes x bits per pixel rounded up to 1, 4, 8, 16, 24 or 32.
    tarn::u32 Depth;
    // ((width + 7) / 8) x depth x height bytes of pixels.
    tarn::u32 ImageSize;
    // 2^depth below 24 bits, else 0.
    tarn::u32 ColoursUsed;
};

// Zero sizes for negative dimensions.
SBitmapLayout describeBitmap(tarn::s32 width, tarn::s32 height, tarn::u16 planes, tarn::u16 bitsPerPixel);

// The file header, the 40-byte info header, the colour table and the pixels; empty when the
// pixels are fewer than the layout needs.
std::vector<tarn::u8> buildBitmapFile(const SFontBitmapPixels& pixels);

#endif // PLAYER_NODES_FONT_BITMAP_FILE_H
