// The engine's image: pixel access, blitter-based copies, fills, lines and scaling.
#include "engine/video/CImage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/video/CBlit.h"
#include "engine/video/CFormatConverter.h"
#include "engine/video/memset32.h"
#include "engine/video/pixelAccess.h"

namespace tarn {
namespace video {

CImage::CImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size)
    : Data(nullptr), Size(size), Format(format), DeleteMemory(true)
{
    initData();
}

CImage::CImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory,
               bool deleteMemory)
    : Data(nullptr), Size(size), Format(format), DeleteMemory(deleteMemory)
{
    if (ownForeignMemory) {
        Data = static_cast<u8*>(data);
        initData();
    } else {
        initData();
        std::memcpy(Data, data, (size_t)Pitch * (size_t)Size.Height);
    }
}

CImage::CImage(E_COLOR_FORMAT format, IImage* source) : Data(nullptr), Format(format), DeleteMemory(true)
{
    if (!source) {
        initData();
        return;
    }
    Size = source->getDimension();
    initData();
    // Row converters cover every pair of formats, R5G6B5 included.
    const u8* in = static_cast<const u8*>(source->lock());
    const u32 inPitch = source->getPitch();
    for (s32 y = 0; y < Size.Height; ++y)
        CFormatConverter::convertByFormat(in + (size_t)y * inPitch, source->getColorFormat(), Size.Width,
                                          Data + (size_t)y * Pitch, Format);
    source->unlock();
}

CImage::CImage(IImage* source, const core::position2d<s32>& pos, const core::dimension2d<s32>& size)
    : Data(nullptr), Format(source ? source->getColorFormat() : ECF_A1R5G5B5), DeleteMemory(true)
{
    if (!source) {
        initData();
        return;
    }
    Size = size;
    initData();
    const core::rect<s32> sourceRect(pos, size);
    blit(BLIT_TEXTURE, source, this, nullptr, nullptr, &sourceRect, 0);
}

CImage::~CImage()
{
    if (DeleteMemory)
        delete[] Data;
}

void CImage::initData()
{
    RedMask = GreenMask = BlueMask = AlphaMask = 0;
    switch (Format) {
    case ECF_A1R5G5B5:
        RedMask = 0x7C00;
        GreenMask = 0x03E0;
        BlueMask = 0x001F;
        AlphaMask = 0x8000;
        break;
    case ECF_R5G6B5:
        RedMask = 0xF800;
        GreenMask = 0x07E0;
        BlueMask = 0x001F;
        break;
    case ECF_R8G8B8:
    case ECF_A8R8G8B8:
        RedMask = 0xFF0000;
        GreenMask = 0x00FF00;
        BlueMask = 0x0000FF;
        AlphaMask = Format == ECF_A8R8G8B8 ? 0xFF000000u : 0;
        break;
    }
    BitsPerPixel = getBitsPerPixelFromFormat(Format);
    BytesPerPixel = BitsPerPixel / 8;
    Pitch = BytesPerPixel * (u32)Size.Width;
    if (!Data && Size.Width > 0 && Size.Height > 0)
        Data = new u8[(size_t)Pitch * (size_t)Size.Height];
}

SColor CImage::getPixel(u32 x, u32 y) const
{
    if (x >= (u32)Size.Width || y >= (u32)Size.Height)
        return SColor(0);
    return getPixelAt((s32)x, (s32)y);
}

SColor CImage::getPixelAt(s32 x, s32 y) const
{
    const u8* p = Data + (size_t)y * Pitch + (size_t)x * BytesPerPixel;
    switch (Format) {
    case ECF_A1R5G5B5:
        return A1R5G5B5toA8R8G8B8(loadPixel16(p));
    case ECF_R5G6B5:
        return R5G6B5toA8R8G8B8(loadPixel16(p));
    case ECF_R8G8B8:
        return SColor(255, p[0], p[1], p[2]);
    case ECF_A8R8G8B8:
        return loadPixel32(p);
    }
    return SColor(0);
}

void CImage::setPixel(u32 x, u32 y, const SColor& color)
{
    if (x >= (u32)Size.Width || y >= (u32)Size.Height)
        return;
    CFormatConverter::convertByFormat(&color.color, ECF_A8R8G8B8, 1, Data + (size_t)y * Pitch + (size_t)x * BytesPerPixel,
                                      Format);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos)
{
    blit(BLIT_TEXTURE, this, target, nullptr, &pos, nullptr, 0);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                    const core::rect<s32>* clipRect)
{
    blit(BLIT_TEXTURE, this, target, clipRect, &pos, &sourceRect, 0);
}

void CImage::copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                             const SColor& color, const core::rect<s32>* clipRect)
{
    const E_BLIT_OPERATION operation =
        color.color == 0xFFFFFFFF ? BLIT_TEXTURE_ALPHA_BLEND : BLIT_TEXTURE_ALPHA_COLOR_BLEND;
    blit(operation, this, target, clipRect, &pos, &sourceRect, color.color);
}

void CImage::drawRectangle(const core::rect<s32>& rect, const SColor& color)
{
    const E_BLIT_OPERATION operation = color.getAlpha() == 255 ? BLIT_COLOR : BLIT_COLOR_ALPHA;
    blit(operation, nullptr, this, nullptr, &rect.UpperLeftCorner, &rect, color.color);
}

void CImage::fill(const SColor& color)
{
    if (!Data)
        return;
    u32 word;
    switch (Format) {
    case ECF_A1R5G5B5:
        word = color.toA1R5G5B5();
        word |= word << 16;
        break;
    case ECF_R5G6B5:
        word = A8R8G8B8toR5G6B5(color.color);
        word |= word << 16;
        break;
    case ECF_A8R8G8B8:
        word = color.color;
        break;
    default:
        return;
    }
    const u32 bytes = getImageDataSizeInBytes();
    memset32(Data, word, bytes);
    // A 16-bit image with an odd pixel count has one pixel left after the whole words.
    if (bytes & 2)
        storePixel16(Data + bytes - 2, (u16)word);
}

void CImage::makeOpaque()
{
    if (!Data)
        return;
    const u32 pixels = getImageDataSizeInPixels();
    if (Format == ECF_A8R8G8B8) {
        for (u8* p = Data; p != Data + 4 * pixels; p += 4)
            storePixel32(p, loadPixel32(p) | AlphaMask);
    } else if (Format == ECF_A1R5G5B5) {
        for (u8* p = Data; p != Data + 2 * pixels; p += 2)
            storePixel16(p, static_cast<u16>(loadPixel16(p) | AlphaMask));
    }
}

void CImage::copyToScaling(void* target, s32 width, s32 height, E_COLOR_FORMAT format, u32 pitch)
{
    if (!target || width <= 0 || height <= 0 || !Data)
        return;
    const u32 targetBytesPerPixel = getBitsPerPixelFromFormat(format) / 8;
    if (pitch == 0)
        pitch = (u32)width * targetBytesPerPixel;
    u8* out = static_cast<u8*>(target);

    if (format == Format && width == Size.Width && height == Size.Height) {
        if (pitch == Pitch) {
            std::memcpy(out, Data, (size_t)Pitch * (size_t)Size.Height);
            return;
        }
        const u32 rowBytes = core::min_(pitch, Pitch);
        for (s32 y = 0; y < height; ++y, out += pitch) {
            std::memcpy(out, Data + (size_t)y * Pitch, rowBytes);
            std::memset(out + rowBytes, 0, pitch - rowBytes);
        }
        return;
    }

    // Nearest neighbour: the sampled source pixels of one target row are gathered in this
    // image's format and converted as one run.
    const f32 stepX = (f32)Size.Width / (f32)width;
    const f32 stepY = (f32)Size.Height / (f32)height;
    std::vector<u8> row((size_t)width * BytesPerPixel);
    f32 sy = 0.f;
    for (s32 y = 0; y < height; ++y, sy += stepY, out += pitch) {
        const s32 sourceY = core::min_((s32)sy, Size.Height - 1);
        const u8* sourceRow = Data + (size_t)sourceY * Pitch;
        f32 sx = 0.f;
        for (s32 x = 0; x < width; ++x, sx += stepX) {
            const s32 sourceX = core::min_((s32)sx, Size.Width - 1);
            std::memcpy(&row[(size_t)x * BytesPerPixel], sourceRow + (size_t)sourceX * BytesPerPixel, BytesPerPixel);
        }
        CFormatConverter::convertByFormat(row.data(), Format, width, out, format);
    }
}

void CImage::copyToScaling(IImage* target)
{
    if (!target)
        return;
    const core::dimension2d<s32>& targetSize = target->getDimension();
    if (targetSize == Size) {
        copyTo(target);
        return;
    }
    copyToScaling(target->lock(), targetSize.Width, targetSize.Height, target->getColorFormat());
    target->unlock();
}

void CImage::copyToScalingBoxFilter(IImage* target, s32 bias)
{
    if (!target)
        return;
    const core::dimension2d<s32> targetSize = target->getDimension();
    u8* out = static_cast<u8*>(target->lock());
    if (!out || targetSize.Width <= 0 || targetSize.Height <= 0) {
        target->unlock();
        return;
    }
    const f32 stepX = (f32)Size.Width / (f32)targetSize.Width;
    const f32 stepY = (f32)Size.Height / (f32)targetSize.Height;
    const s32 boxWidth = (s32)std::ceil(stepX);
    const s32 boxHeight = (s32)std::ceil(stepY);
    // The divisor is the largest power of two not above the box's pixel count.
    s32 shift = 0;
    while ((2 << shift) <= boxWidth * boxHeight)
        ++shift;

    std::vector<u32> row((size_t)targetSize.Width);
    f32 sy = 0.f;
    for (s32 y = 0; y < targetSize.Height; ++y, sy += stepY) {
        f32 sx = 0.f;
        for (s32 x = 0; x < targetSize.Width; ++x, sx += stepX) {
            s32 sum[4] = {0, 0, 0, 0};
            const s32 left = (s32)std::floor(sx);
            const s32 top = (s32)std::floor(sy);
            for (s32 by = top; by < top + boxHeight; ++by)
                for (s32 bx = left; bx < left + boxWidth; ++bx) {
                    const SColor c = CImage::getPixel((u32)bx, (u32)by);
                    sum[0] += c.getAlpha();
                    sum[1] += c.getRed();
                    sum[2] += c.getGreen();
                    sum[3] += c.getBlue();
                }
            for (s32& channel : sum)
                channel = core::clamp((channel >> shift) + bias, 0, 255);
            row[(size_t)x] = SColor((u32)sum[0], (u32)sum[1], (u32)sum[2], (u32)sum[3]).color;
        }
        CFormatConverter::convertByFormat(row.data(), ECF_A8R8G8B8, targetSize.Width,
                                          out + (size_t)y * target->getPitch(), target->getColorFormat());
    }
    target->unlock();
}

namespace {

enum { OUT_BELOW = 1, OUT_ABOVE = 2, OUT_LEFT = 4, OUT_RIGHT = 8 };

s32 outCode(s32 x, s32 y, s32 maxX, s32 maxY)
{
    s32 code = 0;
    if (x < 0)
        code |= OUT_LEFT;
    else if (x > maxX)
        code |= OUT_RIGHT;
    if (y < 0)
        code |= OUT_ABOVE;
    else if (y > maxY)
        code |= OUT_BELOW;
    return code;
}

// Moves (x, y) along the line to (ox, oy) onto the edge its outcode crosses.
void moveOntoEdge(s32 code, s64& x, s64& y, s64 ox, s64 oy, s32 maxX, s32 maxY)
{
    if (code & (OUT_BELOW | OUT_ABOVE)) {
        const s64 edge = (code & OUT_BELOW) ? maxY : 0;
        x += (ox - x) * (edge - y) / (oy - y);
        y = edge;
    } else {
        const s64 edge = (code & OUT_RIGHT) ? maxX : 0;
        y += (oy - y) * (edge - x) / (ox - x);
        x = edge;
    }
}

// Cohen-Sutherland clipping to (0, 0)..(maxX, maxY); false when nothing remains.
bool clipLine(s64& x0, s64& y0, s64& x1, s64& y1, s32 maxX, s32 maxY)
{
    for (;;) {
        const s32 code0 = outCode((s32)x0, (s32)y0, maxX, maxY);
        const s32 code1 = outCode((s32)x1, (s32)y1, maxX, maxY);
        if (!(code0 | code1))
            return true;
        if (code0 & code1)
            return false;
        if (code0)
            moveOntoEdge(code0, x0, y0, x1, y1, maxX, maxY);
        else
            moveOntoEdge(code1, x1, y1, x0, y0, maxX, maxY);
    }
}

} // namespace

void CImage::drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color)
{
    if (!Data || (Format != ECF_A1R5G5B5 && Format != ECF_A8R8G8B8))
        return;
    s64 x0 = from.X, y0 = from.Y, x1 = to.X, y1 = to.Y;
    if (!clipLine(x0, y0, x1, y1, Size.Width - 1, Size.Height - 1))
        return;
    plotLine((s32)x0, (s32)y0, (s32)x1, (s32)y1, color);
}

void CImage::plotLine(s32 x0, s32 y0, s32 x1, s32 y1, const SColor& color)
{
    const s32 dx = x1 - x0;
    const s32 dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const s32 major = xMajor ? std::abs(dx) : std::abs(dy);
    const s32 minor = xMajor ? std::abs(dy) : std::abs(dx);
    s32 x = x0;
    s32 y = y0;
    s32& majorCoordinate = xMajor ? x : y;
    s32& minorCoordinate = xMajor ? y : x;
    const s32 majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const s32 minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;

    const u32 k = color.getAlpha() + (color.getAlpha() >> 7);
    const u16 color16 = color.toA1R5G5B5();
    s32 error = 0;
    for (s32 i = 0; i < major; ++i) {
        u8* p = Data + (size_t)y * Pitch + (size_t)x * BytesPerPixel;
        if (Format == ECF_A8R8G8B8)
            storePixel32(p, k == 256 ? color.color : blendPixel32(loadPixel32(p), color.color, k));
        else
            storePixel16(p, k == 256 ? color16 : blendPixel16(loadPixel16(p), color16, k >> 3));
        majorCoordinate += majorStep;
        error += 2 * minor;
        if (error > major) {
            minorCoordinate += minorStep;
            error -= 2 * major;
        }
    }
}

} // namespace video
} // namespace tarn
