// Drawing: vertex lists from client memory and from default-pool hardware buffers, 2D
// images, rectangles, lines and pixels, 3D lines and stencil shadows.
#include "engine/video/d3d/CD3D9Driver.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/IMeshBuffer.h"
#include "engine/scene/vertexTypeTraits.h"
#include "engine/video/d3d/CD3D9Texture.h"

namespace tarn {
namespace video {

namespace {

const u16 QuadIndices[6] = {0, 1, 2, 0, 2, 3};

D3DPRIMITIVETYPE primitiveTypeOf(E_PRIMITIVE_TYPE type, bool fromBuffers)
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
u32 indexCountOf(D3DPRIMITIVETYPE type, u32 primitiveCount)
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
bool indicesBelow(const void* indexList, u32 count, u32 vertexCount)
{
    const TIndex* indices = static_cast<const TIndex*>(indexList);
    return std::all_of(indices, indices + count, [vertexCount](TIndex index) { return index < vertexCount; });
}

bool indicesInRange(const void* indexList, u32 count, u32 vertexCount, E_INDEX_TYPE type)
{
    return type == EIT_32BIT ? indicesBelow<u32>(indexList, count, vertexCount)
                             : indicesBelow<u16>(indexList, count, vertexCount);
}

bool isQuadType(E_PRIMITIVE_TYPE type)
{
    return type == EPT_QUAD_STRIP || type == EPT_QUADS || type == EPT_POLYGON;
}

DWORD floatBits(f32 value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

D3DFORMAT indexFormatOf(E_INDEX_TYPE type)
{
    switch (type) {
    case EIT_16BIT: return D3DFMT_INDEX16;
    case EIT_32BIT: return D3DFMT_INDEX32;
    }
    return D3DFMT_UNKNOWN;
}

S3DVertex vertex2D(const core::vector3df& position, SColor color, f32 u, f32 v)
{
    return S3DVertex(position.X, position.Y, 0.0f, 0.0f, 0.0f, 0.0f, color, u, v);
}

} // namespace

// ---- vertex lists ---------------------------------------------------------------------

void CD3D9Driver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                          u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType,
                                          E_INDEX_TYPE iType)
{
    if (!checkPrimitiveCount(primitiveCount))
        return;
    CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType, iType);
    if (!vertexCount || !primitiveCount || !Device)
        return;
    // An index naming no vertex drops the draw before Direct3D reads past the vertices.
    const D3DPRIMITIVETYPE type = primitiveTypeOf(pType, !vertices);
    if (vertices && indexList) {
        if (!indicesInRange(indexList, indexCountOf(type, primitiveCount), vertexCount, iType))
            return;
    }

    setVertexFormat(vType);
    const u32 stride = scene::vertexStride(vType);
    const D3DFORMAT indexFormat = indexFormatOf(iType);
    if (!apply3DRenderStates() || isQuadType(pType))
        return;
    if (type == D3DPT_POINTLIST)
        drawPoints(vertices, vertexCount, indexList, primitiveCount, stride, pType, indexFormat);
    else
        drawPrimitives(vertices, vertexCount, indexList, primitiveCount, stride, pType, indexFormat);
}

void CD3D9Driver::drawPrimitives(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 u32 stride, E_PRIMITIVE_TYPE pType, D3DFORMAT indexFormat)
{
    const D3DPRIMITIVETYPE type = primitiveTypeOf(pType, !vertices);
    if (!vertices) {
        Device->DrawIndexedPrimitive(type, 0, 0, vertexCount, 0, primitiveCount);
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

void CD3D9Driver::drawPoints(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                             u32 stride, E_PRIMITIVE_TYPE pType, D3DFORMAT indexFormat)
{
    const bool sprites = pType == EPT_POINT_SPRITES;
    if (sprites)
        Device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    Device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    Device->SetRenderState(D3DRS_POINTSIZE, floatBits(Material.Thickness));
    Device->SetRenderState(D3DRS_POINTSCALE_C, floatBits(1.0f));
    Device->SetRenderState(D3DRS_POINTSIZE_MIN, floatBits(0.0f));
    Device->SetRenderState(D3DRS_POINTSCALE_A, floatBits(0.0f));
    Device->SetRenderState(D3DRS_POINTSCALE_B, floatBits(0.0f));
    if (vertices)
        Device->DrawIndexedPrimitiveUP(D3DPT_POINTLIST, 0, vertexCount, primitiveCount, indexList, indexFormat,
                                       vertices, stride);
    else
        Device->DrawIndexedPrimitive(D3DPT_POINTLIST, 0, 0, vertexCount, 0, primitiveCount);
    Device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    if (sprites)
        Device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
}

void CD3D9Driver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    if (!Device)
        return;
    setVertexFormat(EVT_STANDARD);
    apply3DRenderStates();
    const S3DVertex line[2] = {S3DVertex(start.X, start.Y, start.Z, 0.0f, 0.0f, 0.0f, color, 0.0f, 0.0f),
                               S3DVertex(end.X, end.Y, end.Z, 0.0f, 0.0f, 0.0f, color, 0.0f, 0.0f)};
    Device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(S3DVertex));
}

// ---- hardware buffers -----------------------------------------------------------------

CNullDriver::SHWBufferLink* CD3D9Driver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb || (mb->getHardwareMappingHintVertex() == scene::EHM_NEVER
                && mb->getHardwareMappingHintIndex() == scene::EHM_NEVER))
        return nullptr;
    SHWBufferLink_d3d9* link = new SHWBufferLink_d3d9(mb);
    registerBufferLink(link);
    if (!updateHardwareBuffer(link)) {
        deleteHardwareBuffer(link);
        return nullptr;
    }
    return link;
}

bool CD3D9Driver::updateHardwareBuffer(SHWBufferLink* link)
{
    if (!link || !Device)
        return false;
    SHWBufferLink_d3d9* d3dLink = static_cast<SHWBufferLink_d3d9*>(link);
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    bool uploaded = false;
    if (link->Mapped_Vertex != scene::EHM_NEVER
        && (link->ChangedID_Vertex != mb->getChangedIdVertex() || !d3dLink->VertexBuffer)) {
        link->ChangedID_Vertex = mb->getChangedIdVertex();
        if (!uploadVertexData(d3dLink))
            return false;
        uploaded = true;
    }
    if (link->Mapped_Index != scene::EHM_NEVER
        && (link->ChangedID_Index != mb->getChangedIdIndex() || !d3dLink->IndexBuffer)) {
        link->ChangedID_Index = mb->getChangedIdIndex();
        if (!uploadIndexData(d3dLink))
            return false;
        uploaded = true;
    }
    // Indices are checked against the vertices while both are still in memory.
    if (uploaded)
        d3dLink->IndicesInRange = indicesInRange(mb->getIndices(), mb->getIndexCount(), mb->getVertexCount(),
                                                 mb->getIndexType());
    return true;
}

namespace {

DWORD bufferUsageOf(u32 hint)
{
    return hint == scene::EHM_STATIC ? D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
}

DWORD firstLockFlagsOf(u32 hint)
{
    return hint == scene::EHM_STATIC ? 0 : D3DLOCK_DISCARD;
}

} // namespace

bool CD3D9Driver::uploadVertexData(SHWBufferLink_d3d9* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const u32 size = mb->getVertexCount() * scene::vertexStride(mb->getVertexType());
    void* memory = nullptr;
    if (link->VertexBuffer && link->VertexBufferSize >= size) {
        if (FAILED(link->VertexBuffer->Lock(0, size, &memory, D3DLOCK_DISCARD)))
            return false;
        std::memcpy(memory, mb->getVertices(), size);
        link->VertexBuffer->Unlock();
        return true;
    }
    DWORD format;
    switch (mb->getVertexType()) {
    case EVT_STANDARD: format = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1; break;
    case EVT_2TCOORDS: format = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2; break;
    case EVT_TANGENTS: format = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX3; break;
    default: return false;
    }
    if (link->VertexBuffer)
        link->VertexBuffer->Release();
    link->VertexBuffer = nullptr;
    link->VertexBufferSize = 0;
    if (FAILED(Device->CreateVertexBuffer(size, bufferUsageOf(link->Mapped_Vertex), format, D3DPOOL_DEFAULT,
                                          &link->VertexBuffer, nullptr))
        || !link->VertexBuffer)
        return false;
    if (FAILED(link->VertexBuffer->Lock(0, size, &memory, firstLockFlagsOf(link->Mapped_Vertex))))
        return false;
    std::memcpy(memory, mb->getVertices(), size);
    link->VertexBuffer->Unlock();
    link->VertexBufferSize = size;
    return true;
}

bool CD3D9Driver::uploadIndexData(SHWBufferLink_d3d9* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const E_INDEX_TYPE indexType = mb->getIndexType();
    const u32 size = mb->getIndexCount() * (indexType == EIT_32BIT ? 4 : 2);
    void* memory = nullptr;
    if (link->IndexBuffer && link->IndexBufferSize >= size) {
        if (SUCCEEDED(link->IndexBuffer->Lock(0, 0, &memory, D3DLOCK_DISCARD))) {
            std::memcpy(memory, mb->getIndices(), size);
            link->IndexBuffer->Unlock();
        }
        return true;
    }
    if (link->IndexBuffer)
        link->IndexBuffer->Release();
    link->IndexBuffer = nullptr;
    link->IndexBufferSize = 0;
    if (FAILED(Device->CreateIndexBuffer(size, bufferUsageOf(link->Mapped_Index), indexFormatOf(indexType),
                                         D3DPOOL_DEFAULT, &link->IndexBuffer, nullptr))
        || !link->IndexBuffer)
        return false;
    if (FAILED(link->IndexBuffer->Lock(0, 0, &memory, firstLockFlagsOf(link->Mapped_Index))))
        return false;
    std::memcpy(memory, mb->getIndices(), size);
    link->IndexBuffer->Unlock();
    link->IndexBufferSize = size;
    return true;
}

void CD3D9Driver::drawHardwareBuffer(SHWBufferLink* link)
{
    if (!link || !Device)
        return;
    updateHardwareBuffer(link);
    link->LastUsed = 0;
    SHWBufferLink_d3d9* d3dLink = static_cast<SHWBufferLink_d3d9*>(link);
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    // Direct3D draws from buffers only when both parts are there; otherwise from memory.
    if (!d3dLink->VertexBuffer || !d3dLink->IndexBuffer) {
        drawVertexPrimitiveList(mb->getVertices(), mb->getVertexCount(), mb->getIndices(), mb->getIndexCount() / 3,
                                mb->getVertexType(), EPT_TRIANGLES, mb->getIndexType());
        return;
    }
    if (!d3dLink->IndicesInRange)
        return;
    Device->SetStreamSource(0, d3dLink->VertexBuffer, 0, scene::vertexStride(mb->getVertexType()));
    Device->SetIndices(d3dLink->IndexBuffer);
    drawVertexPrimitiveList(nullptr, mb->getVertexCount(), nullptr, mb->getIndexCount() / 3, mb->getVertexType(),
                            EPT_TRIANGLES, mb->getIndexType());
    Device->SetStreamSource(0, nullptr, 0, 0);
    Device->SetIndices(nullptr);
}

void CD3D9Driver::deleteHardwareBuffer(SHWBufferLink* link)
{
    if (!link)
        return;
    SHWBufferLink_d3d9* d3dLink = static_cast<SHWBufferLink_d3d9*>(link);
    if (d3dLink->IndexBuffer)
        d3dLink->IndexBuffer->Release();
    if (d3dLink->VertexBuffer)
        d3dLink->VertexBuffer->Release();
    CNullDriver::deleteHardwareBuffer(link);
}

void CD3D9Driver::releaseHardwareBuffers()
{
    for (auto it = HWBufferMap.getParentFirstIterator(); !it.atEnd(); ++it) {
        SHWBufferLink_d3d9* link = static_cast<SHWBufferLink_d3d9*>(it.getNode()->getValue());
        if (link->IndexBuffer)
            link->IndexBuffer->Release();
        if (link->VertexBuffer)
            link->VertexBuffer->Release();
        link->IndexBuffer = nullptr;
        link->VertexBuffer = nullptr;
        link->IndexBufferSize = 0;
        link->VertexBufferSize = 0;
    }
}

// ---- 2D -------------------------------------------------------------------------------

core::vector3df CD3D9Driver::toClipSpace(s32 x, s32 y) const
{
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const s32 halfWidth = size.Width / 2;
    const s32 halfHeight = size.Height / 2;
    return core::vector3df((x - halfWidth) * 2.0f / size.Width, (halfHeight - y) * 2.0f / size.Height, 0.0f);
}

void CD3D9Driver::draw2DQuad(const S3DVertex* vertices)
{
    setVertexFormat(EVT_STANDARD);
    Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, QuadIndices, D3DFMT_INDEX16, vertices,
                                   sizeof(S3DVertex));
}

void CD3D9Driver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                              const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                              const SColor* const colors, bool useAlphaChannelOfTexture)
{
    if (!texture || !Device)
        return;
    const core::dimension2d<s32>& original = texture->getOriginalSize();
    const f32 left = static_cast<f32>(sourceRect.UpperLeftCorner.X) / original.Width;
    const f32 top = static_cast<f32>(sourceRect.UpperLeftCorner.Y) / original.Height;
    const f32 right = static_cast<f32>(sourceRect.LowerRightCorner.X) / original.Width;
    const f32 bottom = static_cast<f32>(sourceRect.LowerRightCorner.Y) / original.Height;
    const SColor white(255, 255, 255, 255);
    const SColor corners[4] = {colors ? colors[0] : white, colors ? colors[1] : white, colors ? colors[2] : white,
                               colors ? colors[3] : white};

    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    auto toClip = [&size](s32 x, s32 y) {
        return core::vector3df(x * 2.0f / size.Width - 1.0f, 1.0f - y * 2.0f / size.Height, 0.0f);
    };
    const S3DVertex vertices[4] = {
        vertex2D(toClip(destRect.UpperLeftCorner.X, destRect.UpperLeftCorner.Y), corners[0], left, top),
        vertex2D(toClip(destRect.LowerRightCorner.X, destRect.UpperLeftCorner.Y), corners[3], right, top),
        vertex2D(toClip(destRect.LowerRightCorner.X, destRect.LowerRightCorner.Y), corners[2], right, bottom),
        vertex2D(toClip(destRect.UpperLeftCorner.X, destRect.LowerRightCorner.Y), corners[1], left, bottom)};

    const bool alpha = corners[0].getAlpha() < 255 || corners[1].getAlpha() < 255 || corners[2].getAlpha() < 255
                       || corners[3].getAlpha() < 255;
    apply2DRenderStates(alpha, true, useAlphaChannelOfTexture);
    bindTexture(0, texture);
    if (clipRect) {
        Device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
        const RECT scissor = {clipRect->UpperLeftCorner.X, clipRect->UpperLeftCorner.Y, clipRect->LowerRightCorner.X,
                              clipRect->LowerRightCorner.Y};
        Device->SetScissorRect(&scissor);
    }
    draw2DQuad(vertices);
    if (clipRect)
        Device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}

namespace {

// Cuts the extent [position, position + length) to [low, high), moving the source start
// by what the start lost; false when nothing is left.
bool clipSpan(s32& position, s32& source, s32& length, s32 low, s32 high)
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

} // namespace

void CD3D9Driver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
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
        && (!clipSpan(x, sourceX, width, clipRect->UpperLeftCorner.X, clipRect->LowerRightCorner.X)
            || !clipSpan(y, sourceY, height, clipRect->UpperLeftCorner.Y, clipRect->LowerRightCorner.Y)))
        return;
    const core::dimension2d<s32>& target = getCurrentRenderTargetSize();
    if (!clipSpan(x, sourceX, width, 0, target.Width) || !clipSpan(y, sourceY, height, 0, target.Height))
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
        vertex2D(toClipSpace(screen.UpperLeftCorner.X, screen.UpperLeftCorner.Y), color, left, top),
        vertex2D(toClipSpace(screen.LowerRightCorner.X, screen.UpperLeftCorner.Y), color, right, top),
        vertex2D(toClipSpace(screen.LowerRightCorner.X, screen.LowerRightCorner.Y), color, right, bottom),
        vertex2D(toClipSpace(screen.UpperLeftCorner.X, screen.LowerRightCorner.Y), color, left, bottom)};
    draw2DQuad(vertices);
}

void CD3D9Driver::draw2DRectangle(const core::rect<s32>& position, SColor colorLeftUp, SColor colorRightUp,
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
        vertex2D(toClipSpace(pos.UpperLeftCorner.X, pos.UpperLeftCorner.Y), colorLeftUp, 0.0f, 0.0f),
        vertex2D(toClipSpace(pos.LowerRightCorner.X, pos.UpperLeftCorner.Y), colorRightUp, 0.0f, 0.0f),
        vertex2D(toClipSpace(pos.LowerRightCorner.X, pos.LowerRightCorner.Y), colorRightDown, 0.0f, 0.0f),
        vertex2D(toClipSpace(pos.UpperLeftCorner.X, pos.LowerRightCorner.Y), colorLeftDown, 0.0f, 0.0f)};
    apply2DRenderStates(colorLeftUp.getAlpha() < 255 || colorRightUp.getAlpha() < 255
                            || colorLeftDown.getAlpha() < 255 || colorRightDown.getAlpha() < 255,
                        false, false);
    unbindTexture(0);
    draw2DQuad(vertices);
}

void CD3D9Driver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    const core::line2d<s32> line(start.X, start.Y, end.X, end.Y);
    draw2DLineList(&line, 1, color);
}

void CD3D9Driver::draw2DLineList(const core::line2d<s32>* lines, s32 count, SColor color)
{
    if (!Device || count <= 0)
        return;
    LineListVertices.set_used(2 * count);
    for (s32 i = 0; i < count; ++i) {
        LineListVertices[2 * i] = vertex2D(toClipSpace(lines[i].start.X, lines[i].start.Y), color, 0.0f, 0.0f);
        LineListVertices[2 * i + 1] = vertex2D(toClipSpace(lines[i].end.X, lines[i].end.Y), color, 0.0f, 0.0f);
    }
    apply2DRenderStates(color.getAlpha() < 255, false, false);
    unbindTexture(0);
    setVertexFormat(EVT_STANDARD);
    Device->DrawPrimitiveUP(D3DPT_LINELIST, count, LineListVertices.const_pointer(), sizeof(S3DVertex));
}

void CD3D9Driver::drawPixel(u32 x, u32 y, const SColor& color)
{
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    if (!Device || x > static_cast<u32>(size.Width) || y > static_cast<u32>(size.Height))
        return;
    const S3DVertex pixel = vertex2D(toClipSpace(static_cast<s32>(x), static_cast<s32>(y)), color, 0.0f, 0.0f);
    apply2DRenderStates(color.getAlpha() < 255, false, false);
    unbindTexture(0);
    setVertexFormat(EVT_STANDARD);
    Device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &pixel, sizeof(S3DVertex));
}

// ---- stencil shadows ------------------------------------------------------------------

void CD3D9Driver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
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

void CD3D9Driver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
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
    applyShadowFillRenderStates(leftUpEdge.getAlpha() < 255 || rightUpEdge.getAlpha() < 255
                                || leftDownEdge.getAlpha() < 255 || rightDownEdge.getAlpha() < 255);
    unbindTexture(0);
    setVertexFormat(EVT_STANDARD);
    Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, vertices,
                                   sizeof(S3DVertex));
    if (clearStencilBuffer)
        Device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

} // namespace video
} // namespace tarn
