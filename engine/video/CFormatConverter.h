// Row converters between file pixel layouts and the four image formats. The file-row
// converters handle whole images (line padding, optional flip); the run converters convert
// one run of count pixels. None of them checks its buffers: callers size them.
#ifndef TARN_VIDEO_C_FORMAT_CONVERTER_H
#define TARN_VIDEO_C_FORMAT_CONVERTER_H

#include "engine/video/IImage.h"

namespace tarn {
namespace video {

class CFormatConverter
{
public:
    // File rows to image rows. linePad counts the bytes skipped after each input row. With
    // flip the first input row becomes the last output row. Palettes hold 32-bit ARGB words
    // and must have an entry for every index the input can hold (16 or 256).

    // 1 bit per pixel, most significant bit first: set bits white (0xFFFF), clear black (0x8000).
    static void convert1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad = 0, bool flip = false);
    // 4 bits per pixel, high nibble first; the alpha bit is always set.
    static void convert4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette,
                                   s32 linePad = 0, bool flip = false);
    // One index byte per pixel; the alpha bit is always set.
    static void convert8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette,
                                   s32 linePad = 0, bool flip = false);
    static void convert16BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad = 0,
                                    bool flip = false);
    // With bgr the first and third byte of every pixel are swapped.
    static void convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linePad = 0,
                                    bool flip = false, bool bgr = false);
    static void convert32BitTo32Bit(const u8* in, u32* out, s32 width, s32 height, s32 linePad = 0,
                                    bool flip = false);

    // Runs of pixels. The A1R5G5B5 to 24-bit converters leave the low three bits of each
    // byte 0, unlike the A1R5G5B5 to A8R8G8B8 expansion.
    static void convert_A1R5G5B5toR8G8B8(const void* in, s32 count, void* out);
    static void convert_A1R5G5B5toB8G8R8(const void* in, s32 count, void* out);
    static void convert_A1R5G5B5toA8R8G8B8(const void* in, s32 count, void* out);
    static void convert_A1R5G5B5toA1R5G5B5(const void* in, s32 count, void* out);
    static void convert_A1R5G5B5toR5G6B5(const void* in, s32 count, void* out);
    static void convert_A8R8G8B8toR8G8B8(const void* in, s32 count, void* out);
    static void convert_A8R8G8B8toB8G8R8(const void* in, s32 count, void* out);
    static void convert_A8R8G8B8toA8R8G8B8(const void* in, s32 count, void* out);
    static void convert_A8R8G8B8toA1R5G5B5(const void* in, s32 count, void* out);
    static void convert_A8R8G8B8toR5G6B5(const void* in, s32 count, void* out);
    static void convert_R8G8B8toR8G8B8(const void* in, s32 count, void* out);
    static void convert_R8G8B8toA8R8G8B8(const void* in, s32 count, void* out);
    static void convert_R8G8B8toA1R5G5B5(const void* in, s32 count, void* out);
    static void convert_R8G8B8toR5G6B5(const void* in, s32 count, void* out);
    static void convert_R5G6B5toR8G8B8(const void* in, s32 count, void* out);
    static void convert_R5G6B5toA8R8G8B8(const void* in, s32 count, void* out);
    static void convert_R5G6B5toA1R5G5B5(const void* in, s32 count, void* out);

    // Any of the four formats to any of them (same format: copy). An unknown format writes nothing.
    static void convertByFormat(const void* in, E_COLOR_FORMAT inFormat, s32 count, void* out,
                                E_COLOR_FORMAT outFormat);
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_FORMAT_CONVERTER_H
