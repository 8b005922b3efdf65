// Per-pixel depth store of the software triangle renderers: one signed 16-bit cell per
// target pixel, row-major. 0 after clear; larger values are nearer.
#ifndef TARN_VIDEO_SOFTWARE_I_Z_BUFFER_H
#define TARN_VIDEO_SOFTWARE_I_Z_BUFFER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"

namespace tarn {
namespace video {

class IZBuffer : public virtual IReferenceCounted
{
public:
    virtual void clear() = 0;
    // A new size keeps no contents: the cells are undefined until the next clear.
    virtual void setSize(const core::dimension2d<s32>& size) = 0;
    virtual const core::dimension2d<s32>& getSize() const = 0;
    virtual s16* lock() = 0;
    virtual void unlock() = 0;
};

// A new z-buffer owned by the caller, or null when its cells cannot be allocated.
IZBuffer* createZBuffer(const core::dimension2d<s32>& size);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_I_Z_BUFFER_H
