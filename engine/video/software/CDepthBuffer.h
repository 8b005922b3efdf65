// The float depth buffer of the Cinder renderer.
#ifndef TARN_VIDEO_SOFTWARE_C_DEPTH_BUFFER_H
#define TARN_VIDEO_SOFTWARE_C_DEPTH_BUFFER_H

#include "engine/video/software/IDepthBuffer.h"

namespace tarn {
namespace video {

class CDepthBuffer : public IDepthBuffer
{
public:
    explicit CDepthBuffer(const core::dimension2d<s32>& size);
    ~CDepthBuffer() override;

    void clear() override;
    void setSize(const core::dimension2d<s32>& size) override;
    const core::dimension2d<s32>& getSize() const override { return Size; }
    f32* lock() override { return Buffer; }
    void unlock() override {}
    u32 getPitch() const override { return Pitch; }

private:
    f32* Buffer;
    core::dimension2d<s32> Size;
    u32 TotalSize;
    u32 Pitch;

    CDepthBuffer(const CDepthBuffer&) = delete;
    CDepthBuffer& operator=(const CDepthBuffer&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_DEPTH_BUFFER_H
