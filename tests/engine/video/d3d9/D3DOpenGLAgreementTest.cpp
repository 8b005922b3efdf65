// One scene on each Direct3D driver and on the OpenGL driver (WGL): a textured quad, a
// vertex-coloured quad, a lit quad, a 2D image and a rectangle. The two pictures may differ
// only along polygon edges (the two rasterise half a pixel apart).
#include "d3d9TestSupport.h"

#include <gtest/gtest.h>

#include "engine/video/SLight.h"
#include "engine/video/opengl/openGLHeaders.h"

namespace tarn {
namespace {

const s32 AgreementSide = 128;

video::ITexture* gradientTexture(video::IVideoDriver* driver)
{
    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(64, 64));
    u32* pixels = static_cast<u32*>(image->lock());
    for (s32 y = 0; y < 64; ++y)
        for (s32 x = 0; x < 64; ++x)
            pixels[y * 64 + x] = video::SColor(255, 4 * x, 255 - 4 * y, 128).color;
    image->unlock();
    video::ITexture* texture = driver->addTexture("gradient", image);
    image->drop();
    return texture;
}

// A quad from (left, top) to (right, bottom) in clip space at depth 0.5, one colour per
// corner (upper left, upper right, lower right, lower left).
void drawQuad(video::IVideoDriver* driver, f32 left, f32 top, f32 right, f32 bottom, const video::SColor colours[4])
{
    const video::S3DVertex vertices[4] = {video::S3DVertex(left, top, 0.5f, 0, 0, -1, colours[0], 0, 0),
                                          video::S3DVertex(right, top, 0.5f, 0, 0, -1, colours[1], 1, 0),
                                          video::S3DVertex(right, bottom, 0.5f, 0, 0, -1, colours[2], 1, 1),
                                          video::S3DVertex(left, bottom, 0.5f, 0, 0, -1, colours[3], 0, 1)};
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    driver->drawIndexedTriangleList(vertices, 4, indices, 2);
}

test::CWindowPixels drawScene(video::E_DRIVER_TYPE type)
{
    TarnwickDevice* device = test::createD3DDevice(type, AgreementSide, AgreementSide);
    EXPECT_NE(device, nullptr) << type;
    if (!device)
        return test::CWindowPixels(nullptr, 0, 0);
    video::IVideoDriver* driver = device->getVideoDriver();
    video::ITexture* texture = gradientTexture(driver);

    EXPECT_TRUE(driver->beginScene(true, true, video::SColor(255, 30, 30, 30)));
    video::SMaterial material;
    material.Lighting = false;
    material.BackfaceCulling = false;
    material.setTexture(0, texture);
    driver->setMaterial(material);
    const video::SColor white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    drawQuad(driver, -1, 1, 1, 0, white);

    material.setTexture(0, nullptr);
    driver->setMaterial(material);
    const video::SColor corners[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    drawQuad(driver, -1, 0, 0, -1, corners);

    video::SLight light;
    light.Type = video::ELT_DIRECTIONAL;
    light.Direction = core::vector3df(0, 0, 1);
    light.DiffuseColor = video::SColorf(0.5f, 0.8f, 0.3f);
    light.SpecularColor = video::SColorf(0, 0, 0);
    driver->addDynamicLight(light);
    driver->setAmbientLight(video::SColorf(0, 0, 0));
    material.Lighting = true;
    driver->setMaterial(material);
    drawQuad(driver, 0, 0, 1, -1, white);

    driver->draw2DImage(texture, core::position2d<s32>(8, 8), core::rect<s32>(0, 0, 32, 32));
    driver->draw2DRectangle(video::SColor(255, 250, 200, 20), core::rect<s32>(80, 10, 120, 30));
    EXPECT_TRUE(driver->endScene());
    if (type == video::DRIVER_OPENGL)
        glFinish();
    test::CWindowPixels pixels = test::readWindow(driver);
    device->drop();
    return pixels;
}

class D3DOpenGLAgreement : public ::testing::TestWithParam<video::E_DRIVER_TYPE>
{
};

INSTANTIATE_TEST_SUITE_P(Drivers, D3DOpenGLAgreement,
                         ::testing::Values(video::DRIVER_DIRECT3D9, video::DRIVER_DIRECT3D8),
                         [](const ::testing::TestParamInfo<video::E_DRIVER_TYPE>& info) {
                             return test::direct3DName(info.param);
                         });

TEST_P(D3DOpenGLAgreement, OneSceneGivesTheSamePictureOnBothDrivers)
{
    const test::CWindowPixels direct3D = drawScene(GetParam());
    const test::CWindowPixels openGL = drawScene(video::DRIVER_OPENGL);
    ASSERT_EQ(direct3D.Width, AgreementSide);
    ASSERT_EQ(direct3D.Height, AgreementSide);
    ASSERT_EQ(openGL.Width, AgreementSide);
    ASSERT_EQ(openGL.Height, AgreementSide);
    // The lit quad shows the light's colour on both.
    const video::SColor lit(255, 127, 204, 76);
    EXPECT_TRUE(test::closeTo(direct3D.at(96, 96), lit, 3)) << test::describe(direct3D.at(96, 96));
    EXPECT_TRUE(test::closeTo(openGL.at(96, 96), lit, 3)) << test::describe(openGL.at(96, 96));

    s32 agreeing = 0;
    for (s32 y = 0; y < AgreementSide; ++y)
        for (s32 x = 0; x < AgreementSide; ++x)
            agreeing += test::closeTo(direct3D.at(x, y), openGL.at(x, y), 8);
    EXPECT_GE(agreeing * 100, AgreementSide * AgreementSide * 98) << agreeing << " of " << AgreementSide * AgreementSide;
}

} // namespace
} // namespace tarn
