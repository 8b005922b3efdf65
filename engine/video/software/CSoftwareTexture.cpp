#include "engine/video/software/CSoftwareTexture.h"

#include "engine/core/tarnLog.h"

namespace tarn {
namespace video {

namespace {

// The smallest power of two not below side; 1 for a side of 1 or less.
s32 nextPowerOfTwo(s32 side)
{
    s32 power = 1;
    while (power < side)
        power <<= 1;
    return power;
}

} // namespace

CSoftwareTexture::CSoftwareTexture(IImage* image, const c8* name, bool renderTarget)
    : ITexture(name), Image(new CImage(ECF_A1R5G5B5, image)), TextureImage(nullptr),
      SourceSize(Image->getDimension()), IsRenderTarget(renderTarget), DrawnInto(false)
{
    const core::dimension2d<s32> powerOfTwoSize(nextPowerOfTwo(SourceSize.Width), nextPowerOfTwo(SourceSize.Height));
    if (powerOfTwoSize == SourceSize) {
        TextureImage = Image;
        TextureImage->grab();
    } else {
        TextureImage = new CImage(ECF_A1R5G5B5, powerOfTwoSize);
        Image->copyToScaling(TextureImage);
    }
}

CSoftwareTexture::~CSoftwareTexture()
{
    Image->drop();
    TextureImage->drop();
}

void* CSoftwareTexture::lock(bool /*readOnly*/)
{
    return getImage()->lock();
}

CImage* CSoftwareTexture::getImage()
{
    refreshImage();
    return Image;
}

void CSoftwareTexture::setDrawnInto(bool drawnInto)
{
    refreshImage();
    DrawnInto = drawnInto;
}

void CSoftwareTexture::refreshImage()
{
    if (DrawnInto && Image != TextureImage)
        TextureImage->copyToScaling(Image);
}

void CSoftwareTexture::unlock()
{
    if (Image != TextureImage) {
        logText("Performance warning, slow unlock of non power of 2 texture.", LOG_WARNING);
        Image->copyToScaling(TextureImage);
    }
    Image->unlock();
}

} // namespace video
} // namespace tarn
