// The fixture of the OpenGL driver tests: a device with the OpenGL driver on a small
// window, frames read back through the driver's screenshot, a screen-filling quad and grid.
#ifndef TARN_TESTS_VIDEO_OPENGL_OPEN_GL_TEST_SUPPORT_H
#define TARN_TESTS_VIDEO_OPENGL_OPEN_GL_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/tarnMath.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/video/CImage.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "tests/engine/video/facingQuad.h"

namespace tarn {
namespace video {
namespace test {

const s32 ScreenSide = 64;
const SColor ClearBlue(255, 0, 0, 255);

class OpenGLDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SDeviceCreationParameters params;
        params.DriverType = DRIVER_OPENGL;
        params.WindowSize = core::dimension2d<s32>(ScreenSide, ScreenSide);
        params.Bits = 32;
        params.Stencilbuffer = true;
        Device = createDevice(params);
        ASSERT_NE(nullptr, Device);
        Driver = Device->getVideoDriver();
        ASSERT_NE(nullptr, Driver);
    }

    void TearDown() override
    {
        if (Device)
            Device->drop();
    }

    // Ends the frame and returns what it showed; the caller drops the image.
    IImage* finishFrame()
    {
        Driver->endScene();
        IImage* shot = Driver->createScreenShot();
        EXPECT_NE(nullptr, shot);
        return shot;
    }

    // The colour of one pixel of the finished frame.
    SColor framePixel(IImage* shot, s32 x, s32 y) const { return shot->getPixel((u32)x, (u32)y); }

    // A view straight down +z with a 90 degree field of view: at depth 10 the screen spans
    // -10 .. 10 on both axes.
    void set3DView()
    {
        core::matrix4 projection;
        projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2.0f, 1.0f, 1.0f, 100.0f);
        Driver->setTransform(ETS_PROJECTION, projection);
        Driver->setTransform(ETS_VIEW, core::matrix4());
        Driver->setTransform(ETS_WORLD, core::matrix4());
    }

    // A quad at depth z covering x and y from -half to half, facing the camera.
    void drawQuad(f32 half, f32 z, SColor color = SColor(255, 255, 255, 255))
    {
        drawFacingQuad(Driver, half, z, color);
    }

    // A texture of one colour, owned by the driver's cache.
    ITexture* solidTexture(const c8* name, SColor color, E_COLOR_FORMAT format = ECF_A8R8G8B8, s32 side = 8)
    {
        CImage* image = new CImage(format, core::dimension2d<s32>(side, side));
        for (u32 y = 0; y < (u32)side; ++y)
            for (u32 x = 0; x < (u32)side; ++x)
                image->setPixel(x, y, color);
        ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return texture;
    }

    TarnwickDevice* Device = nullptr;
    IVideoDriver* Driver = nullptr;
};

// A flat grid of gridSide x gridSide vertices at depth 10 facing the camera; large enough
// for the driver to keep it in buffer objects.
inline scene::CMeshBuffer<S3DVertex>* createGrid(u32 gridSide)
{
    scene::CMeshBuffer<S3DVertex>* grid = new scene::CMeshBuffer<S3DVertex>();
    const f32 step = 40.0f / (gridSide - 1);
    for (u32 y = 0; y < gridSide; ++y) {
        for (u32 x = 0; x < gridSide; ++x)
            grid->Vertices.push_back(S3DVertex(-20.0f + x * step, -20.0f + y * step, 10.0f, 0, 0, -1,
                                               SColor(255, 255, 255, 255), 0, 0));
    }
    for (u32 y = 0; y + 1 < gridSide; ++y) {
        for (u32 x = 0; x + 1 < gridSide; ++x) {
            const u16 corner = (u16)(y * gridSide + x);
            const u16 quad[6] = {corner, (u16)(corner + gridSide), (u16)(corner + gridSide + 1),
                                 corner, (u16)(corner + gridSide + 1), (u16)(corner + 1)};
            for (u16 index : quad)
                grid->Indices.push_back(index);
        }
    }
    grid->setHardwareMappingHint(scene::EHM_STATIC);
    grid->Material.BackfaceCulling = false;
    return grid;
}

inline bool colorsNear(SColor expected, SColor actual, s32 tolerance)
{
    return std::abs((s32)expected.getRed() - (s32)actual.getRed()) <= tolerance
           && std::abs((s32)expected.getGreen() - (s32)actual.getGreen()) <= tolerance
           && std::abs((s32)expected.getBlue() - (s32)actual.getBlue()) <= tolerance;
}

inline ::testing::AssertionResult colorNear(SColor expected, SColor actual, s32 tolerance = 3)
{
    if (colorsNear(expected, actual, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.getRed() << ", " << expected.getGreen() << ", "
                                         << expected.getBlue() << ") got (" << actual.getRed() << ", "
                                         << actual.getGreen() << ", " << actual.getBlue() << ")";
}

} // namespace test
} // namespace video
} // namespace tarn

#endif // TARN_TESTS_VIDEO_OPENGL_OPEN_GL_TEST_SUPPORT_H
