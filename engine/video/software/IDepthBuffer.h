// Per-pixel depth store of the Cinder rasterizers: one float per target pixel, row-major,
// holding 1/w of the nearest surface drawn so far. 0 after clear; larger values are nearer.
#ifndef TARN_VIDEO_SOFTWARE_I_DEPTH_BUFFER_H
#define TARN_VIDEO_SOFTWARE_I_DEPTH_BUFFER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"

namespace tarn {
namespace video {

class IDepthBuffer : public virtual IReferenceCounted
{
public:
    virtual void clear() = 0;
    // A new size keeps no contents: the cells are undefined until the next clear.
    virtual void setSize(const core::dimension2d<s32>& size) = 0;
    virtual const core::dimension2d<s32>& getSize() const = 0;
    virtual f32* lock() = 0;
    virtual void unlock() = 0;
    // Bytes per row.
    virtual u32 getPitch() const = 0;
};

// The largest depth store made; a larger size gets none.
const s64 MAX_DEPTH_BUFFER_BYTES = 0x7FFFFFFF;

// A new depth buffer owned by the caller, or null when it cannot be allocated.
IDepthBuffer* createDepthBuffer(const core::dimension2d<s32>& size);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_I_DEPTH_BUFFER_H
