// Row converters between file pixel layouts and the image formats.
#include "engine/video/CFormatConverter.h"

#include <cstring>

#include "engine/video/pixelAccess.h"

namespace tarn {
namespace video {

namespace {

// Output row for input row y: with flip the rows are filled from the last one upwards.
template <typename T>
T* outputRow(T* out, s32 y, s32 height, s32 elementsPerRow, bool flip)
{
    const s32 row = flip ? height - 1 - y : y;
    return out + (size_t)row * (size_t)elementsPerRow;
}

// The palette colour as A1R5G5B5 with the alpha bit set.
inline u16 paletteTo16Bit(const u32* palette, u32 index)
{
    return (u16)(0x8000 | A8R8G8B8toA1R5G5B5(palette[index]));
}

// 24-bit bytes with the top five bits of each A1R5G5B5 channel.
inline void a1r5g5b5ToBytes(u16 c, u8* first, u8* second, u8* third)
{
    *first = (u8)((c & 0x7C00) >> 7);
    *second = (u8)((c & 0x03E0) >> 2);
    *third = (u8)((c & 0x001F) << 3);
}

} // namespace

void CFormatConverter::convert1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad, bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        u16* row = outputRow(out, y, height, width, flip);
        for (s32 x = 0; x < width; ++x)
            row[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFF : 0x8000;
        // A row ending inside a byte skips the rest of that byte.
        in += (width + 7) / 8 + linePad;
    }
}

void CFormatConverter::convert4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette,
                                          s32 linePad, bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        u16* row = outputRow(out, y, height, width, flip);
        for (s32 x = 0; x < width; ++x) {
            const u8 pair = in[x >> 1];
            row[x] = paletteTo16Bit(palette, (x & 1) ? (pair & 0x0F) : (pair >> 4));
        }
        in += (width + 1) / 2 + linePad;
    }
}

void CFormatConverter::convert8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette,
                                          s32 linePad, bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        u16* row = outputRow(out, y, height, width, flip);
        for (s32 x = 0; x < width; ++x)
            row[x] = paletteTo16Bit(palette, in[x]);
        in += width + linePad;
    }
}

void CFormatConverter::convert16BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad, bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        std::memcpy(outputRow(out, y, height, width, flip), in, (size_t)width * 2);
        in += (size_t)width * 2 + linePad;
    }
}

void CFormatConverter::convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linePad, bool flip,
                                           bool bgr)
{
    const s32 rowBytes = width * 3;
    for (s32 y = 0; y < height; ++y) {
        u8* row = outputRow(out, y, height, rowBytes, flip);
        if (bgr) {
            for (s32 x = 0; x < rowBytes; x += 3) {
                row[x] = in[x + 2];
                row[x + 1] = in[x + 1];
                row[x + 2] = in[x];
            }
        } else {
            std::memcpy(row, in, (size_t)rowBytes);
        }
        in += rowBytes + linePad;
    }
}

void CFormatConverter::convert32BitTo32Bit(const u8* in, u32* out, s32 width, s32 height, s32 linePad, bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        std::memcpy(outputRow(out, y, height, width, flip), in, (size_t)width * 4);
        in += (size_t)width * 4 + linePad;
    }
}

void CFormatConverter::convert_A1R5G5B5toR8G8B8(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 2, d += 3)
        a1r5g5b5ToBytes(loadPixel16(s), d, d + 1, d + 2);
}

void CFormatConverter::convert_A1R5G5B5toB8G8R8(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 2, d += 3)
        a1r5g5b5ToBytes(loadPixel16(s), d + 2, d + 1, d);
}

void CFormatConverter::convert_A1R5G5B5toA8R8G8B8(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 2, d += 4)
        storePixel32(d, A1R5G5B5toA8R8G8B8(loadPixel16(s)));
}

void CFormatConverter::convert_A1R5G5B5toA1R5G5B5(const void* in, s32 count, void* out)
{
    std::memcpy(out, in, (size_t)count * 2);
}

void CFormatConverter::convert_A1R5G5B5toR5G6B5(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 2, d += 2) {
        const u16 c = loadPixel16(s);
        storePixel16(d, (u16)((((c >> 5) & 0x3FF) << 6) | (c & 0x1F)));
    }
}

void CFormatConverter::convert_A8R8G8B8toR8G8B8(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 4, d += 3) {
        // In memory: blue, green, red, alpha.
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
    }
}

void CFormatConverter::convert_A8R8G8B8toB8G8R8(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

void CFormatConverter::convert_A8R8G8B8toA8R8G8B8(const void* in, s32 count, void* out)
{
    std::memcpy(out, in, (size_t)count * 4);
}

void CFormatConverter::convert_A8R8G8B8toA1R5G5B5(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 4, d += 2)
        storePixel16(d, A8R8G8B8toA1R5G5B5(loadPixel32(s)));
}

void CFormatConverter::convert_A8R8G8B8toR5G6B5(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 4, d += 2)
        storePixel16(d, A8R8G8B8toR5G6B5(loadPixel32(s)));
}

void CFormatConverter::convert_R8G8B8toR8G8B8(const void* in, s32 count, void* out)
{
    std::memcpy(out, in, (size_t)count * 3);
}

void CFormatConverter::convert_R8G8B8toA8R8G8B8(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 3, d += 4)
        storePixel32(d, 0xFF000000u | ((u32)s[0] << 16) | ((u32)s[1] << 8) | s[2]);
}

void CFormatConverter::convert_R8G8B8toA1R5G5B5(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 3, d += 2)
        storePixel16(d, (u16)(0x8000 | ((s[0] >> 3) << 10) | ((s[1] >> 3) << 5) | (s[2] >> 3)));
}

void CFormatConverter::convert_R8G8B8toR5G6B5(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 3, d += 2)
        storePixel16(d, (u16)(((s[0] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[2] >> 3)));
}

void CFormatConverter::convert_R5G6B5toR8G8B8(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 2, d += 3) {
        const u16 c = loadPixel16(s);
        d[0] = (u8)((c & 0xF800) >> 8);
        d[1] = (u8)((c & 0x07E0) >> 3);
        d[2] = (u8)((c & 0x001F) << 3);
    }
}

void CFormatConverter::convert_R5G6B5toA8R8G8B8(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 2, d += 4)
        storePixel32(d, R5G6B5toA8R8G8B8(loadPixel16(s)));
}

void CFormatConverter::convert_R5G6B5toA1R5G5B5(const void* in, s32 count, void* out)
{
    const u8* s = static_cast<const u8*>(in);
    u8* d = static_cast<u8*>(out);
    for (s32 i = 0; i < count; ++i, s += 2, d += 2) {
        const u16 c = loadPixel16(s);
        storePixel16(d, (u16)(0x8000 | ((c >> 1) & 0xFFE0) | (c & 0x1F)));
    }
}

void CFormatConverter::convertByFormat(const void* in, E_COLOR_FORMAT inFormat, s32 count, void* out,
                                       E_COLOR_FORMAT outFormat)
{
    typedef void (*RunConverter)(const void*, s32, void*);
    // Indexed [from][to] by format value.
    static const RunConverter table[4][4] = {
        {convert_A1R5G5B5toA1R5G5B5, convert_A1R5G5B5toR5G6B5, convert_A1R5G5B5toR8G8B8,
         convert_A1R5G5B5toA8R8G8B8},
        {convert_R5G6B5toA1R5G5B5, convert_A1R5G5B5toA1R5G5B5, convert_R5G6B5toR8G8B8, convert_R5G6B5toA8R8G8B8},
        {convert_R8G8B8toA1R5G5B5, convert_R8G8B8toR5G6B5, convert_R8G8B8toR8G8B8, convert_R8G8B8toA8R8G8B8},
        {convert_A8R8G8B8toA1R5G5B5, convert_A8R8G8B8toR5G6B5, convert_A8R8G8B8toR8G8B8,
         convert_A8R8G8B8toA8R8G8B8},
    };
    if ((u32)inFormat > ECF_A8R8G8B8 || (u32)outFormat > ECF_A8R8G8B8)
        return;
    table[inFormat][outFormat](in, count, out);
}

} // namespace video
} // namespace tarn
