// Drawing from default-pool hardware buffers: their links, uploads, draws and release.
#include "engine/video/d3d/CD3D9Driver.h"

#include <cstring>

#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/meshes/vertexTypeTraits.h"
#include "engine/video/d3d/CD3DDriverDraw.h"

namespace tarn {
namespace video {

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
    // A change is taken as uploaded only once it is: a failed upload is tried again.
    bool uploaded = false;
    if (link->Mapped_Vertex != scene::EHM_NEVER
        && (link->ChangedID_Vertex != mb->getChangedIdVertex() || !d3dLink->VertexBuffer)) {
        if (!uploadVertexData(d3dLink))
            return false;
        link->ChangedID_Vertex = mb->getChangedIdVertex();
        uploaded = true;
    }
    if (link->Mapped_Index != scene::EHM_NEVER
        && (link->ChangedID_Index != mb->getChangedIdIndex() || !d3dLink->IndexBuffer)) {
        if (!uploadIndexData(d3dLink))
            return false;
        link->ChangedID_Index = mb->getChangedIdIndex();
        uploaded = true;
    }
    // Indices are checked against the vertices while both are still in memory.
    if (uploaded)
        d3dLink->IndicesInRange = d3d::indicesInRange(mb->getIndices(), mb->getIndexCount(), mb->getVertexCount(),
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

// Copies size bytes into the whole buffer; false when it cannot be locked.
template <class TBuffer>
bool fillBuffer(TBuffer* buffer, UINT lockSize, const void* data, u32 size, DWORD flags)
{
    void* memory = nullptr;
    if (FAILED(buffer->Lock(0, lockSize, &memory, flags)))
        return false;
    std::memcpy(memory, data, size);
    buffer->Unlock();
    return true;
}

// Fills a buffer just made. One that cannot be filled is given up, so that the next update
// makes one again.
template <class TBuffer>
bool fillNewBuffer(TBuffer*& buffer, u32& bufferSize, UINT lockSize, const void* data, u32 size, DWORD flags)
{
    if (!fillBuffer(buffer, lockSize, data, size, flags)) {
        buffer->Release();
        buffer = nullptr;
        return false;
    }
    bufferSize = size;
    return true;
}

} // namespace

bool CD3D9Driver::uploadVertexData(SHWBufferLink_d3d9* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const u32 size = mb->getVertexCount() * scene::vertexStride(mb->getVertexType());
    if (link->VertexBuffer && link->VertexBufferSize >= size)
        return fillBuffer(link->VertexBuffer, size, mb->getVertices(), size, D3DLOCK_DISCARD);
    // The format draws set, which for tangents also tells the two 3D coordinate sets.
    const DWORD format = d3d::vertexFormatOf(mb->getVertexType());
    if (!format)
        return false;
    if (link->VertexBuffer)
        link->VertexBuffer->Release();
    link->VertexBuffer = nullptr;
    link->VertexBufferSize = 0;
    if (FAILED(Device->CreateVertexBuffer(size, bufferUsageOf(link->Mapped_Vertex), format, D3DPOOL_DEFAULT,
                                          &link->VertexBuffer, nullptr))
        || !link->VertexBuffer)
        return false;
    return fillNewBuffer(link->VertexBuffer, link->VertexBufferSize, size, mb->getVertices(), size,
                         firstLockFlagsOf(link->Mapped_Vertex));
}

bool CD3D9Driver::uploadIndexData(SHWBufferLink_d3d9* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const E_INDEX_TYPE indexType = mb->getIndexType();
    const u32 size = mb->getIndexCount() * (indexType == EIT_32BIT ? 4 : 2);
    if (link->IndexBuffer && link->IndexBufferSize >= size)
        return fillBuffer(link->IndexBuffer, 0, mb->getIndices(), size, D3DLOCK_DISCARD);
    if (link->IndexBuffer)
        link->IndexBuffer->Release();
    link->IndexBuffer = nullptr;
    link->IndexBufferSize = 0;
    if (FAILED(Device->CreateIndexBuffer(size, bufferUsageOf(link->Mapped_Index), d3d::indexFormatOf(indexType),
                                         D3DPOOL_DEFAULT, &link->IndexBuffer, nullptr))
        || !link->IndexBuffer)
        return false;
    return fillNewBuffer(link->IndexBuffer, link->IndexBufferSize, 0, mb->getIndices(), size,
                         firstLockFlagsOf(link->Mapped_Index));
}

void CD3D9Driver::drawHardwareBuffer(SHWBufferLink* link)
{
    if (!link || !Device)
        return;
    const bool uploaded = updateHardwareBuffer(link);
    link->LastUsed = 0;
    SHWBufferLink_d3d9* d3dLink = static_cast<SHWBufferLink_d3d9*>(link);
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    // Direct3D draws from buffers only when both parts are there and up to date; otherwise
    // from memory.
    if (!uploaded || !d3dLink->VertexBuffer || !d3dLink->IndexBuffer) {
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

} // namespace video
} // namespace tarn
