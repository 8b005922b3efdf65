// The triangle walk shared by the first software driver's renderers: sorting, culling and
// viewport tests, the two halves of a triangle with their edges, scan-line clipping and
// the pixel loop. Each renderer is the walk with a shade (the colour of a pixel), a way of
// clipping its scan lines and a use of the z-buffer. Included by the renderers' sources.
#ifndef TARN_VIDEO_SOFTWARE_C_TR_TRIANGLE_WALK_H
#define TARN_VIDEO_SOFTWARE_C_TR_TRIANGLE_WALK_H

#include <utility>

#include "engine/core/tarnMath.h"
#include "engine/video/software/CTRTextureGouraud.h"

namespace tarn {
namespace video {

// The quantities carried along edges and spans: depth, the colour channels in fixed point
// and the texture coordinates in texels times 256. Sums wrap rather than overflow.
struct STRValues
{
    s32 Z;
    s32 R;
    s32 G;
    s32 B;
    s32 TX;
    s32 TY;
};

// One edge of a triangle, walked one scan line at a time.
struct STREdge
{
    f32 X;
    f32 XStep;
    STRValues Values;
    STRValues Step;
};

namespace triangleWalk {

inline s32 wrappingAdd(s32 a, s32 b)
{
    return (s32)((u32)a + (u32)b);
}

inline s32 wrappingMultiply(s32 a, s32 b)
{
    return (s32)((u32)a * (u32)b);
}

inline s32 channel(u16 color, s32 shift)
{
    return color >> shift & 31;
}

inline u16 packChannels(s32 red, s32 green, s32 blue)
{
    return (u16)(0x8000 | red << 10 | green << 5 | blue);
}

// The depth word read as signed: larger is nearer, negative lies behind the near limit.
inline s32 depthOf(const S2DVertex& vertex)
{
    return (s16)vertex.ZValue;
}

// A vertex's quantities, its colour channels shifted left by colorShift.
inline STRValues valuesOf(const S2DVertex& vertex, s32 colorShift)
{
    return {depthOf(vertex),
            channel(vertex.Color, 10) << colorShift,
            channel(vertex.Color, 5) << colorShift,
            channel(vertex.Color, 0) << colorShift,
            vertex.TCoords.X,
            vertex.TCoords.Y};
}

// trunc((to - from) * inverse): the step of one quantity over a line or span.
inline s32 stepOf(s32 from, s32 to, f32 inverse)
{
    return core::truncateToS32((f32)((s64)to - from) * inverse);
}

inline STRValues stepsOf(const STRValues& from, const STRValues& to, f32 inverse)
{
    return {stepOf(from.Z, to.Z, inverse),   stepOf(from.R, to.R, inverse),   stepOf(from.G, to.G, inverse),
            stepOf(from.B, to.B, inverse),   stepOf(from.TX, to.TX, inverse), stepOf(from.TY, to.TY, inverse)};
}

inline void stepValues(STRValues& values, const STRValues& step)
{
    values.Z = wrappingAdd(values.Z, step.Z);
    values.R = wrappingAdd(values.R, step.R);
    values.G = wrappingAdd(values.G, step.G);
    values.B = wrappingAdd(values.B, step.B);
    values.TX = wrappingAdd(values.TX, step.TX);
    values.TY = wrappingAdd(values.TY, step.TY);
}

inline void stepValues(STRValues& values, const STRValues& step, s32 times)
{
    const STRValues scaled = {wrappingMultiply(step.Z, times),  wrappingMultiply(step.R, times),
                              wrappingMultiply(step.G, times),  wrappingMultiply(step.B, times),
                              wrappingMultiply(step.TX, times), wrappingMultiply(step.TY, times)};
    stepValues(values, scaled);
}

// The edge from one vertex to another; an edge of height 0 is never walked.
inline void startEdge(STREdge& edge, const S2DVertex& from, const STRValues& fromValues, const S2DVertex& to,
                      const STRValues& toValues)
{
    const s32 height = to.Pos.Y - from.Pos.Y;
    const f32 inverse = height ? 1.0f / (f32)height : 0.0f;
    edge.X = (f32)from.Pos.X;
    edge.XStep = (f32)(to.Pos.X - from.Pos.X) * inverse;
    edge.Values = fromValues;
    edge.Step = stepsOf(fromValues, toValues, inverse);
}

inline void stepEdge(STREdge& edge)
{
    edge.X += edge.XStep;
    stepValues(edge.Values, edge.Step);
}

inline void stepEdge(STREdge& edge, s32 lines)
{
    edge.X += (f32)lines * edge.XStep;
    stepValues(edge.Values, edge.Step, lines);
}

// Counter-clockwise on the screen, whose y grows downward.
inline bool facesAway(const S2DVertex& a, const S2DVertex& b, const S2DVertex& c)
{
    const s64 turn = (s64)(c.Pos.X - a.Pos.X) * (c.Pos.Y - b.Pos.Y) - (s64)(c.Pos.Y - a.Pos.Y) * (c.Pos.X - b.Pos.X);
    return turn < 0;
}

// Three compare-and-swap steps on one coordinate.
inline void sortBy(const S2DVertex*& a, const S2DVertex*& b, const S2DVertex*& c, s32 core::position2d<s32>::*axis)
{
    if (a->Pos.*axis > b->Pos.*axis)
        std::swap(a, b);
    if (a->Pos.*axis > c->Pos.*axis)
        std::swap(a, c);
    if (b->Pos.*axis > c->Pos.*axis)
        std::swap(b, c);
}

// Each texel channel scaled by the same colour channel (fixed point, shift 8).
inline u16 modulate(u16 texel, const STRValues& color)
{
    return packChannels((channel(texel, 10) * (color.R >> 8)) >> 5 & 31, (channel(texel, 5) * (color.G >> 8)) >> 5 & 31,
                        (channel(texel, 0) * (color.B >> 8)) >> 5 & 31);
}

// The shades. ColorShift is the fixed-point shift of the carried colour channels.

// The colour word of the triangle's top vertex.
struct SFlatShade
{
    static const s32 ColorShift = 0;
    static const bool SamplesTexture = false;
    static u16 shade(const STRValues&, u16 flatColor, u16, u16) { return flatColor; }
};

struct SGouraudShade
{
    static const s32 ColorShift = 11;
    static const bool SamplesTexture = false;
    static u16 shade(const STRValues& values, u16, u16, u16)
    {
        return packChannels(values.R >> 11 & 31, values.G >> 11 & 31, values.B >> 11 & 31);
    }
};

// The texel word as it is.
struct STexelShade
{
    static const s32 ColorShift = 0;
    static const bool SamplesTexture = true;
    static u16 shade(const STRValues&, u16, u16 texel, u16) { return texel; }
};

struct SModulatedShade
{
    static const s32 ColorShift = 8;
    static const bool SamplesTexture = true;
    static u16 shade(const STRValues& values, u16, u16 texel, u16) { return modulate(texel, values); }
};

// The texel added to the target pixel, each channel saturating.
struct SAddShade
{
    static const s32 ColorShift = 0;
    static const bool SamplesTexture = true;
    static u16 shade(const STRValues&, u16, u16 texel, u16 target)
    {
        return packChannels(core::min_(channel(texel, 10) + channel(target, 10), 31),
                            core::min_(channel(texel, 5) + channel(target, 5), 31),
                            core::min_(channel(texel, 0) + channel(target, 0), 31));
    }
};

} // namespace triangleWalk

template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
void CTRTextureGouraud::drawTriangles(const S2DVertex* vertices, const u16* indexList, s32 triangleCount)
{
    const bool usesDepth = Depth != ETRD_NONE;
    if (!RenderTarget || (TShade::SamplesTexture && !Texture))
        return;
    // A z-buffer that could not be given the target's size has no cells.
    if (usesDepth && (!ZBuffer || !ZBuffer->lock() || ZBuffer->getSize() != RenderTarget->getDimension()))
        return;

    LockedSurface = static_cast<u16*>(RenderTarget->lock());
    if (usesDepth)
        LockedZBuffer = ZBuffer->lock();
    if (TShade::SamplesTexture)
        LockedTexture = static_cast<u16*>(Texture->lock());

    for (s32 i = 0; i < triangleCount; ++i)
        drawTriangle<TShade, Clipping, Depth>(&vertices[indexList[3 * i]], &vertices[indexList[3 * i + 1]],
                                              &vertices[indexList[3 * i + 2]]);

    if (TShade::SamplesTexture)
        Texture->unlock();
    if (usesDepth)
        ZBuffer->unlock();
    RenderTarget->unlock();
}

template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
void CTRTextureGouraud::drawTriangle(const S2DVertex* a, const S2DVertex* b, const S2DVertex* c)
{
    using namespace triangleWalk;
    if (BackFaceCullingEnabled && facesAway(*a, *b, *c))
        return;
    if (depthOf(*a) < 0 && depthOf(*b) < 0 && depthOf(*c) < 0)
        return;

    sortBy(a, b, c, &core::position2d<s32>::X);
    if (a->Pos.X == c->Pos.X)
        return;
    const s32 minX = a->Pos.X;
    const s32 maxX = c->Pos.X;
    sortBy(a, b, c, &core::position2d<s32>::Y);

    const core::rect<s32>& view = ViewPortRect;
    if (c->Pos.Y <= view.UpperLeftCorner.Y || a->Pos.Y >= view.LowerRightCorner.Y || maxX <= view.UpperLeftCorner.X
        || minX >= view.LowerRightCorner.X)
        return;
    const s32 height = c->Pos.Y - a->Pos.Y;
    if (!height)
        return;

    // Where the long edge A-C passes B's line, relative to B: negative puts it on the left.
    const f32 longest = (f32)(b->Pos.Y - a->Pos.Y) / (f32)height * (f32)(c->Pos.X - a->Pos.X)
                        + (f32)(a->Pos.X - b->Pos.X);
    const STRValues valuesA = valuesOf(*a, TShade::ColorShift);
    const STRValues valuesB = valuesOf(*b, TShade::ColorShift);
    const STRValues valuesC = valuesOf(*c, TShade::ColorShift);
    STREdge longEdge;
    STREdge shortEdge;
    startEdge(longEdge, *a, valuesA, *c, valuesC);
    startEdge(shortEdge, *a, valuesA, *b, valuesB);
    STREdge& left = longest < 0 ? longEdge : shortEdge;
    STREdge& right = longest < 0 ? shortEdge : longEdge;

    const u16 flatColor = a->Color;
    drawHalf<TShade, Clipping, Depth>(left, right, a->Pos.Y, b->Pos.Y, flatColor);
    startEdge(shortEdge, *b, valuesB, *c, valuesC);
    drawHalf<TShade, Clipping, Depth>(left, right, b->Pos.Y, c->Pos.Y, flatColor);
}

template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
void CTRTextureGouraud::drawHalf(STREdge& left, STREdge& right, s32 firstLine, s32 endLine, u16 flatColor)
{
    using namespace triangleWalk;
    const s32 top = ViewPortRect.UpperLeftCorner.Y;
    endLine = core::min_(endLine, ViewPortRect.LowerRightCorner.Y);
    // Lines above the viewport are stepped over at once.
    const s32 hidden = core::min_(top, endLine) - firstLine;
    if (hidden > 0) {
        stepEdge(left, hidden);
        stepEdge(right, hidden);
        firstLine += hidden;
    }
    for (s32 y = firstLine; y < endLine; ++y) {
        drawScanLine<TShade, Clipping, Depth>(left, right, y, flatColor);
        stepEdge(left);
        stepEdge(right);
    }
}

template <class TShade, E_TR_SPAN_CLIPPING Clipping, E_TR_DEPTH Depth>
void CTRTextureGouraud::drawScanLine(const STREdge& left, const STREdge& right, s32 y, u16 flatColor)
{
    using namespace triangleWalk;
    const s32 leftX = core::truncateToS32(left.X);
    const s32 rightX = core::truncateToS32(right.X + 0.5f);
    if (Clipping == ETRSC_EDGE_POINTS) {
        plotPoint<TShade, Depth>(y, leftX, left.Values, flatColor);
        plotPoint<TShade, Depth>(y, rightX, right.Values, flatColor);
        return;
    }

    const s32 start = core::clamp(leftX, ViewPortRect.UpperLeftCorner.X, ViewPortRect.LowerRightCorner.X);
    const s32 end = core::clamp(rightX, ViewPortRect.UpperLeftCorner.X, ViewPortRect.LowerRightCorner.X);
    if (start >= end)
        return;
    // Offset clipping keeps the unclipped span's steps and moves the start along them.
    const s32 width = Clipping == ETRSC_OFFSET ? rightX - leftX : end - start;
    const STRValues step = stepsOf(left.Values, right.Values, 1.0f / (f32)width);
    STRValues values = left.Values;
    if (Clipping == ETRSC_OFFSET)
        stepValues(values, step, start - leftX);
    fillSpan<TShade, Depth>(y, start, end, values, step, flatColor);
}

template <class TShade, E_TR_DEPTH Depth>
void CTRTextureGouraud::fillSpan(s32 y, s32 start, s32 end, STRValues values, const STRValues& step, u16 flatColor)
{
    const s32 row = y * SurfaceWidth;
    u16* pixel = LockedSurface + row + start;
    u16* const last = LockedSurface + row + end;
    s16* depth = Depth == ETRD_NONE ? nullptr : LockedZBuffer + row + start;
    for (; pixel != last; ++pixel) {
        writePixel<TShade, Depth>(pixel, depth, values, flatColor);
        triangleWalk::stepValues(values, step);
        if (Depth != ETRD_NONE)
            ++depth;
    }
}

// The column at the viewport's right border is outside it.
template <class TShade, E_TR_DEPTH Depth>
void CTRTextureGouraud::plotPoint(s32 y, s32 x, const STRValues& values, u16 flatColor)
{
    if (x < ViewPortRect.UpperLeftCorner.X || x >= ViewPortRect.LowerRightCorner.X)
        return;
    const s32 offset = y * SurfaceWidth + x;
    writePixel<TShade, Depth>(LockedSurface + offset, Depth == ETRD_NONE ? nullptr : LockedZBuffer + offset, values,
                              flatColor);
}

// Nearer means a larger depth than the cell; the cell keeps the low 16 bits.
template <class TShade, E_TR_DEPTH Depth>
void CTRTextureGouraud::writePixel(u16* pixel, s16* depth, const STRValues& values, u16 flatColor)
{
    if (Depth != ETRD_NONE && values.Z <= *depth)
        return;
    if (Depth == ETRD_TEST_AND_WRITE)
        *depth = (s16)values.Z;
    u16 texel = 0;
    if (TShade::SamplesTexture)
        texel = LockedTexture[((values.TY >> 8) & TextureYMask) * LockedTextureWidth + ((values.TX >> 8) & TextureXMask)];
    *pixel = TShade::shade(values, flatColor, texel, *pixel);
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_TR_TRIANGLE_WALK_H
