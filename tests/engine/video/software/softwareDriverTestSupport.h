// The fixture of the first software driver's tests: a driver over a real file system with
// a presenter that records what it is given, and the back buffer read as 16-bit words as
// drawing left them.
#ifndef TARN_TESTS_VIDEO_SOFTWARE_SOFTWARE_DRIVER_TEST_SUPPORT_H
#define TARN_TESTS_VIDEO_SOFTWARE_SOFTWARE_DRIVER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tarnMath.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/CImage.h"
#include "engine/video/software/CSoftwareDriver.h"
#include "tests/engine/video/facingQuad.h"
#include "tests/engine/video/software/backBufferProbe.h"

namespace tarn {
namespace video {
namespace test {

class CRecordingPresenter : public IImagePresenter
{
public:
    bool present(IImage* image, uintptr_t windowId, const core::rect<s32>* sourceRect) override
    {
        ++Presents;
        Image = image;
        WindowId = windowId;
        SourceRect = sourceRect;
        return true;
    }

    s32 Presents = 0;
    IImage* Image = nullptr;
    uintptr_t WindowId = 0;
    const core::rect<s32>* SourceRect = nullptr;
};

class SoftwareDriverTest : public ::testing::Test
{
protected:
    SoftwareDriverTest() : FileSystem(io::createFileSystem()) {}

    ~SoftwareDriverTest() override
    {
        if (Driver)
            Driver->drop();
        FileSystem->drop();
    }

    void create(const core::dimension2d<s32>& size = {640, 480},
                CSoftwareDriver::BackBufferMaker makeBackBuffer = CSoftwareDriver::allocateBackBuffer)
    {
        Driver = new CBackBufferProbe<CSoftwareDriver>(size, FileSystem, &Presenter, makeBackBuffer);
    }

    // The image's words, row by row.
    static std::vector<u16> wordsOf(IImage* image)
    {
        const u16* words = static_cast<const u16*>(image->lock());
        return std::vector<u16>(words, words + image->getImageDataSizeInPixels());
    }

    std::vector<u16> backBuffer() { return wordsOf(Driver->backBufferImage()); }

    u16 backBufferWord(s32 x, s32 y) { return backBuffer()[y * Driver->getScreenSize().Width + x]; }

    // Pixels of the back buffer that differ from the given word.
    s32 countOtherThan(u16 word)
    {
        s32 count = 0;
        for (u16 w : backBuffer())
            count += w != word;
        return count;
    }

    // A texture of one colour in the driver's cache.
    ITexture* solidTexture(const c8* name, SColor color, const core::dimension2d<s32>& size = {8, 8})
    {
        CImage* image = new CImage(ECF_A8R8G8B8, size);
        image->fill(color);
        ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return texture;
    }

    // Looking down +z with a 90 degree field of view over the width.
    void set3DView(f32 nearPlane = 1.0f)
    {
        const core::dimension2d<s32>& size = Driver->getScreenSize();
        core::matrix4 projection;
        projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2.0f, (f32)size.Width / (f32)size.Height,
                                                         nearPlane, 100.0f);
        Driver->setTransform(ETS_PROJECTION, projection);
        Driver->setTransform(ETS_VIEW, core::matrix4());
        Driver->setTransform(ETS_WORLD, core::matrix4());
    }

    // A quad facing the camera at depth z, x and y from -half to half, wound clockwise on
    // the screen: it shows only with back-face culling off.
    void drawQuad(f32 half, f32 z, SColor color = SColor(255, 255, 255, 255))
    {
        drawFacingQuad(Driver, half, z, color);
    }

    io::IFileSystem* FileSystem;
    CRecordingPresenter Presenter;
    CBackBufferProbe<CSoftwareDriver>* Driver = nullptr;
};

} // namespace test
} // namespace video
} // namespace tarn

#endif // TARN_TESTS_VIDEO_SOFTWARE_SOFTWARE_DRIVER_TEST_SUPPORT_H
