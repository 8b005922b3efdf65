// The shared driver's drawing: vertex lists, 3D lines, 2D images, rectangles, lines and
// pixels, stencil shadows and the screenshot. Included where a driver instantiates
// CD3DDriver, and where a driver's own drawing uses the d3d helpers below.
#ifndef TARN_VIDEO_D3D_C_D3D_DRIVER_DRAW_H
#define TARN_VIDEO_D3D_C_D3D_DRIVER_DRAW_H

#include <algorithm>
#include <cstring>

#include "engine/scene/meshes/vertexTypeTraits.h"
#include "engine/video/CImage.h"
#include "engine/video/d3d/CD3DDriverStates.h"

namespace tarn {
namespace video {
namespace d3d {

const u16 QuadIndices[6] = {0, 1, 2, 0, 2, 3};

inline D3DPRIMITIVETYPE primitiveTypeOf(E_PRIMITIVE_TYPE type, bool fromBuffers)
{
    switch (type) {
    case EPT_POINTS:
    case EPT_POINT_SPRITES: return D3DPT_POINTLIST;
    case EPT_LINE_STRIP: return D3DPT_LINESTRIP;
    case EPT_LINE_LOOP: return fromBuffers ? D3DPT_LINELIST : D3DPT_LINESTRIP;
    case EPT_LINES: return D3DPT_LINELIST;
    case EPT_TRIANGLE_STRIP: return D3DPT_TRIANGLESTRIP;
    case EPT_TRIANGLE_FAN: return D3DPT_TRIANGLEFAN;
    default: return D3DPT_TRIANGLELIST;
    }
}

// The indices a Direct3D draw of primitiveCount primitives reads.
inline u32 indexCountOf(D3DPRIMITIVETYPE type, u32 primitiveCount)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitiveCount;
    case D3DPT_LINESTRIP: return primitiveCount + 1;
    case D3DPT_LINELIST: return primitiveCount * 2;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitiveCount + 2;
    default: return primitiveCount * 3;
    }
}

template <class TIndex>
bool indicesBelow(const void* indexList, u32 count, u32 limit)
{
    const TIndex* indices = static_cast<const TIndex*>(indexList);
    return std::all_of(indices, indices + count, [limit](TIndex index) { return index < limit; });
}

inline bool indicesInRange(const void* indexList, u32 count, u32 vertexCount, E_INDEX_TYPE type)
{
    return type == EIT_32BIT ? indicesBelow<u32>(indexList, count, vertexCount)
                             : indicesBelow<u16>(indexList, count, vertexCount);
}

inline bool isQuadType(E_PRIMITIVE_TYPE type)
{
    return type == EPT_QUAD_STRIP || type == EPT_QUADS || type == EPT_POLYGON;
}

inline D3DFORMAT indexFormatOf(E_INDEX_TYPE type)
{
    switch (type) {
    case EIT_16BIT: return D3DFMT_INDEX16;
    case EIT_32BIT: return D3DFMT_INDEX32;
    }
    return D3DFMT_UNKNOWN;
}

inline S3DVertex vertex2D(const core::vector3df& position, SColor color, f32 u, f32 v)
{
    return S3DVertex(position.X, position.Y, 0.0f, 0.0f, 0.0f, 0.0f, color, u, v);
}

inline bool anyTranslucent(const SColor* colours, u32 count)
{
    return std::any_of(colours, colours + count, [](SColor colour) { return colour.getAlpha() < 255; });
}

// Cuts the extent [position, position + length) to [low, high), moving the source start
// by what the start lost; false when nothing is left.
inline bool clipSpan(s32& position, s32& source, s32& length, s32 low, s32 high)
{
    if (position < low) {
        length -= low - position;
        source += low - position;
        position = low;
    }
    if (position + length > high)
        length = high - position;
    return length >= 1;
}

} // namespace d3d

// ---- vertex lists -----------------------------------------------------------------------

template <class TApi>
void CD3DDriver<TApi>::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                               u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType,
                                               E_INDEX_TYPE iType)
{
    if (!checkPrimitiveCount(primitiveCount))
        return;
    CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType, iType);
    if (!vertexCount || !primitiveCount || !Device)
        return;
    const D3DPRIMITIVETYPE type = d3d::primitiveTypeOf(pType, !vertices);
    D3DFORMAT indexFormat = d3d::indexFormatOf(iType);
    if (vertices && indexList) {
        // An index naming no vertex drops the draw before Direct3D reads past the vertices.
        const u32 indexCount = d3d::indexCountOf(type, primitiveCount);
        if (!d3d::indicesInRange(indexList, indexCount, vertexCount, iType))
            return;
        if (iType == EIT_32BIT
            && !(indexList = drawable32BitIndices(indexList, indexCount, vertexCount, indexFormat)))
            return;
    }

    setVertexFormat(vType);
    const u32 stride = scene::vertexStride(vType);
    if (!apply3DRenderStates() || d3d::isQuadType(pType))
        return;
    if (type == D3DPT_POINTLIST)
        drawPoints(vertices, vertexCount, indexList, primitiveCount, stride, pType, indexFormat);
    else
        drawPrimitives(vertices, vertexCount, indexList, primitiveCount, stride, pType, indexFormat);
}

template <class TApi>
const void* CD3DDriver<TApi>::drawable32BitIndices(const void* indexList, u32 count, u32 vertexCount,
                                                   D3DFORMAT& format)
{
    if (Caps.MaxVertexIndex > 0xFFFF)
        return indexList;
    // Every index is below vertexCount already: only more vertices than 16 bits name can
    // leave one that does not fit.
    if (vertexCount > 0x10000 && !d3d::indicesBelow<u32>(indexList, count, 0x10000)) {
        logText("Cannot draw indices above 65535: the device takes only 16-bit indices.", LOG_WARNING);
        return nullptr;
    }
    const u32* indices = static_cast<const u32*>(indexList);
    NarrowedIndices.set_used(count);
    for (u32 i = 0; i < count; ++i)
        NarrowedIndices[i] = static_cast<u16>(indices[i]);
    format = D3DFMT_INDEX16;
    return NarrowedIndices.const_pointer();
}

template <class TApi>
void CD3DDriver<TApi>::drawPrimitives(const void* vertices, u32 vertexCount, const void* indexList,
                                      u32 primitiveCount, u32 stride, E_PRIMITIVE_TYPE pType, D3DFORMAT indexFormat)
{
    const D3DPRIMITIVETYPE type = d3d::primitiveTypeOf(pType, !vertices);
    if (!vertices) {
        TApi::drawFromBuffers(Device, type, vertexCount, primitiveCount);
        return;
    }
    Device->DrawIndexedPrimitiveUP(type, 0, vertexCount, primitiveCount, indexList, indexFormat, vertices, stride);
    // The closing line from vertex 0 to vertex primitiveCount: its two indices are 16-bit
    // whatever the list's index type, and name existing vertices only.
    if (pType == EPT_LINE_LOOP && primitiveCount < vertexCount) {
        const u16 closing[2] = {0, static_cast<u16>(primitiveCount)};
        Device->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, vertexCount, 1, closing, D3DFMT_INDEX16, vertices,
                                       stride);
    }
}

template <class TApi>
void CD3DDriver<TApi>::drawPoints(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                  u32 stride, E_PRIMITIVE_TYPE pType, D3DFORMAT indexFormat)
{
    const bool sprites = pType == EPT_POINT_SPRITES;
    if (sprites)
        Device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    Device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    Device->SetRenderState(D3DRS_POINTSIZE, d3d::floatBits(Material.Thickness));
    Device->SetRenderState(D3DRS_POINTSCALE_C, d3d::floatBits(1.0f));
    Device->SetRenderState(D3DRS_POINTSIZE_MIN, d3d::floatBits(0.0f));
    Device->SetRenderState(D3DRS_POINTSCALE_A, d3d::floatBits(0.0f));
    Device->SetRenderState(D3DRS_POINTSCALE_B, d3d::floatBits(0.0f));
    if (vertices)
        Device->DrawIndexedPrimitiveUP(D3DPT_POINTLIST, 0, vertexCount, primitiveCount, indexList, indexFormat,
                                       vertices, stride);
    else
        TApi::drawFromBuffers(Device, D3DPT_POINTLIST, vertexCount, primitiveCount);
    Device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    if (sprites)
        Device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
}

template <class TApi>
void CD3DDriver<TApi>::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    if (!Device)
        return;
    setVertexFormat(EVT_STANDARD);
    apply3DRenderStates();
    const S3DVertex line[2] = {S3DVertex(start.X, start.Y, start.Z, 0.0f, 0.0f, 0.0f, color, 0.0f, 0.0f),
                               S3DVertex(end.X, end.Y, end.Z, 0.0f, 0.0f, 0.0f, color, 0.0f, 0.0f)};
    Device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(S3DVertex));
}

// ---- 2D ---------------------------------------------------------------------------------

template <class TApi>
core::vector3df CD3DDriver<TApi>::toClipSpace(s32 x, s32 y) const
{
    if (!TApi::Maps2DByHalfSizes)
        return toClipSpaceExact(x, y);
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const s32 halfWidth = size.Width >> 1;
    const s32 halfHeight = size.Height >> 1;
    return core::vector3df(static_cast<f32>(x - halfWidth) / halfWidth,
                           static_cast<f32>(size.Height - halfHeight - y) / halfHeight, 0.0f);
}

template <class TApi>
core::vector3df CD3DDriver<TApi>::toClipSpaceExact(s32 x, s32 y) const
{
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const s32 halfWidth = size.Width / 2;
    const s32 halfHeight = size.Height / 2;
    return core::vector3df((x - halfWidth) * 2.0f / size.Width, (halfHeight - y) * 2.0f / size.Height, 0.0f);
}

template <class TApi>
void CD3DDriver<TApi>::draw2DQuad(const S3DVertex* vertices)
{
    setVertexFormat(EVT_STANDARD);
    Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, d3d::QuadIndices, D3DFMT_INDEX16, vertices,
                                   sizeof(S3DVertex));
}

template <class TApi>
bool CD3DDriver<TApi>::clipStretchedImage(core::rect<s32>& dest, core::rect<f32>& coordinates,
                                          const core::rect<s32>& clip) const
{
    const core::rect<s32> whole = dest;
    dest.clipAgainst(clip);
    if (dest.getWidth() <= 0 || dest.getHeight() <= 0)
        return false;
    const f32 width = static_cast<f32>(whole.getWidth());
    const f32 height = static_cast<f32>(whole.getHeight());
    const f32 uSpan = coordinates.LowerRightCorner.X - coordinates.UpperLeftCorner.X;
    const f32 vSpan = coordinates.LowerRightCorner.Y - coordinates.UpperLeftCorner.Y;
    coordinates.UpperLeftCorner.X += (dest.UpperLeftCorner.X - whole.UpperLeftCorner.X) / width * uSpan;
    coordinates.LowerRightCorner.X -= uSpan * (whole.LowerRightCorner.X - dest.LowerRightCorner.X) / width;
    coordinates.UpperLeftCorner.Y += (dest.UpperLeftCorner.Y - whole.UpperLeftCorner.Y) / height * vSpan;
    coordinates.LowerRightCorner.Y -= vSpan * (whole.LowerRightCorner.Y - dest.LowerRightCorner.Y) / height;
    return true;
}

template <class TApi>
void CD3DDriver<TApi>::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                                   const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                   const SColor* const colors, bool useAlphaChannelOfTexture)
{
    if (!texture || !Device)
        return;
    const core::dimension2d<s32>& original = texture->getOriginalSize();
    core::rect<f32> coordinates(static_cast<f32>(sourceRect.UpperLeftCorner.X) / original.Width,
                                static_cast<f32>(sourceRect.UpperLeftCorner.Y) / original.Height,
                                static_cast<f32>(sourceRect.LowerRightCorner.X) / original.Width,
                                static_cast<f32>(sourceRect.LowerRightCorner.Y) / original.Height);
    core::rect<s32> dest = destRect;
    if (!TApi::ClipsImagesByScissor && clipRect && !clipStretchedImage(dest, coordinates, *clipRect))
        return;
    const SColor white(255, 255, 255, 255);
    const SColor corners[4] = {colors ? colors[0] : white, colors ? colors[1] : white, colors ? colors[2] : white,
                               colors ? colors[3] : white};

    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    auto toClip = [&size](s32 x, s32 y) {
        return core::vector3df(x * 2.0f / size.Width - 1.0f, 1.0f - y * 2.0f / size.Height, 0.0f);
    };
    const core::position2d<f32>& from = coordinates.UpperLeftCorner;
    const core::position2d<f32>& to = coordinates.LowerRightCorner;
    const S3DVertex vertices[4] = {
        d3d::vertex2D(toClip(dest.UpperLeftCorner.X, dest.UpperLeftCorner.Y), corners[0], from.X, from.Y),
        d3d::vertex2D(toClip(dest.LowerRightCorner.X, dest.UpperLeftCorner.Y), corners[3], to.X, from.Y),
        d3d::vertex2D(toClip(dest.LowerRightCorner.X, dest.LowerRightCorner.Y), corners[2], to.X, to.Y),
        d3d::vertex2D(toClip(dest.UpperLeftCorner.X, dest.LowerRightCorner.Y), corners[1], from.X, to.Y)};

    apply2DRenderStates(d3d::anyTranslucent(corners, 4), true, useAlphaChannelOfTexture);
    bindTexture(0, texture);
    if constexpr (TApi::ClipsImagesByScissor) {
        if (clipRect) {
            TApi::setScissor(Device, clipRect);
            draw2DQuad(vertices);
            TApi::setScissor(Device, nullptr);
            return;
        }
    }
    draw2DQuad(vertices);
}

template <class TApi>
void CD3DDriver<TApi>::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                                   const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                   bool useAlphaChannelOfTexture)
{
    if (!texture || !Device || sourceRect.LowerRightCorner.X < sourceRect.UpperLeftCorner.X
        || sourceRect.LowerRightCorner.Y < sourceRect.UpperLeftCorner.Y || !bindTexture(0, texture))
        return;

    s32 x = destPos.X;
    s32 y = destPos.Y;
    s32 sourceX = sourceRect.UpperLeftCorner.X;
    s32 sourceY = sourceRect.UpperLeftCorner.Y;
    s32 width = sourceRect.getWidth();
    s32 height = sourceRect.getHeight();
    if (clipRect
        && (!d3d::clipSpan(x, sourceX, width, clipRect->UpperLeftCorner.X, clipRect->LowerRightCorner.X)
            || !d3d::clipSpan(y, sourceY, height, clipRect->UpperLeftCorner.Y, clipRect->LowerRightCorner.Y)))
        return;
    const core::dimension2d<s32>& target = getCurrentRenderTargetSize();
    if (!d3d::clipSpan(x, sourceX, width, 0, target.Width) || !d3d::clipSpan(y, sourceY, height, 0, target.Height))
        return;

    const core::dimension2d<s32>& original = texture->getOriginalSize();
    const f32 left = (sourceX + 0.5f) / original.Width;
    const f32 top = (sourceY + 0.5f) / original.Height;
    const f32 right = (sourceX + 0.5f + width) / original.Width;
    const f32 bottom = (sourceY + 0.5f + height) / original.Height;

    core::rect<s32> screen(x, y, x + width, y + height);
    if (Scale2DToViewport) {
        const f32 scaleX = static_cast<f32>(ScreenSize.Width) / ViewPort.getWidth();
        const f32 scaleY = static_cast<f32>(ScreenSize.Height) / ViewPort.getHeight();
        screen.UpperLeftCorner.X = static_cast<s32>(screen.UpperLeftCorner.X * scaleX);
        screen.UpperLeftCorner.Y = static_cast<s32>(screen.UpperLeftCorner.Y * scaleY);
        screen.LowerRightCorner.X = static_cast<s32>(screen.LowerRightCorner.X * scaleX);
        screen.LowerRightCorner.Y = static_cast<s32>(screen.LowerRightCorner.Y * scaleY);
    }

    apply2DRenderStates(color.getAlpha() < 255, true, useAlphaChannelOfTexture);
    const S3DVertex vertices[4] = {
        d3d::vertex2D(toClipSpace(screen.UpperLeftCorner.X, screen.UpperLeftCorner.Y), color, left, top),
        d3d::vertex2D(toClipSpace(screen.LowerRightCorner.X, screen.UpperLeftCorner.Y), color, right, top),
        d3d::vertex2D(toClipSpace(screen.LowerRightCorner.X, screen.LowerRightCorner.Y), color, right, bottom),
        d3d::vertex2D(toClipSpace(screen.UpperLeftCorner.X, screen.LowerRightCorner.Y), color, left, bottom)};
    draw2DQuad(vertices);
}

template <class TApi>
void CD3DDriver<TApi>::draw2DRectangle(const core::rect<s32>& position, SColor colorLeftUp, SColor colorRightUp,
                                       SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip)
{
    if (!Device)
        return;
    core::rect<s32> pos = position;
    if (clip)
        pos.clipAgainst(*clip);
    else if (pos.LowerRightCorner.X < pos.UpperLeftCorner.X)
        return;
    if (pos.LowerRightCorner.Y < pos.UpperLeftCorner.Y)
        return;

    const S3DVertex vertices[4] = {
        d3d::vertex2D(toClipSpace(pos.UpperLeftCorner.X, pos.UpperLeftCorner.Y), colorLeftUp, 0.0f, 0.0f),
        d3d::vertex2D(toClipSpace(pos.LowerRightCorner.X, pos.UpperLeftCorner.Y), colorRightUp, 0.0f, 0.0f),
        d3d::vertex2D(toClipSpace(pos.LowerRightCorner.X, pos.LowerRightCorner.Y), colorRightDown, 0.0f, 0.0f),
        d3d::vertex2D(toClipSpace(pos.UpperLeftCorner.X, pos.LowerRightCorner.Y), colorLeftDown, 0.0f, 0.0f)};
    const SColor colours[4] = {colorLeftUp, colorRightUp, colorLeftDown, colorRightDown};
    apply2DRenderStates(d3d::anyTranslucent(colours, 4), false, false);
    unbindTexture(0);
    draw2DQuad(vertices);
}

template <class TApi>
void CD3DDriver<TApi>::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    const core::line2d<s32> line(start.X, start.Y, end.X, end.Y);
    CD3DDriver<TApi>::draw2DLineList(&line, 1, color);
}

template <class TApi>
void CD3DDriver<TApi>::draw2DLineList(const core::line2d<s32>* lines, s32 count, SColor color)
{
    if (!Device || count <= 0)
        return;
    LineListVertices.set_used(2 * count);
    for (s32 i = 0; i < count; ++i) {
        LineListVertices[2 * i] = d3d::vertex2D(toClipSpace(lines[i].start.X, lines[i].start.Y), color, 0.0f, 0.0f);
        LineListVertices[2 * i + 1] = d3d::vertex2D(toClipSpace(lines[i].end.X, lines[i].end.Y), color, 0.0f, 0.0f);
    }
    apply2DRenderStates(color.getAlpha() < 255, false, false);
    unbindTexture(0);
    setVertexFormat(EVT_STANDARD);
    Device->DrawPrimitiveUP(D3DPT_LINELIST, count, LineListVertices.const_pointer(), sizeof(S3DVertex));
}

template <class TApi>
void CD3DDriver<TApi>::drawPixel(u32 x, u32 y, const SColor& color)
{
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    if (!Device || x > static_cast<u32>(size.Width) || y > static_cast<u32>(size.Height))
        return;
    const S3DVertex pixel =
        d3d::vertex2D(toClipSpaceExact(static_cast<s32>(x), static_cast<s32>(y)), color, 0.0f, 0.0f);
    apply2DRenderStates(color.getAlpha() < 255, false, false);
    unbindTexture(0);
    setVertexFormat(EVT_STANDARD);
    Device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &pixel, sizeof(S3DVertex));
}

// ---- stencil shadows --------------------------------------------------------------------

template <class TApi>
void CD3DDriver<TApi>::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
    if (!StencilBuffer || !count || !Device)
        return;
    applyShadowVolumeRenderStates(zfail);
    const D3DRENDERSTATETYPE counted = zfail ? D3DRS_STENCILZFAIL : D3DRS_STENCILPASS;
    const DWORD cullings[2] = {static_cast<DWORD>(zfail ? D3DCULL_CW : D3DCULL_CCW),
                               static_cast<DWORD>(zfail ? D3DCULL_CCW : D3DCULL_CW)};
    const DWORD operations[2] = {D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT};
    for (int pass = 0; pass < 2; ++pass) {
        Device->SetRenderState(D3DRS_CULLMODE, cullings[pass]);
        Device->SetRenderState(counted, operations[pass]);
        Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count / 3, triangles, sizeof(core::vector3df));
    }
}

template <class TApi>
void CD3DDriver<TApi>::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                         SColor leftDownEdge, SColor rightDownEdge)
{
    if (!StencilBuffer || !Device)
        return;
    const S3DVertex vertices[4] = {
        S3DVertex(1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, leftUpEdge, 0.0f, 0.0f),
        S3DVertex(1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, rightUpEdge, 0.0f, 1.0f),
        S3DVertex(-1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, leftDownEdge, 1.0f, 0.0f),
        S3DVertex(-1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, rightDownEdge, 1.0f, 1.0f)};
    const u16 indices[6] = {0, 1, 2, 1, 3, 2};
    const SColor colours[4] = {leftUpEdge, rightUpEdge, leftDownEdge, rightDownEdge};
    applyShadowFillRenderStates(d3d::anyTranslucent(colours, 4));
    unbindTexture(0);
    setVertexFormat(EVT_STANDARD);
    Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, vertices,
                                   sizeof(S3DVertex));
    if (clearStencilBuffer)
        Device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

// ---- screenshot -------------------------------------------------------------------------

template <class TApi>
IImage* CD3DDriver<TApi>::createScreenShot()
{
    if (!Device)
        return nullptr;
    D3DDISPLAYMODE displayMode;
    if (FAILED(TApi::getDisplayMode(Device, displayMode)))
        return nullptr;
    typename TApi::Surface* surface = TApi::readFrontBuffer(Device, displayMode.Width, displayMode.Height);
    if (!surface)
        return nullptr;

    POINT origin = {0, 0};
    ClientToScreen(Window, &origin);
    // The window may reach past the desktop; only the part on it can be read.
    RECT area = {origin.x, origin.y, origin.x + ScreenSize.Width, origin.y + ScreenSize.Height};
    D3DLOCKED_RECT locked;
    if (area.left < 0 || area.top < 0 || area.right > static_cast<LONG>(displayMode.Width)
        || area.bottom > static_cast<LONG>(displayMode.Height)
        || FAILED(surface->LockRect(&locked, &area, D3DLOCK_READONLY))) {
        surface->Release();
        return nullptr;
    }

    CImage* image = new CImage(ECF_A8R8G8B8, ScreenSize);
    u8* destination = static_cast<u8*>(image->lock());
    const u8* source = static_cast<const u8*>(locked.pBits);
    const u32 rowBytes = ScreenSize.Width * 4;
    for (s32 y = 0; y < ScreenSize.Height; ++y)
        std::memcpy(destination + y * image->getPitch(), source + y * locked.Pitch, rowBytes);
    // The screen has no alpha: what the front buffer holds in that byte is not the picture's.
    image->makeOpaque();
    image->unlock();
    surface->UnlockRect();
    surface->Release();
    return image;
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D_DRIVER_DRAW_H
