// A scene of cube, sphere, mesh and water surface nodes with a camera, drawn by the OpenGL
// driver and checked by reading the frame back: each node covers the pixel its centre
// projects to, in its own colour, and the background shows elsewhere.
#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"
#include "tests/engine/scene/openGLReadBack.h"

using namespace tarn;
using scenetest::projectToScreen;
using scenetest::ReadBackBackground;
using scenetest::ReadBackScreenSize;

namespace {

class OpenGLSceneRender : public ::testing::Test
{
protected:
    OpenGLSceneRender()
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_OPENGL;
        params.WindowSize = ReadBackScreenSize;
        Device = createDevice(params);
        if (Device) {
            Driver = Device->getVideoDriver();
            Manager = Device->getSceneManager();
        }
    }

    ~OpenGLSceneRender() override
    {
        if (Device)
            Device->drop();
    }

    // Unlit, both sides drawn, every vertex in the colour.
    void paint(scene::ISceneNode* node, scene::IMesh* mesh, video::SColor colour)
    {
        Manager->getMeshManipulator()->setVertexColors(mesh, colour);
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            node->getMaterial(i).Lighting = false;
            node->getMaterial(i).BackfaceCulling = false;
        }
    }

    // The pixel that a point projects to with the active camera.
    core::position2d<s32> screenPosition(const core::vector3df& point)
    {
        return projectToScreen(Manager->getActiveCamera(), point, ReadBackScreenSize);
    }

    TarnwickDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    scene::ISceneManager* Manager = nullptr;
};

TEST_F(OpenGLSceneRender, NodesAppearWhereTheCameraProjectsThem)
{
    if (!Device)
        GTEST_SKIP() << "no OpenGL device on this machine";

    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -60), core::vector3df(0, 0, 0));

    const core::vector3df cubeAt(-18, 10, 0), sphereAt(18, 10, 0), meshAt(-18, -12, 0), waterAt(18, -12, 0);
    scene::IMeshSceneNode* cube = Manager->addCubeSceneNode(10.0f, nullptr, 1, cubeAt, core::vector3df(20, 30, 0));
    paint(cube, cube->getMesh(), video::SColor(255, 255, 0, 0));

    scene::IMeshSceneNode* sphere = Manager->addSphereSceneNode(6.0f, 16, nullptr, 2, sphereAt);
    paint(sphere, sphere->getMesh(), video::SColor(255, 0, 255, 0));

    // Two tiles in the XZ plane, turned to face the camera.
    const core::vector3df facingCamera(-90, 0, 0);
    scene::IAnimatedMesh* tiles =
        Manager->addHillPlaneMesh("tiles", core::dimension2d<f32>(6, 6), core::dimension2d<u32>(2, 2));
    Manager->getMeshManipulator()->setVertexColors(tiles, video::SColor(255, 255, 255, 0));
    scene::IMeshSceneNode* mesh = Manager->addMeshSceneNode(tiles->getMesh(0), nullptr, 3, meshAt, facingCamera);
    paint(mesh, tiles->getMesh(0), video::SColor(255, 255, 255, 0));

    scene::IAnimatedMesh* sea =
        Manager->addHillPlaneMesh("sea", core::dimension2d<f32>(3, 3), core::dimension2d<u32>(4, 4));
    Manager->getMeshManipulator()->setVertexColors(sea, video::SColor(255, 0, 255, 255));
    scene::IMeshSceneNode* water = static_cast<scene::IMeshSceneNode*>(
        Manager->addWaterSurfaceSceneNode(sea->getMesh(0), 0.5f, 300.0f, 10.0f, nullptr, 4, waterAt, facingCamera));
    paint(water, water->getMesh(), video::SColor(255, 0, 255, 255));

    ASSERT_TRUE(Driver->beginScene(true, true, ReadBackBackground));
    Manager->drawAll();
    ASSERT_TRUE(Driver->endScene());
    EXPECT_EQ(Manager->getParameters()->getAttributeAsInt("drawn"), 4);

    video::IImage* frame = Driver->createScreenShot();
    ASSERT_NE(frame, nullptr);
    struct Expectation
    {
        const char* node;
        core::vector3df at;
        video::SColor colour;
    };
    const Expectation expectations[] = {
        {"cube", cubeAt, video::SColor(255, 255, 0, 0)},
        {"sphere", sphereAt, video::SColor(255, 0, 255, 0)},
        {"mesh", meshAt, video::SColor(255, 255, 255, 0)},
        {"water", waterAt, video::SColor(255, 0, 255, 255)},
        {"background", core::vector3df(0, 0, 0), ReadBackBackground},
    };
    for (const Expectation& e : expectations) {
        const core::position2d<s32> pixel = screenPosition(e.at);
        const video::SColor seen = frame->getPixel(static_cast<u32>(pixel.X), static_cast<u32>(pixel.Y));
        EXPECT_EQ(seen.color | 0xFF000000u, e.colour.color)
            << e.node << " at " << pixel.X << "," << pixel.Y << std::hex << " shows 0x" << seen.color;
    }
    frame->drop();
}

} // namespace
