// The software renderers' z-buffer.
#ifndef TARN_VIDEO_SOFTWARE_C_Z_BUFFER_H
#define TARN_VIDEO_SOFTWARE_C_Z_BUFFER_H

#include "engine/video/software/IZBuffer.h"

namespace tarn {
namespace video {

class CZBuffer : public IZBuffer
{
public:
    explicit CZBuffer(const core::dimension2d<s32>& size);
    ~CZBuffer() override;

    void clear() override;
    void setSize(const core::dimension2d<s32>& size) override;
    const core::dimension2d<s32>& getSize() const override { return Size; }
    s16* lock() override { return Buffer; }
    void unlock() override {}

private:
    s16* Buffer;
    s16* BufferEnd;
    core::dimension2d<s32> Size;
    s32 TotalSize;

    CZBuffer(const CZBuffer&) = delete;
    CZBuffer& operator=(const CZBuffer&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_Z_BUFFER_H
