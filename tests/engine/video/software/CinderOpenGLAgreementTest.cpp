// The Cinder renderer through its window device, against the OpenGL driver on the same
// textured, lit scene; and the screenshots of that scene on every window driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/device/TarnwickDevice.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/CImage.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace video {
namespace test {
namespace {

const s32 Width = 160;
const s32 Height = 120;
const SColor Background(255, 0, 0, 255);

// The frame of a lit, textured sphere drawn by a device of the driver type; null when the
// device cannot be made.
IImage* renderScene(E_DRIVER_TYPE type)
{
    SDeviceCreationParameters params;
    params.DriverType = type;
    params.WindowSize = core::dimension2d<s32>(Width, Height);
    params.Bits = 32;
    TarnwickDevice* device = createDevice(params);
    if (!device)
        return nullptr;
    IVideoDriver* driver = device->getVideoDriver();
    EXPECT_EQ(driver->getDriverType(), type);

    // A smooth red and green gradient: no blue, so the background stays apart.
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(64, 64));
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x)
            image->setPixel(x, y, SColor(255, 128 + x, 96 + y * 2, 0));
    ITexture* texture = driver->addTexture("gradient", image);
    image->drop();

    SMaterial material;
    material.setTexture(0, texture);
    material.DiffuseColor = SColor(255, 255, 255, 255);
    material.AmbientColor = SColor(255, 0, 0, 0);
    material.SpecularColor = SColor(255, 0, 0, 0);
    material.EmissiveColor = SColor(255, 0, 0, 0);

    core::matrix4 projection, world;
    projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 3.f, (f32)Width / (f32)Height, 1.f, 100.f);
    world.setEulerRotationDegrees(core::vector3df(20, 30, 0));
    world.setTranslation(core::vector3df(0, 0, 6));
    scene::SMesh* sphere = scene::createSphereMesh(2.f, 32, 32);

    driver->beginScene(true, true, Background);
    driver->setTransform(ETS_PROJECTION, projection);
    driver->setTransform(ETS_VIEW, core::matrix4());
    driver->setAmbientLight(SColorf(0.f, 0.f, 0.f, 0.f));
    driver->deleteAllDynamicLights();
    SLight light;
    light.Position.set(-6, 4, 0);
    light.DiffuseColor = SColorf(1.f, 1.f, 1.f);
    light.SpecularColor = SColorf(0.f, 0.f, 0.f);
    driver->addDynamicLight(light);
    driver->setMaterial(material);
    driver->setTransform(ETS_WORLD, world);
    driver->drawMeshBuffer(sphere->getMeshBuffer(0));
    driver->endScene();
    IImage* shot = driver->createScreenShot();
    sphere->drop();
    device->drop();
    return shot;
}

bool isBackground(IImage* image, s32 x, s32 y)
{
    const SColor c = image->getPixel((u32)x, (u32)y);
    return c.getBlue() > 200 && c.getRed() < 50;
}

// Inside the object in both frames, with no background pixel around it.
bool isInterior(IImage* a, IImage* b, s32 x, s32 y)
{
    for (s32 dy = -1; dy <= 1; ++dy)
        for (s32 dx = -1; dx <= 1; ++dx)
            if (isBackground(a, x + dx, y + dy) || isBackground(b, x + dx, y + dy))
                return false;
    return true;
}

TEST(CinderOpenGLAgreementTest, ALitTexturedSphereLooksTheSameInBothDrivers)
{
    IImage* gl = renderScene(DRIVER_OPENGL);
    IImage* cinder = renderScene(DRIVER_CINDER);
    ASSERT_NE(gl, nullptr);
    ASSERT_NE(cinder, nullptr);
    ASSERT_EQ(cinder->getDimension(), gl->getDimension());

    s32 compared = 0;
    s32 agreeing = 0;
    for (s32 y = 1; y + 1 < Height; ++y) {
        for (s32 x = 1; x + 1 < Width; ++x) {
            if (!isInterior(gl, cinder, x, y))
                continue;
            const SColor a = gl->getPixel((u32)x, (u32)y);
            const SColor b = cinder->getPixel((u32)x, (u32)y);
            ++compared;
            agreeing += std::abs((int)a.getRed() - (int)b.getRed()) <= 12
                     && std::abs((int)a.getGreen() - (int)b.getGreen()) <= 12
                     && std::abs((int)a.getBlue() - (int)b.getBlue()) <= 12;
        }
    }
    // The sphere fills a good part of the frame, and both drivers show it in the same place.
    EXPECT_GT(compared, Width * Height / 6);
    EXPECT_GE(agreeing * 100, compared * 95) << agreeing << " of " << compared;
    gl->drop();
    cinder->drop();
}

// A picture written from a screenshot looks the same in every viewer: whatever alpha drawing
// left, nothing of it is see-through.
TEST(WindowDriverScreenShotTest, EveryDriversScreenShotIsOpaque)
{
    for (E_DRIVER_TYPE type : {DRIVER_SOFTWARE, DRIVER_CINDER, DRIVER_OPENGL}) {
        IImage* shot = renderScene(type);
        ASSERT_NE(shot, nullptr) << type;
        s32 drawn = 0;
        s32 seeThrough = 0;
        for (u32 y = 0; y < static_cast<u32>(Height); ++y) {
            for (u32 x = 0; x < static_cast<u32>(Width); ++x) {
                drawn += !isBackground(shot, static_cast<s32>(x), static_cast<s32>(y));
                seeThrough += shot->getPixel(x, y).getAlpha() != 255;
            }
        }
        EXPECT_GT(drawn, Width * Height / 6) << type;
        EXPECT_EQ(seeThrough, 0) << type;
        shot->drop();
    }
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
