#include "engine/video/d3d/d3dTextureFormat.h"

#include <initializer_list>

#include "engine/core/tarnMath.h"
#include "engine/video/EVideoDriverEnums.h"

namespace tarn {
namespace video {

namespace {

E_TEXTURE_CREATION_FLAG creationMode(u32 flags)
{
    for (E_TEXTURE_CREATION_FLAG mode : {ETCF_OPTIMIZED_FOR_SPEED, ETCF_ALWAYS_16_BIT, ETCF_ALWAYS_32_BIT,
                                         ETCF_OPTIMIZED_FOR_QUALITY})
        if (flags & mode)
            return mode;
    return ETCF_OPTIMIZED_FOR_SPEED;
}

E_COLOR_FORMAT formatForMode(E_TEXTURE_CREATION_FLAG mode, E_COLOR_FORMAT imageFormat)
{
    switch (mode) {
    case ETCF_ALWAYS_32_BIT:
        return ECF_A8R8G8B8;
    case ETCF_OPTIMIZED_FOR_QUALITY:
        return imageFormat == ECF_R8G8B8 || imageFormat == ECF_A8R8G8B8 ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
    default:
        return ECF_A1R5G5B5;
    }
}

} // namespace

core::dimension2d<s32> powerOfTwoSize(const core::dimension2d<s32>& size)
{
    return {core::nextPowerOfTwo(size.Width), core::nextPowerOfTwo(size.Height)};
}

E_COLOR_FORMAT textureColorFormat(u32 flags, E_COLOR_FORMAT imageFormat, bool noAlphaChannel)
{
    const E_COLOR_FORMAT format = formatForMode(creationMode(flags), imageFormat);
    if (!noAlphaChannel)
        return format;
    return format == ECF_A8R8G8B8 ? ECF_R8G8B8 : ECF_R5G6B5;
}

bool sixteenBitFallback(E_COLOR_FORMAT& format)
{
    if (format == ECF_A8R8G8B8)
        format = ECF_A1R5G5B5;
    else if (format == ECF_R8G8B8)
        format = ECF_R5G6B5;
    else
        return false;
    return true;
}

} // namespace video
} // namespace tarn
