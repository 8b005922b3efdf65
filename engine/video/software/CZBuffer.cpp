#include "engine/video/software/CZBuffer.h"

#include <cstring>
#include <new>

namespace tarn {
namespace video {

CZBuffer::CZBuffer(const core::dimension2d<s32>& size) : Buffer(nullptr), BufferEnd(nullptr), Size(0, 0), TotalSize(0)
{
    setSize(size);
}

CZBuffer::~CZBuffer()
{
    delete[] Buffer;
}

void CZBuffer::clear()
{
    if (Buffer)
        std::memset(Buffer, 0, (size_t)TotalSize * sizeof(s16));
}

void CZBuffer::setSize(const core::dimension2d<s32>& size)
{
    if (size == Size)
        return;
    delete[] Buffer;
    Buffer = nullptr;
    BufferEnd = nullptr;
    Size = size;
    // A negative side counts as 0, so the cell count never goes negative.
    const s64 cells = (s64)(size.Width > 0 ? size.Width : 0) * (s64)(size.Height > 0 ? size.Height : 0);
    TotalSize = (s32)cells;
    if (cells > 0 && cells <= 0x7FFFFFFF)
        Buffer = new (std::nothrow) s16[(size_t)cells];
    if (!Buffer)
        TotalSize = 0;
    BufferEnd = Buffer + TotalSize;
}

IZBuffer* createZBuffer(const core::dimension2d<s32>& size)
{
    CZBuffer* buffer = new (std::nothrow) CZBuffer(size);
    if (buffer && size.Width > 0 && size.Height > 0 && !buffer->lock()) {
        buffer->drop();
        return nullptr;
    }
    return buffer;
}

} // namespace video
} // namespace tarn
