// The display modes the machine offers, and the desktop mode.
#ifndef TARN_CORE_I_VIDEO_MODE_LIST_H
#define TARN_CORE_I_VIDEO_MODE_LIST_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"

namespace tarn {
namespace video {

class IVideoModeList : public virtual IReferenceCounted
{
public:
    virtual s32 getVideoModeCount() const = 0;

    // The largest mode whose width and height lie within both bounds (inclusive); when none
    // does, the mode whose pixel count is nearest to that of either bound.
    virtual core::dimension2d<s32> getVideoModeResolution(const core::dimension2d<s32>& minSize,
                                                          const core::dimension2d<s32>& maxSize) const = 0;

    // The mode's size, 0 x 0 for an index outside the list.
    virtual core::dimension2d<s32> getVideoModeResolution(s32 index) const = 0;

    // The mode's bits per pixel, 0 for an index outside the list.
    virtual s32 getVideoModeDepth(s32 index) const = 0;

    virtual const core::dimension2d<s32>& getDesktopResolution() const = 0;
    virtual s32 getDesktopDepth() const = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_CORE_I_VIDEO_MODE_LIST_H
