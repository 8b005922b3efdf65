// The software blitter. Every row operation runs over whole rows of a clipped area; there
// are no per-pixel virtual calls.
#include "engine/video/CBlit.h"

#include <algorithm>
#include <cstring>

#include "engine/video/CFormatConverter.h"
#include "engine/video/pixelAccess.h"

namespace tarn {
namespace video {

namespace {

typedef void (*RowOperation)(const SBlitJob& job);

// Runs pixelOp(srcPixel, dstPixel) over every pixel of the job.
template <typename PixelOp>
void forEachPixel(const SBlitJob& job, PixelOp pixelOp)
{
    const u8* src = job.src;
    u8* dst = job.dst;
    for (s32 y = 0; y < job.height; ++y) {
        const u8* s = src;
        u8* d = dst;
        for (s32 x = 0; x < job.width; ++x, s += job.srcPixelMul, d += job.dstPixelMul)
            pixelOp(s, d);
        src += job.srcPitch;
        dst += job.dstPitch;
    }
}

// Runs pixelOp(dstPixel) over every target pixel; for the operations without a source, whose
// source pointer is null and never moved.
template <typename PixelOp>
void forEachTargetPixel(const SBlitJob& job, PixelOp pixelOp)
{
    u8* dst = job.dst;
    for (s32 y = 0; y < job.height; ++y, dst += job.dstPitch) {
        u8* d = dst;
        for (s32 x = 0; x < job.width; ++x, d += job.dstPixelMul)
            pixelOp(d);
    }
}

// Runs a run converter over every row of the job.
template <void (*Convert)(const void*, s32, void*)>
void convertRows(const SBlitJob& job)
{
    const u8* src = job.src;
    u8* dst = job.dst;
    for (s32 y = 0; y < job.height; ++y, src += job.srcPitch, dst += job.dstPitch)
        Convert(src, job.width, dst);
}

inline u32 alphaWeight(u32 argb)
{
    const u32 a = argb >> 24;
    return a + (a >> 7);
}

void rowCopy(const SBlitJob& job)
{
    const u8* src = job.src;
    u8* dst = job.dst;
    const size_t bytes = (size_t)job.width * job.dstPixelMul;
    for (s32 y = 0; y < job.height; ++y, src += job.srcPitch, dst += job.dstPitch)
        std::memmove(dst, src, bytes);
}

// The colour is premultiplied by its alpha before it is reduced to 5 bits per channel.
void copy32To16(const SBlitJob& job)
{
    forEachPixel(job, [](const u8* s, u8* d) {
        const u32 c = loadPixel32(s);
        const u32 k = alphaWeight(c);
        const u32 r = (((c >> 16) & 0xFF) * k) >> 8;
        const u32 g = (((c >> 8) & 0xFF) * k) >> 8;
        const u32 b = ((c & 0xFF) * k) >> 8;
        storePixel16(d, (u16)((c & 0x80000000u ? 0x8000 : 0) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
    });
}

void copy16To24(const SBlitJob& job)
{
    forEachPixel(job, [](const u8* s, u8* d) {
        const u32 c = A1R5G5B5toA8R8G8B8(loadPixel16(s));
        d[0] = (u8)(c >> 16);
        d[1] = (u8)(c >> 8);
        d[2] = (u8)c;
    });
}

void fill16(const SBlitJob& job)
{
    const u16 c = A8R8G8B8toA1R5G5B5(job.argb);
    forEachTargetPixel(job, [c](u8* d) { storePixel16(d, c); });
}

void fill32(const SBlitJob& job)
{
    const u32 c = job.argb;
    forEachTargetPixel(job, [c](u8* d) { storePixel32(d, c); });
}

void colorBlend16(const SBlitJob& job)
{
    const u16 c = A8R8G8B8toA1R5G5B5(job.argb);
    const u32 k = alphaWeight(job.argb) >> 3;
    forEachTargetPixel(job, [c, k](u8* d) { storePixel16(d, blendPixel16(loadPixel16(d), c, k)); });
}

void colorBlend32(const SBlitJob& job)
{
    const u32 c = job.argb;
    const u32 k = alphaWeight(job.argb);
    forEachTargetPixel(job, [c, k](u8* d) { storePixel32(d, blendPixel32(loadPixel32(d), c, k)); });
}

// A source pixel with the alpha bit replaces the destination; one without is or-ed into
// the destination's colour bits and clears its alpha bit.
inline u16 alphaBitCopy(u16 s, u16 d)
{
    return (u16)(s | (d & ((s & 0x8000) ? 0x8000 : 0x7FFF)));
}

void alphaBitCopy16(const SBlitJob& job)
{
    forEachPixel(job, [](const u8* s, u8* d) { storePixel16(d, alphaBitCopy(loadPixel16(s), loadPixel16(d))); });
}

void alphaBlend32(const SBlitJob& job)
{
    forEachPixel(job, [](const u8* s, u8* d) {
        const u32 c = loadPixel32(s);
        const u32 a = c >> 24;
        if (a == 0)
            return;
        storePixel32(d, a == 255 ? c : blendPixel32(loadPixel32(d), c, alphaWeight(c)));
    });
}

void colorModulate16(const SBlitJob& job)
{
    const u32 argb = job.argb;
    const u32 mr = (argb >> 19) & 0x1F;
    const u32 mg = (argb >> 11) & 0x1F;
    const u32 mb = (argb >> 3) & 0x1F;
    const u16 alphaMask = (argb >> 24) >= 128 ? 0x8000 : 0;
    forEachPixel(job, [=](const u8* s, u8* d) {
        const u16 c = loadPixel16(s);
        const u32 r = (((c >> 10) & 0x1F) * mr) >> 5;
        const u32 g = (((c >> 5) & 0x1F) * mg) >> 5;
        const u32 b = ((c & 0x1F) * mb) >> 5;
        const u16 modulated = (u16)((c & alphaMask) | (r << 10) | (g << 5) | b);
        storePixel16(d, alphaBitCopy(modulated, loadPixel16(d)));
    });
}

void colorModulateBlend32(const SBlitJob& job)
{
    const u32 argb = job.argb;
    forEachPixel(job, [argb](const u8* s, u8* d) {
        const u32 c = loadPixel32(s);
        const u32 f = ((c >> 24) * (argb >> 24)) >> 8;
        if (f == 0)
            return;
        const u32 r = (((c >> 16) & 0xFF) * ((argb >> 16) & 0xFF)) >> 8;
        const u32 g = (((c >> 8) & 0xFF) * ((argb >> 8) & 0xFF)) >> 8;
        const u32 b = ((c & 0xFF) * (argb & 0xFF)) >> 8;
        storePixel32(d, blendPixel32(loadPixel32(d), (r << 16) | (g << 8) | b, f + (f >> 7)));
    });
}

RowOperation chooseTextureCopy(E_COLOR_FORMAT sourceFormat, E_COLOR_FORMAT destFormat)
{
    if (sourceFormat == destFormat)
        return rowCopy;
    switch (destFormat) {
    case ECF_A1R5G5B5:
        if (sourceFormat == ECF_A8R8G8B8)
            return copy32To16;
        if (sourceFormat == ECF_R8G8B8)
            return convertRows<CFormatConverter::convert_R8G8B8toA1R5G5B5>;
        return nullptr;
    case ECF_A8R8G8B8:
        if (sourceFormat == ECF_R8G8B8)
            return convertRows<CFormatConverter::convert_R8G8B8toA8R8G8B8>;
        if (sourceFormat == ECF_A1R5G5B5)
            return convertRows<CFormatConverter::convert_A1R5G5B5toA8R8G8B8>;
        return nullptr;
    case ECF_R8G8B8:
        if (sourceFormat == ECF_A8R8G8B8)
            return convertRows<CFormatConverter::convert_A8R8G8B8toR8G8B8>;
        if (sourceFormat == ECF_A1R5G5B5)
            return copy16To24;
        return nullptr;
    default:
        return nullptr;
    }
}

RowOperation chooseRowOperation(E_BLIT_OPERATION operation, const IImage* source, const IImage* dest)
{
    const E_COLOR_FORMAT destFormat = dest->getColorFormat();
    const bool dest16 = destFormat == ECF_A1R5G5B5;
    const bool dest32 = destFormat == ECF_A8R8G8B8;
    switch (operation) {
    case BLIT_COLOR:
        return dest16 ? fill16 : dest32 ? fill32 : nullptr;
    case BLIT_COLOR_ALPHA:
        return dest16 ? colorBlend16 : dest32 ? colorBlend32 : nullptr;
    default:
        break;
    }
    if (!source)
        return nullptr;
    const E_COLOR_FORMAT sourceFormat = source->getColorFormat();
    switch (operation) {
    case BLIT_TEXTURE:
        return chooseTextureCopy(sourceFormat, destFormat);
    case BLIT_TEXTURE_ALPHA_BLEND:
        if (dest16 && sourceFormat == ECF_A1R5G5B5)
            return alphaBitCopy16;
        return dest32 && sourceFormat == ECF_A8R8G8B8 ? alphaBlend32 : nullptr;
    case BLIT_TEXTURE_ALPHA_COLOR_BLEND:
        if (dest16 && sourceFormat == ECF_A1R5G5B5)
            return colorModulate16;
        return dest32 && sourceFormat == ECF_A8R8G8B8 ? colorModulateBlend32 : nullptr;
    default:
        return nullptr;
    }
}

core::rect<s32> imageRect(const IImage* image)
{
    const core::dimension2d<s32>& size = image->getDimension();
    return core::rect<s32>(0, 0, size.Width, size.Height);
}

// Where the blit writes: the source area placed at the target position, cut to the clip and
// to the destination image. Worked out in 64 bits, so far-off corners neither overflow nor
// wrap around into the image. False when nothing is left.
bool clipTarget(s64 x, s64 y, const core::rect<s32>& sourceRect, const core::rect<s32>& clip,
                const IImage* dest, core::rect<s32>& target)
{
    const core::rect<s32> image = imageRect(dest);
    const s64 left = std::max<s64>({x, clip.UpperLeftCorner.X, image.UpperLeftCorner.X});
    const s64 top = std::max<s64>({y, clip.UpperLeftCorner.Y, image.UpperLeftCorner.Y});
    const s64 right = std::min<s64>({x + sourceRect.LowerRightCorner.X - sourceRect.UpperLeftCorner.X,
                                     clip.LowerRightCorner.X, image.LowerRightCorner.X});
    const s64 bottom = std::min<s64>({y + sourceRect.LowerRightCorner.Y - sourceRect.UpperLeftCorner.Y,
                                      clip.LowerRightCorner.Y, image.LowerRightCorner.Y});
    if (right <= left || bottom <= top)
        return false;
    target = core::rect<s32>(static_cast<s32>(left), static_cast<s32>(top), static_cast<s32>(right),
                             static_cast<s32>(bottom));
    return true;
}

} // namespace

bool blit(E_BLIT_OPERATION operation, IImage* source, IImage* dest, const core::rect<s32>* destClip,
          const core::position2d<s32>* destPos, const core::rect<s32>* sourceClip, u32 argb)
{
    if (!dest)
        return false;
    const RowOperation rowOperation = chooseRowOperation(operation, source, dest);
    if (!rowOperation)
        return false;

    core::rect<s32> sourceRect = source ? imageRect(source) : core::rect<s32>(0, 0, 0, 0);
    s64 x = destPos ? destPos->X : 0;
    s64 y = destPos ? destPos->Y : 0;
    if (sourceClip) {
        // A source rectangle reaching outside the source image is cut to it, moving the
        // target position with its upper-left corner, so no read leaves the source.
        core::rect<s32> wanted = *sourceClip;
        if (source) {
            const core::position2d<s32> oldCorner = wanted.UpperLeftCorner;
            wanted.clipAgainst(sourceRect);
            x += static_cast<s64>(wanted.UpperLeftCorner.X) - oldCorner.X;
            y += static_cast<s64>(wanted.UpperLeftCorner.Y) - oldCorner.Y;
        }
        sourceRect = wanted;
    }

    SBlitJob job;
    if (!clipTarget(x, y, sourceRect, destClip ? *destClip : imageRect(dest), dest, job.Dest))
        return false;
    job.width = job.Dest.getWidth();
    job.height = job.Dest.getHeight();
    job.Source = core::rect<s32>(0, 0, job.width, job.height);
    if (source) {
        // The target lies inside the placed source area, so these stay inside the source.
        job.Source += core::position2d<s32>(
            static_cast<s32>(sourceRect.UpperLeftCorner.X + job.Dest.UpperLeftCorner.X - x),
            static_cast<s32>(sourceRect.UpperLeftCorner.Y + job.Dest.UpperLeftCorner.Y - y));
    }
    job.argb = argb;
    job.dstPixelMul = dest->getBytesPerPixel();
    job.dstPitch = dest->getPitch();
    if (source) {
        job.srcPixelMul = source->getBytesPerPixel();
        job.srcPitch = source->getPitch();
        job.src = static_cast<const u8*>(source->lock()) + (size_t)job.srcPitch * job.Source.UpperLeftCorner.Y
                  + (size_t)job.srcPixelMul * job.Source.UpperLeftCorner.X;
    } else {
        job.srcPixelMul = 0;
        job.srcPitch = 0;
        job.src = nullptr;
    }
    job.dst = static_cast<u8*>(dest->lock()) + (size_t)job.dstPixelMul * job.Dest.UpperLeftCorner.X
              + (size_t)job.dstPitch * job.Dest.UpperLeftCorner.Y;

    rowOperation(job);

    if (source)
        source->unlock();
    dest->unlock();
    return true;
}

} // namespace video
} // namespace tarn
