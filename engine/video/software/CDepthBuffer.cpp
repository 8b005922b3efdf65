#include "engine/video/software/CDepthBuffer.h"

#include <new>

#include "engine/video/memset32.h"

namespace tarn {
namespace video {

CDepthBuffer::CDepthBuffer(const core::dimension2d<s32>& size) : Buffer(nullptr), Size(0, 0), TotalSize(0), Pitch(0)
{
    setSize(size);
}

CDepthBuffer::~CDepthBuffer()
{
    delete[] Buffer;
}

void CDepthBuffer::clear()
{
    if (Buffer)
        memset32(Buffer, 0, TotalSize);
}

void CDepthBuffer::setSize(const core::dimension2d<s32>& size)
{
    if (size == Size)
        return;
    delete[] Buffer;
    Buffer = nullptr;
    Size = size;
    // A negative side counts as 0; a buffer past the largest is not made.
    const s64 width = size.Width > 0 ? size.Width : 0;
    const s64 height = size.Height > 0 ? size.Height : 0;
    const s64 bytes = width * 4 * height;
    Pitch = (u32)(width * 4);
    TotalSize = 0;
    if (bytes > 0 && bytes <= MAX_DEPTH_BUFFER_BYTES) {
        Buffer = new (std::nothrow) f32[(size_t)(width * height)];
        if (Buffer)
            TotalSize = (u32)bytes;
    }
}

IDepthBuffer* createDepthBuffer(const core::dimension2d<s32>& size)
{
    return new (std::nothrow) CDepthBuffer(size);
}

} // namespace video
} // namespace tarn
