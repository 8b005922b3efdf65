// A software renderer whose back buffer the tests can read as drawing left it, alpha
// included, and the comparison of its screenshot with that back buffer.
#ifndef TARN_TESTS_VIDEO_SOFTWARE_BACK_BUFFER_PROBE_H
#define TARN_TESTS_VIDEO_SOFTWARE_BACK_BUFFER_PROBE_H

#include "engine/video/CImage.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {
namespace test {

template <class TDriver>
class CBackBufferProbe : public TDriver
{
public:
    using TDriver::TDriver;

    CImage* backBufferImage() const { return this->BackBuffer; }
};

struct SScreenShotComparison
{
    // Pixels of the back buffer without full alpha.
    s32 SeeThroughDrawn = 0;
    // Pixels of the screenshot that are not the back buffer's made opaque.
    s32 Differing = 0;
};

template <class TDriver>
SScreenShotComparison compareScreenShot(CBackBufferProbe<TDriver>* driver)
{
    SScreenShotComparison result;
    const CImage* drawn = driver->backBufferImage();
    IImage* shot = driver->createScreenShot();
    const core::dimension2d<s32>& size = drawn->getDimension();
    for (u32 y = 0; y < static_cast<u32>(size.Height); ++y) {
        for (u32 x = 0; x < static_cast<u32>(size.Width); ++x) {
            const SColor pixel = drawn->getPixel(x, y);
            result.SeeThroughDrawn += pixel.getAlpha() != 255;
            result.Differing += shot->getPixel(x, y).color != (pixel.color | 0xFF000000u);
        }
    }
    shot->drop();
    return result;
}

} // namespace test
} // namespace video
} // namespace tarn

#endif // TARN_TESTS_VIDEO_SOFTWARE_BACK_BUFFER_PROBE_H
