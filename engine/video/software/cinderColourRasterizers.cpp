// The Cinder rasterizers without texture: Gouraud-shaded colour, colour blended by its
// alpha, and the wireframe and 3D line rasterizer.
#include <utility>

#include "engine/video/software/CCinderRasterizer.h"
#include "engine/video/software/cinderRasterizerFactories.h"
#include "engine/video/software/cinderTexels.h"

namespace tarn {
namespace video {

namespace {

const u32 COLOUR = CINDER_Q | CINDER_COLOR;

// A colour value (0..1) in the 512 scale of a channel, then as an 8-bit channel.
u32 channelOf(f32 value)
{
    return (cinderFixed(value * (f32)CINDER_CHANNEL_MAX) >> 9) & 255;
}

// src over the destination channel by a (0..512), with the arithmetic shift.
u32 blendChannel(u32 src, u32 dst, s32 alpha)
{
    const s32 d = (s32)(dst << 9);
    return (u32)(((((s32)src - d) * alpha) >> 9) + d) >> 9 & 255;
}

// Colour blended over the frame buffer by its alpha; colour values are read through w = 1/q
// when PerspectiveColour is set, else as they stand.
template <bool PerspectiveColour>
struct SAlphaPixel : SCinderPixel
{
    using Layout = SCinderAttributes<PerspectiveColour ? COLOUR : (u32)CINDER_COLOR>;
    bool operator()(u32* dst, const f32* attr) const
    {
        const f32 w = PerspectiveColour ? 1.f / attr[Layout::Q] : 1.f;
        const s32 alpha = (s32)cinderFixed(attr[Layout::Color] * w * 512.f);
        *dst = cinderPackEach([&](u32 c) {
            return blendChannel(cinderFixed(attr[Layout::Color + c] * w * (f32)CINDER_CHANNEL_MAX),
                                cinderChannel(*dst, c), alpha);
        });
        return true;
    }
};

// The vertex colour.
struct SColourPixel : SCinderPixel
{
    using Layout = SCinderAttributes<COLOUR>;
    bool operator()(u32* dst, const f32* attr) const
    {
        const f32 w = 1.f / attr[Layout::Q];
        *dst = cinderPackEach([&](u32 c) { return channelOf(attr[Layout::Color + c] * w); });
        return true;
    }
};

// Every material without a texture.
class CTRGouraud2 : public CCinderPixelRasterizer<COLOUR, CINDER_DEPTH_TEST_WRITE, SColourPixel>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

class CTRGouraudAlpha2 : public CCinderPixelRasterizer<COLOUR, CINDER_DEPTH_TEST_WRITE, SAlphaPixel<true>>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

// Colour interpolated linearly in screen space, without depth: the 2D rectangles.
class CTRGouraudAlphaNoZ2 : public CCinderPixelRasterizer<CINDER_COLOR, CINDER_DEPTH_NONE, SAlphaPixel<false>>
{
public:
    using CCinderPixelRasterizer::CCinderPixelRasterizer;
};

// Depth-tested lines in one colour, that of the upper end; triangles as their three edges.
class CTRTextureWire2 : public ICinderShader
{
public:
    using ICinderShader::ICinderShader;

    void drawTriangle(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) override
    {
        if (b->Pos[1] < a->Pos[1])
            std::swap(a, b);
        if (c->Pos[1] < a->Pos[1])
            std::swap(a, c);
        if (c->Pos[1] < b->Pos[1])
            std::swap(b, c);
        if (!lock())
            return;
        renderLine(a, b);
        renderLine(b, c);
        renderLine(a, c);
        unlock();
    }

    void drawLine(const SCinderVertex* a, const SCinderVertex* b) override
    {
        if (b->Pos[1] < a->Pos[1])
            std::swap(a, b);
        if (!lock())
            return;
        renderLine(a, b);
        unlock();
    }

private:
    bool lock()
    {
        if (!RenderTarget || !DepthBuffer || DepthBuffer->getSize() != RenderTarget->getDimension())
            return false;
        LockedSurface = static_cast<u32*>(RenderTarget->lock());
        LockedDepthBuffer = DepthBuffer->lock();
        Size = RenderTarget->getDimension();
        return LockedSurface && LockedDepthBuffer;
    }

    void unlock()
    {
        RenderTarget->unlock();
        DepthBuffer->unlock();
    }

    // From a (the upper end) towards b, b itself not drawn; pixels outside the target are
    // skipped.
    void renderLine(const SCinderVertex* a, const SCinderVertex* b)
    {
        const s64 x0 = core::truncateToS32(a->Pos[0]);
        const s64 y0 = core::truncateToS32(a->Pos[1]);
        s64 dx = (s64)core::truncateToS32(b->Pos[0]) - x0;
        const s64 dy = (s64)core::truncateToS32(b->Pos[1]) - y0;
        const s64 xStep = dx < 0 ? -1 : 1;
        if (dx < 0)
            dx = -dx;
        const bool xMajor = dx >= dy;
        const s64 major = xMajor ? dx : dy;
        const s64 minor = xMajor ? dy : dx;
        // Clipped lines are never longer than the target is wide or high.
        if (major == 0 || major > 65536)
            return;

        const u32 color = cinderPack(channelOf(a->Color[1]), channelOf(a->Color[2]), channelOf(a->Color[3]));
        const f32 zStep = (b->Pos[3] - a->Pos[3]) / (f32)major;
        f32 z = a->Pos[3];
        s64 x = x0;
        s64 y = y0;
        s64 err = 0;
        for (s64 i = 0; i < major; ++i) {
            if (x >= 0 && y >= 0 && x < Size.Width && y < Size.Height) {
                const s64 index = y * Size.Width + x;
                if (LockedDepthBuffer[index] <= z) {
                    LockedDepthBuffer[index] = z;
                    LockedSurface[index] = color;
                }
            }
            if (xMajor)
                x += xStep;
            else
                ++y;
            err += 2 * minor;
            if (err > major) {
                if (xMajor)
                    ++y;
                else
                    x += xStep;
                err -= 2 * major;
            }
            z += zStep;
        }
    }

    core::dimension2d<s32> Size;
};

} // namespace

ICinderShader* createTRGouraud2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRGouraud2>(depthBuffer);
}

ICinderShader* createTRGouraudAlpha2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRGouraudAlpha2>(depthBuffer);
}

ICinderShader* createTRGouraudAlphaNoZ2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRGouraudAlphaNoZ2>(depthBuffer);
}

ICinderShader* createTRTextureWire2(IDepthBuffer* depthBuffer)
{
    return makeRasterizer<CTRTextureWire2>(depthBuffer);
}

} // namespace video
} // namespace tarn
