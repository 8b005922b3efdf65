// One scene drawn by the OpenGL driver and by the first software driver: the pixels each
// covers agree almost everywhere. The scene stays inside the frustum and beyond w = 1,
// since the software driver neither splits triangles nor keeps nearer depths.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tarnMath.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/software/softwareDriverFactories.h"

namespace tarn {
namespace video {
namespace {

const core::dimension2d<s32> ScreenSize(160, 120);
const SColor Clear(255, 0, 0, 255);

// A box turned about two axes, a large quad behind it and a tilted triangle.
void drawScene(IVideoDriver* driver)
{
    core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 3.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    driver->setTransform(ETS_PROJECTION, projection);
    driver->setTransform(ETS_VIEW, core::matrix4());
    SMaterial material;
    material.Lighting = false;
    material.BackfaceCulling = false;
    driver->setMaterial(material);

    const SColor white(255, 255, 255, 255);
    const S3DVertex box[8] = {S3DVertex(-2, -2, -2, 0, 0, 0, white, 0, 0), S3DVertex(2, -2, -2, 0, 0, 0, white, 0, 0),
                              S3DVertex(2, 2, -2, 0, 0, 0, white, 0, 0),   S3DVertex(-2, 2, -2, 0, 0, 0, white, 0, 0),
                              S3DVertex(-2, -2, 2, 0, 0, 0, white, 0, 0),  S3DVertex(2, -2, 2, 0, 0, 0, white, 0, 0),
                              S3DVertex(2, 2, 2, 0, 0, 0, white, 0, 0),    S3DVertex(-2, 2, 2, 0, 0, 0, white, 0, 0)};
    const u16 boxIndices[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    core::matrix4 world;
    world.setEulerRotationDegrees(core::vector3df(30, 40, 0));
    world.setTranslation(core::vector3df(-3, 1, 14));
    driver->setTransform(ETS_WORLD, world);
    driver->drawIndexedTriangleList(box, 8, boxIndices, 12);

    driver->setTransform(ETS_WORLD, core::matrix4());
    const S3DVertex quad[4] = {S3DVertex(-4, -7, 30, 0, 0, 0, white, 0, 0), S3DVertex(12, -7, 30, 0, 0, 0, white, 0, 0),
                               S3DVertex(12, 5, 30, 0, 0, 0, white, 0, 0), S3DVertex(-4, 5, 30, 0, 0, 0, white, 0, 0)};
    const u16 quadIndices[6] = {0, 1, 2, 0, 2, 3};
    driver->drawIndexedTriangleList(quad, 4, quadIndices, 2);
    const S3DVertex tilted[3] = {S3DVertex(1, -2, 6, 0, 0, 0, white, 0, 0), S3DVertex(4, -1, 12, 0, 0, 0, white, 0, 0),
                                 S3DVertex(-1, -2.5f, 9, 0, 0, 0, white, 0, 0)};
    const u16 tiltedIndices[3] = {0, 1, 2};
    driver->drawIndexedTriangleList(tilted, 3, tiltedIndices, 1);
}

// Whether each pixel of the frame differs from the clear colour, row by row from the top.
std::vector<bool> coverageOf(IVideoDriver* driver)
{
    IImage* shot = driver->createScreenShot();
    EXPECT_NE(shot, nullptr);
    std::vector<bool> covered;
    if (!shot)
        return covered;
    for (s32 y = 0; y < ScreenSize.Height; ++y)
        for (s32 x = 0; x < ScreenSize.Width; ++x)
            covered.push_back(shot->getPixel((u32)x, (u32)y).color != Clear.color);
    shot->drop();
    return covered;
}

TEST(SoftwareOpenGLCoverage, BothDriversCoverTheSamePixels)
{
    SDeviceCreationParameters params;
    params.DriverType = DRIVER_OPENGL;
    params.WindowSize = ScreenSize;
    params.Bits = 32;
    TarnwickDevice* device = createDevice(params);
    if (!device)
        GTEST_SKIP() << "no OpenGL here";
    IVideoDriver* openGL = device->getVideoDriver();
    openGL->beginScene(true, true, Clear);
    drawScene(openGL);
    openGL->endScene();
    const std::vector<bool> openGLCoverage = coverageOf(openGL);
    device->drop();

    io::IFileSystem* fileSystem = io::createFileSystem();
    IVideoDriver* software = createSoftwareDriver(ScreenSize, false, fileSystem, nullptr);
    software->beginScene(true, true, Clear);
    drawScene(software);
    software->endScene();
    const std::vector<bool> softwareCoverage = coverageOf(software);
    software->drop();
    fileSystem->drop();

    ASSERT_EQ(openGLCoverage.size(), softwareCoverage.size());
    s32 covered = 0;
    s32 agreeing = 0;
    for (size_t i = 0; i < openGLCoverage.size(); ++i) {
        covered += openGLCoverage[i];
        agreeing += openGLCoverage[i] == softwareCoverage[i];
    }
    const s32 pixels = ScreenSize.Width * ScreenSize.Height;
    EXPECT_GT(covered, pixels / 10) << "the scene covers a good part of the screen";
    EXPECT_GE(agreeing * 100, pixels * 98) << agreeing << " of " << pixels << " pixels agree";
}

} // namespace
} // namespace video
} // namespace tarn
