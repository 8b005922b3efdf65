#include "engine/video/software/CSoftwareTexture2.h"

namespace tarn {
namespace video {

namespace {

// The largest power of two not above side; 1 for sides of 0 or 1.
s32 powerOfTwoBelow(s32 side)
{
    s32 power = 1;
    while (power < side)
        power <<= 1;
    return power > side && power > 1 ? power >> 1 : power;
}

s32 halfSide(s32 side)
{
    return side / 2 > 0 ? side / 2 : 1;
}

const core::dimension2d<s32> sNoSize(0, 0);

} // namespace

CSoftwareTexture2::CSoftwareTexture2(IImage* image, const c8* name, bool generateMipLevels, bool isRenderTarget)
    : ITexture(name), OrigSize(0, 0), Unscaled(nullptr), MipMapLOD(0), HasMipMaps(generateMipLevels),
      IsRenderTarget(isRenderTarget), DrawnInto(false)
{
    for (CImage*& level : MipMap)
        level = nullptr;
    if (!image)
        return;

    OrigSize = image->getDimension();
    const core::dimension2d<s32> size(powerOfTwoBelow(OrigSize.Width), powerOfTwoBelow(OrigSize.Height));
    if (size == OrigSize) {
        MipMap[0] = new CImage(ECF_A8R8G8B8, image);
    } else {
        MipMap[0] = new CImage(ECF_A8R8G8B8, size);
        CImage* copy = new CImage(ECF_A8R8G8B8, image);
        copy->copyToScalingBoxFilter(MipMap[0], 0);
        if (IsRenderTarget)
            Unscaled = copy;
        else
            copy->drop();
    }
    regenerateMipMapLevels();
}

CSoftwareTexture2::~CSoftwareTexture2()
{
    for (CImage* level : MipMap)
        if (level)
            level->drop();
    if (Unscaled)
        Unscaled->drop();
}

CImage* CSoftwareTexture2::getUnscaledImage()
{
    if (!Unscaled)
        return MipMap[0];
    refreshUnscaledImage();
    return Unscaled;
}

void CSoftwareTexture2::setDrawnInto(bool drawnInto)
{
    refreshUnscaledImage();
    DrawnInto = drawnInto;
}

void CSoftwareTexture2::refreshUnscaledImage()
{
    if (DrawnInto && Unscaled)
        MipMap[0]->copyToScaling(Unscaled);
}

void* CSoftwareTexture2::lock(bool /*readOnly*/)
{
    return getTexture() ? getTexture()->lock() : nullptr;
}

void CSoftwareTexture2::unlock()
{
    if (getTexture())
        getTexture()->unlock();
}

const core::dimension2d<s32>& CSoftwareTexture2::getSize() const
{
    return MipMap[MipMapLOD] ? MipMap[MipMapLOD]->getDimension() : sNoSize;
}

u32 CSoftwareTexture2::getPitch() const
{
    return MipMap[MipMapLOD] ? MipMap[MipMapLOD]->getPitch() : 0;
}

void CSoftwareTexture2::regenerateMipMapLevels()
{
    if (!HasMipMaps || !MipMap[0])
        return;
    for (s32 i = 1; i < LEVEL_COUNT; ++i) {
        if (MipMap[i])
            MipMap[i]->drop();
        MipMap[i] = nullptr;
    }
    core::dimension2d<s32> size = MipMap[0]->getDimension();
    for (s32 i = 1; i < LEVEL_COUNT; ++i) {
        size = core::dimension2d<s32>(halfSide(size.Width), halfSide(size.Height));
        MipMap[i] = new CImage(ECF_A8R8G8B8, size);
        MipMap[0]->copyToScalingBoxFilter(MipMap[i], 0);
    }
}

void CSoftwareTexture2::setCurrentMipMapLOD(s32 level)
{
    if (HasMipMaps)
        MipMapLOD = level < 0 ? 0 : (level >= LEVEL_COUNT ? LEVEL_COUNT - 1 : level);
}

} // namespace video
} // namespace tarn
