// The display modes, unique and sorted by width, then height, then depth. The device fills
// the list from the display settings.
#ifndef TARN_CORE_C_VIDEO_MODE_LIST_H
#define TARN_CORE_C_VIDEO_MODE_LIST_H

#include "engine/core/IVideoModeList.h"
#include "engine/core/tarnArray.h"

namespace tarn {
namespace video {

class CVideoModeList : public IVideoModeList
{
public:
    CVideoModeList();

    // Adds the mode unless an equal one (size and depth) is present.
    void addMode(const core::dimension2d<s32>& size, s32 depth);
    void setDesktop(s32 depth, const core::dimension2d<s32>& size);

    s32 getVideoModeCount() const override;
    core::dimension2d<s32> getVideoModeResolution(const core::dimension2d<s32>& minSize,
                                                  const core::dimension2d<s32>& maxSize) const override;
    core::dimension2d<s32> getVideoModeResolution(s32 index) const override;
    s32 getVideoModeDepth(s32 index) const override;
    const core::dimension2d<s32>& getDesktopResolution() const override;
    s32 getDesktopDepth() const override;

    struct SVideoMode
    {
        core::dimension2d<s32> size;
        s32 depth;

        bool operator==(const SVideoMode& other) const { return size == other.size && depth == other.depth; }

        bool operator<(const SVideoMode& other) const
        {
            if (size.Width != other.size.Width)
                return size.Width < other.size.Width;
            if (size.Height != other.size.Height)
                return size.Height < other.size.Height;
            return depth < other.depth;
        }
    };

private:
    bool isValidIndex(s32 index) const;
    s32 findNearestMode(const core::dimension2d<s32>& minSize, const core::dimension2d<s32>& maxSize) const;

    core::array<SVideoMode> VideoModes;
    SVideoMode Desktop;
};

} // namespace video
} // namespace tarn

#endif // TARN_CORE_C_VIDEO_MODE_LIST_H
