// The display modes of the machine.
#include "engine/core/CVideoModeList.h"

namespace tarn {
namespace video {

namespace {

bool fitsBetween(const core::dimension2d<s32>& size, const core::dimension2d<s32>& minSize,
                 const core::dimension2d<s32>& maxSize)
{
    return size.Width >= minSize.Width && size.Height >= minSize.Height && size.Width <= maxSize.Width
           && size.Height <= maxSize.Height;
}

// In 64 bits: pixel counts of large bounds do not fit 32.
s64 pixelCount(const core::dimension2d<s32>& size)
{
    return static_cast<s64>(size.Width) * size.Height;
}

s64 pixelCountDistance(const core::dimension2d<s32>& a, const core::dimension2d<s32>& b)
{
    const s64 difference = pixelCount(a) - pixelCount(b);
    return difference < 0 ? -difference : difference;
}

} // namespace

CVideoModeList::CVideoModeList()
{
    Desktop.depth = 0;
}

void CVideoModeList::addMode(const core::dimension2d<s32>& size, s32 depth)
{
    SVideoMode mode;
    mode.size = size;
    mode.depth = depth;
    if (VideoModes.linear_search(mode) != -1)
        return;

    VideoModes.push_back(mode);
    VideoModes.sort();
}

void CVideoModeList::setDesktop(s32 depth, const core::dimension2d<s32>& size)
{
    Desktop.depth = depth;
    Desktop.size = size;
}

s32 CVideoModeList::getVideoModeCount() const
{
    return static_cast<s32>(VideoModes.size());
}

core::dimension2d<s32> CVideoModeList::getVideoModeResolution(const core::dimension2d<s32>& minSize,
                                                              const core::dimension2d<s32>& maxSize) const
{
    if (VideoModes.size() <= 1)
        return getVideoModeResolution(0);

    // The list is sorted, so the last mode that fits is the largest.
    for (s32 i = getVideoModeCount() - 1; i >= 0; --i) {
        if (fitsBetween(VideoModes[i].size, minSize, maxSize))
            return VideoModes[i].size;
    }
    return VideoModes[findNearestMode(minSize, maxSize)].size;
}

s32 CVideoModeList::findNearestMode(const core::dimension2d<s32>& minSize,
                                    const core::dimension2d<s32>& maxSize) const
{
    s32 best = 0;
    s64 bestDistance = -1;
    for (u32 i = 0; i < VideoModes.size(); ++i) {
        const core::dimension2d<s32>& size = VideoModes[i].size;
        const s64 toMin = pixelCountDistance(minSize, size);
        const s64 toMax = pixelCountDistance(maxSize, size);
        const s64 distance = toMin < toMax ? toMin : toMax;
        // Strictly smaller: on a tie the earlier mode stays.
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<s32>(i);
            bestDistance = distance;
        }
    }
    return best;
}

bool CVideoModeList::isValidIndex(s32 index) const
{
    return index >= 0 && index < getVideoModeCount();
}

core::dimension2d<s32> CVideoModeList::getVideoModeResolution(s32 index) const
{
    if (!isValidIndex(index))
        return core::dimension2d<s32>(0, 0);
    return VideoModes[index].size;
}

s32 CVideoModeList::getVideoModeDepth(s32 index) const
{
    if (!isValidIndex(index))
        return 0;
    return VideoModes[index].depth;
}

const core::dimension2d<s32>& CVideoModeList::getDesktopResolution() const
{
    return Desktop.size;
}

s32 CVideoModeList::getDesktopDepth() const
{
    return Desktop.depth;
}

} // namespace video
} // namespace tarn
