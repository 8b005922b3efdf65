// What the Direct3D 8 and 9 textures do alike, written over a traits type of each API so
// that no source file needs both Direct3D headers (they cannot meet in one). A traits type
// names the API's Texture, Surface, SurfaceDesc, LockedRect and Format types and the
// Format values A8R8G8B8, R8G8B8, A1R5G5B5 and R5G6B5; include this after the API's header.
#ifndef TARN_VIDEO_D3D_D3D_TEXTURE_LEVELS_H
#define TARN_VIDEO_D3D_D3D_TEXTURE_LEVELS_H

#include <windows.h>

#include "engine/core/tarnLog.h"
#include "engine/video/IImage.h"
#include "engine/video/d3d/mipMapBoxFilter.h"

namespace tarn {
namespace video {

// The API's format for one of the four texture formats.
template <typename Api>
typename Api::Format d3dTextureFormat(E_COLOR_FORMAT format)
{
    switch (format) {
    case ECF_A8R8G8B8:
        return Api::A8R8G8B8;
    case ECF_R8G8B8:
        return Api::R8G8B8;
    case ECF_R5G6B5:
        return Api::R5G6B5;
    default:
        return Api::A1R5G5B5;
    }
}

namespace d3dTextureLevels {

enum class EMipStep
{
    Filled,
    // Locked and unlocked, but the filter cannot read the levels' format.
    Unfiltered,
    Failed
};

template <typename Api>
SMipLevel mipLevel(const typename Api::LockedRect& locked, const typename Api::SurfaceDesc& desc)
{
    return {locked.pBits, (s32)desc.Width, (s32)desc.Height, (s32)locked.Pitch};
}

// Fills level from the one above; upperDesc receives the upper level's description.
// filter (format, upper, lower) runs the box filter for the levels' format, or answers false
// for a format it cannot filter.
template <typename Api, typename Filter>
EMipStep fillMipLevel(typename Api::Texture* texture, u32 level, typename Api::SurfaceDesc& upperDesc, Filter filter)
{
    typename Api::Surface* upper = nullptr;
    if (FAILED(texture->GetSurfaceLevel(level - 1, &upper)) || !upper) {
        logText("Could not get upper surface level for mip map generation", LOG_WARNING);
        return EMipStep::Failed;
    }
    typename Api::Surface* lower = nullptr;
    if (FAILED(texture->GetSurfaceLevel(level, &lower)) || !lower) {
        logText("Could not get lower surface level for mip map generation", LOG_WARNING);
        upper->Release();
        return EMipStep::Failed;
    }

    typename Api::SurfaceDesc lowerDesc;
    upper->GetDesc(&upperDesc);
    lower->GetDesc(&lowerDesc);
    typename Api::LockedRect upperLocked;
    if (FAILED(upper->LockRect(&upperLocked, nullptr, 0))) {
        upper->Release();
        lower->Release();
        logText("Could not lock upper texture for mip map generation", LOG_WARNING);
        return EMipStep::Failed;
    }
    typename Api::LockedRect lowerLocked;
    if (FAILED(lower->LockRect(&lowerLocked, nullptr, 0))) {
        upper->UnlockRect();
        upper->Release();
        lower->Release();
        logText("Could not lock lower texture for mip map generation", LOG_WARNING);
        return EMipStep::Failed;
    }

    const bool sameFormat = upperDesc.Format == lowerDesc.Format;
    const bool filtered = sameFormat && filter(upperDesc.Format, mipLevel<Api>(upperLocked, upperDesc),
                                               mipLevel<Api>(lowerLocked, lowerDesc));
    if (!sameFormat)
        logText("Cannot copy mip maps with different formats.", LOG_WARNING);
    else if (!filtered)
        logText("Unsupported mipmap format, cannot copy.", LOG_WARNING);

    const bool upperUnlocked = SUCCEEDED(upper->UnlockRect());
    const bool lowerUnlocked = SUCCEEDED(lower->UnlockRect());
    upper->Release();
    lower->Release();
    if (!upperUnlocked || !lowerUnlocked)
        return EMipStep::Failed;
    return filtered ? EMipStep::Filled : EMipStep::Unfiltered;
}

} // namespace d3dTextureLevels

// Fills the mip levels of texture from level on, each from the one above, while
// continues (width, height of the level above) answers true; false when a level fails.
// A level that the filter cannot fill ends the chain when stopWhenUnfiltered is set, and
// counts as filled otherwise.
template <typename Api, typename Filter, typename Continues>
bool fillMipChain(typename Api::Texture* texture, u32 level, Filter filter, Continues continues,
                  bool stopWhenUnfiltered)
{
    using d3dTextureLevels::EMipStep;
    for (;; ++level) {
        typename Api::SurfaceDesc upperDesc;
        const EMipStep step = d3dTextureLevels::fillMipLevel<Api>(texture, level, upperDesc, filter);
        if (step == EMipStep::Failed)
            return false;
        if ((step == EMipStep::Unfiltered && stopWhenUnfiltered) || !continues(upperDesc.Width, upperDesc.Height))
            return true;
    }
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_D3D_TEXTURE_LEVELS_H
