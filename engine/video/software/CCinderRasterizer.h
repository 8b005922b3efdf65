// The one triangle shape that every Cinder triangle rasterizer shares: vertices sorted by y,
// a long and a short edge walked a scanline at a time with float interpolants, rows and
// pixels taken from ceil(start) to ceil(end) - 1 (top-left rule, centres at integers), and a
// span loop that hands each pixel to the class's per-pixel stage.
//
// A class names what it interpolates (Attributes), how it uses depth (Depth) and whether
// its spans skip their leading hidden pixels; its pixel stage is a functor with
//   bool operator()(u32* pixel, const f32* attributes) const  (true when it drew)
//   static bool depthPasses(f32 stored, f32 q)
// The attributes arrive in the order q, colour a r g b, stage-0 u v, stage-1 u v, each
// present only when named, at the offsets of SCinderAttributes.
#ifndef TARN_VIDEO_SOFTWARE_C_CINDER_RASTERIZER_H
#define TARN_VIDEO_SOFTWARE_C_CINDER_RASTERIZER_H

#include <cmath>
#include <new>

#include "engine/video/software/ICinderShader.h"

namespace tarn {
namespace video {

enum E_CINDER_ATTRIBUTE : u32
{
    CINDER_Q = 1,
    CINDER_COLOR = 2,
    CINDER_TEX0 = 4,
    CINDER_TEX1 = 8
};

enum E_CINDER_DEPTH
{
    CINDER_DEPTH_NONE,
    CINDER_DEPTH_TEST,
    CINDER_DEPTH_TEST_WRITE
};

// Offsets of the interpolated attributes of a set.
template <u32 Set>
struct SCinderAttributes
{
    static constexpr u32 Q = 0;
    static constexpr u32 Color = (Set & CINDER_Q) ? 1 : 0;
    static constexpr u32 Tex0 = Color + ((Set & CINDER_COLOR) ? 4 : 0);
    static constexpr u32 Tex1 = Tex0 + ((Set & CINDER_TEX0) ? 2 : 0);
    static constexpr u32 Count = Tex1 + ((Set & CINDER_TEX1) ? 2 : 0);
};

// The depth test less-or-equal: the nearer or equally near surface wins.
struct SCinderDepthLessEqual
{
    static bool depthPasses(f32 stored, f32 q) { return stored <= q; }
};

template <u32 Set, E_CINDER_DEPTH Depth, bool SkipsHiddenLead = false>
class CCinderRasterizer : public ICinderShader
{
public:
    using Layout = SCinderAttributes<Set>;

    explicit CCinderRasterizer(IDepthBuffer* depthBuffer) : ICinderShader(depthBuffer) {}

protected:
    // x first, then the attributes.
    static constexpr u32 Width = Layout::Count + 1;

    template <class Pixel>
    void rasterize(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c, const Pixel& pixel)
    {
        if (b->Pos[1] < a->Pos[1])
            swap(a, b);
        if (c->Pos[1] < a->Pos[1])
            swap(a, c);
        if (c->Pos[1] < b->Pos[1])
            swap(b, c);

        const f32 inv0 = 1.f / (c->Pos[1] - a->Pos[1]);
        const f32 inv1 = 1.f / (b->Pos[1] - a->Pos[1]);
        const f32 inv2 = 1.f / (c->Pos[1] - b->Pos[1]);
        if (!(inv0 > 0.f) || !lock())
            return;

        const f32 cross =
            (b->Pos[0] - a->Pos[0]) * (c->Pos[1] - a->Pos[1]) - (b->Pos[1] - a->Pos[1]) * (c->Pos[0] - a->Pos[0]);
        const u32 longSide = cross > 0.f ? 0 : 1;

        f32 va[Width], vb[Width], vc[Width];
        gather(a, va);
        gather(b, vb);
        gather(c, vc);

        f32 longStep[Width];
        for (u32 i = 0; i < Width; ++i)
            longStep[i] = (vc[i] - va[i]) * inv0;

        if (inv1 != 0.f)
            walkHalf(va, longStep, a->Pos[1], va, vb, inv1, a->Pos[1], b->Pos[1], longSide, pixel);
        if (inv2 != 0.f)
            walkHalf(va, longStep, a->Pos[1], vb, vc, inv2, b->Pos[1], c->Pos[1], longSide, pixel);
        unlock();
    }

    // The row or column ceil(v), kept within lo..hi (NaN gives lo).
    static s32 ceilWithin(f32 v, s32 lo, s32 hi)
    {
        if (!(v > (f32)lo))
            return lo;
        if (!(v < (f32)hi))
            return hi;
        return (s32)std::ceil(v);
    }

private:
    static void swap(const SCinderVertex*& x, const SCinderVertex*& y)
    {
        const SCinderVertex* t = x;
        x = y;
        y = t;
    }

    static void gather(const SCinderVertex* v, f32* out)
    {
        out[0] = v->Pos[0];
        f32* attr = out + 1;
        if (Set & CINDER_Q)
            attr[Layout::Q] = v->Pos[3];
        if (Set & CINDER_COLOR)
            for (u32 i = 0; i < 4; ++i)
                attr[Layout::Color + i] = v->Color[i];
        if (Set & CINDER_TEX0) {
            attr[Layout::Tex0] = v->Tex[0][0];
            attr[Layout::Tex0 + 1] = v->Tex[0][1];
        }
        if (Set & CINDER_TEX1) {
            attr[Layout::Tex1] = v->Tex[1][0];
            attr[Layout::Tex1 + 1] = v->Tex[1][1];
        }
    }

    bool lock()
    {
        if (!RenderTarget)
            return false;
        if ((Set & CINDER_TEX0) && !lockStage(Stage[0]))
            return false;
        if ((Set & CINDER_TEX1) && !lockStage(Stage[1]))
            return false;
        if (Depth != CINDER_DEPTH_NONE) {
            if (!DepthBuffer || DepthBuffer->getSize() != RenderTarget->getDimension())
                return false;
            LockedDepthBuffer = DepthBuffer->lock();
            if (!LockedDepthBuffer)
                return false;
        }
        LockedSurface = static_cast<u32*>(RenderTarget->lock());
        TargetSize = RenderTarget->getDimension();
        return LockedSurface != nullptr;
    }

    static bool lockStage(SCinderTextureStage& stage)
    {
        if (!stage.Texture)
            return false;
        stage.TexData = static_cast<u32*>(stage.Texture->lock());
        return stage.TexData != nullptr;
    }

    void unlock()
    {
        RenderTarget->unlock();
        if (Depth != CINDER_DEPTH_NONE)
            DepthBuffer->unlock();
        if (Set & CINDER_TEX0)
            Stage[0].Texture->unlock();
        if (Set & CINDER_TEX1)
            Stage[1].Texture->unlock();
    }

    // Walks the rows of one half: the long edge from the top vertex (at longTopY) with
    // longStep, placed anew at this half's top; the short edge from shortTop to shortBottom.
    template <class Pixel>
    void walkHalf(const f32* longTop, const f32* longStep, f32 longTopY, const f32* shortTop,
                  const f32* shortBottom, f32 inv, f32 yTop, f32 yBottom, u32 longSide, const Pixel& pixel)
    {
        const s32 yStart = ceilWithin(yTop, 0, TargetSize.Height);
        const s32 yEnd = ceilWithin(yBottom, 0, TargetSize.Height) - 1;
        if (yEnd < yStart)
            return;

        const f32 subStep = (f32)yStart - yTop;
        f32 longEdge[Width], shortEdge[Width], shortStep[Width];
        for (u32 i = 0; i < Width; ++i) {
            longEdge[i] = longTop[i] + longStep[i] * (yTop - longTopY);
            longEdge[i] += longStep[i] * subStep;
            shortStep[i] = (shortBottom[i] - shortTop[i]) * inv;
            shortEdge[i] = shortTop[i] + shortStep[i] * subStep;
        }

        const f32* side[2];
        side[longSide] = longEdge;
        side[1 - longSide] = shortEdge;
        for (s32 y = yStart; y <= yEnd; ++y) {
            drawSpan(y, side[0], side[1], pixel);
            for (u32 i = 0; i < Width; ++i) {
                longEdge[i] += longStep[i];
                shortEdge[i] += shortStep[i];
            }
        }
    }

    template <class Pixel>
    void drawSpan(s32 y, const f32* left, const f32* right, const Pixel& pixel)
    {
        const s32 xStart = ceilWithin(left[0], 0, TargetSize.Width);
        const s32 xEnd = ceilWithin(right[0], 0, TargetSize.Width);
        if (xEnd <= xStart)
            return;

        const f32 invDx = 1.f / (right[0] - left[0]);
        const f32 subPixel = (f32)xStart - left[0];
        f32 attr[Layout::Count + 1];
        f32 step[Layout::Count + 1];
        for (u32 i = 0; i < Layout::Count; ++i) {
            step[i] = (right[i + 1] - left[i + 1]) * invDx;
            attr[i] = left[i + 1] + step[i] * subPixel;
        }

        const s32 offset = y * TargetSize.Width + xStart;
        u32* dst = LockedSurface + offset;
        f32* z = Depth != CINDER_DEPTH_NONE ? LockedDepthBuffer + offset : nullptr;
        s32 count = xEnd - xStart;

        if constexpr (SkipsHiddenLead) {
            s32 hidden = 0;
            f32 q = attr[Layout::Q];
            while (hidden < count && !Pixel::depthPasses(z[hidden], q)) {
                q += step[Layout::Q];
                ++hidden;
            }
            if (hidden == count)
                return;
            for (u32 i = 0; i < Layout::Count; ++i)
                attr[i] += step[i] * (f32)hidden;
            dst += hidden;
            z += hidden;
            count -= hidden;
        }

        for (s32 x = 0; x < count; ++x) {
            if constexpr (Depth == CINDER_DEPTH_NONE) {
                pixel(dst + x, attr);
            } else if (Pixel::depthPasses(z[x], attr[Layout::Q])) {
                if (pixel(dst + x, attr) && Depth == CINDER_DEPTH_TEST_WRITE)
                    z[x] = attr[Layout::Q];
            }
            for (u32 i = 0; i < Layout::Count; ++i)
                attr[i] += step[i];
        }
    }

    core::dimension2d<s32> TargetSize;
};

// The base of the per-pixel stages: the depth test less-or-equal and the texture stages.
struct SCinderPixel : SCinderDepthLessEqual
{
    const SCinderTextureStage* Stage = nullptr;
};

// A rasterizer whose pixels are Pixel's (a SCinderPixel).
template <u32 Set, E_CINDER_DEPTH Depth, class Pixel, bool SkipsHiddenLead = false>
class CCinderPixelRasterizer : public CCinderRasterizer<Set, Depth, SkipsHiddenLead>
{
public:
    using CCinderRasterizer<Set, Depth, SkipsHiddenLead>::CCinderRasterizer;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        Pixel pixel;
        pixel.Stage = this->Stage;
        this->rasterize(a, b, c, pixel);
    }
};

// A new rasterizer of class T, or null when it cannot be allocated.
template <class T, class... Args>
ICinderShader* makeRasterizer(Args... args)
{
    return new (std::nothrow) T(args...);
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_CINDER_RASTERIZER_H
