// Animated meshes drawn by the OpenGL driver and read back: an MD2 quad moving between its
// two frames, and the stencil shadow a cube casts on a floor.
#include <gtest/gtest.h>

#include "engine/core/tarnTimer.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"
#include "tests/engine/scene/animatedNodeTestSupport.h"
#include "tests/engine/scene/modelFileBuilders.h"
#include "tests/engine/scene/openGLReadBack.h"

using namespace tarn;
using namespace scenetest;

namespace {

// Stands in for a light node: hands its light to the driver in the light pass.
class CLightProbe : public scene::ISceneNode
{
public:
    CLightProbe(scene::ISceneManager* manager, const video::SLight& light)
        : ISceneNode(manager->getRootSceneNode(), manager), Light(light)
    {
        drop();
    }

    void onRegisterSceneNode() override
    {
        SceneManager->registerForPass(this, scene::ERP_LIGHT);
        ISceneNode::onRegisterSceneNode();
    }

    void render() override { SceneManager->getVideoDriver()->addDynamicLight(Light); }
    const core::aabbox3df& getBoundingBox() const override { return Box; }

    video::SLight Light;

private:
    core::aabbox3df Box;
};

class OpenGLAnimatedMeshRender : public ::testing::Test
{
protected:
    void createDevice(bool stencil)
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_OPENGL;
        params.WindowSize = ReadBackScreenSize;
        params.Stencilbuffer = stencil;
        Device = tarn::createDevice(params);
        if (Device) {
            Driver = Device->getVideoDriver();
            Manager = Device->getSceneManager();
        }
    }

    ~OpenGLAnimatedMeshRender() override
    {
        if (Device)
            Device->drop();
    }

    video::IImage* drawFrame()
    {
        EXPECT_TRUE(Driver->beginScene(true, true, ReadBackBackground));
        Manager->drawAll();
        EXPECT_TRUE(Driver->endScene());
        return Driver->createScreenShot();
    }

    video::SColor pixelAt(video::IImage* frame, const core::vector3df& point)
    {
        const core::position2d<s32> pixel =
            projectToScreen(Manager->getActiveCamera(), point, ReadBackScreenSize);
        return frame->getPixel(static_cast<u32>(pixel.X), static_cast<u32>(pixel.Y));
    }

    TarnwickDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    scene::ISceneManager* Manager = nullptr;
};

// A 10 x 10 quad facing the camera: stored frame 0 left of centre, frame 1 right of it.
Bytes movingQuadMD2()
{
    MD2Model model;
    model.texCoords = {0, 0};
    model.triangles = {0, 1, 2, 0, 0, 0, 1, 3, 2, 0, 0, 0};
    const std::vector<u8> corners = {0, 0, 0, 5, 10, 0, 0, 5, 0, 0, 10, 5, 10, 0, 10, 5};
    model.frames.push_back(MD2Frame{"slide", {1, 1, 1}, {-20, 0, -5}, corners});
    model.frames.push_back(MD2Frame{"slide", {1, 1, 1}, {10, 0, -5}, corners});
    return buildMD2(model);
}

TEST_F(OpenGLAnimatedMeshRender, MD2QuadMovesBetweenItsFrames)
{
    createDevice(false);
    if (!Device)
        GTEST_SKIP() << "no OpenGL device on this machine";
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -60), core::vector3df(0, 0, 0));
    scene::IAnimatedMeshSceneNode* node =
        Manager->addAnimatedMeshSceneNode(loadModel(Manager, Device->getFileSystem(), movingQuadMD2(), "quad.md2"));
    ASSERT_NE(node, nullptr);
    node->getMaterial(0).Lighting = false;
    node->getMaterial(0).BackfaceCulling = false;

    // At 0.25 frames per ms, frames 0, 2 and 4 of the loop 0..7 come 0, 8 and 16 ms after it starts.
    setVirtualTime(5000);
    node->setFrameLoop(0, 7);
    const video::SColor white(255, 255, 255, 255);
    const core::vector3df left(-15, 0, 0), middle(0, 0, 0), right(15, 0, 0);
    struct Case
    {
        u32 ms;
        core::vector3df covered;
        core::vector3df empty;
    };
    for (const Case& c : {Case{0, left, right}, Case{16, right, left}, Case{8, middle, left}}) {
        setVirtualTime(5000 + c.ms);
        video::IImage* frame = drawFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(pixelAt(frame, c.covered).color | 0xFF000000u, white.color) << c.ms << " ms";
        EXPECT_EQ(pixelAt(frame, c.empty).color | 0xFF000000u, ReadBackBackground.color) << c.ms << " ms";
        frame->drop();
    }
}

TEST_F(OpenGLAnimatedMeshRender, CubeCastsAStencilShadowOnTheFloor)
{
    createDevice(true);
    if (!Device || !Driver->queryFeature(video::EVDF_STENCIL_BUFFER))
        GTEST_SKIP() << "no OpenGL device with a stencil buffer on this machine";
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 70, -50), core::vector3df(10, 0, 0));

    scene::IAnimatedMesh* floor =
        Manager->addHillPlaneMesh("floor", core::dimension2d<f32>(10, 10), core::dimension2d<u32>(12, 12));
    Manager->getMeshManipulator()->setVertexColors(floor, video::SColor(255, 200, 200, 200));
    scene::IMeshSceneNode* floorNode = Manager->addMeshSceneNode(floor->getMesh(0));
    floorNode->getMaterial(0).Lighting = false;

    // The cube node's buffer, taken into a mesh of its own.
    scene::IMeshSceneNode* cubeSource = Manager->addCubeSceneNode(8.0f);
    scene::SMesh* cubeFrame = new scene::SMesh;
    cubeFrame->addMeshBuffer(cubeSource->getMesh()->getMeshBuffer(0u));
    cubeFrame->recalculateBoundingBox();
    cubeSource->remove();
    scene::SAnimatedMesh* cubeMesh = new scene::SAnimatedMesh(cubeFrame);
    cubeFrame->drop();
    scene::IAnimatedMeshSceneNode* cube =
        Manager->addAnimatedMeshSceneNode(cubeMesh, nullptr, -1, core::vector3df(0, 8, 0));
    cubeMesh->drop();
    ASSERT_NE(cube->addShadowVolumeSceneNode(nullptr, -1, false), nullptr);

    video::SLight light;
    light.Position = core::vector3df(-30, 30, 0);
    light.Radius = 100.0f;
    CLightProbe* lamp = new CLightProbe(Manager, light);

    // From the light at (-30,30,0) the cube's shadow falls on x = 9 to 27 around z = 0.
    const core::vector3df shadowed(16, 0, 0), beside(16, 0, 25);
    video::IImage* frame = drawFrame();
    ASSERT_NE(frame, nullptr);
    const video::SColor dark = pixelAt(frame, shadowed), lit = pixelAt(frame, beside);
    EXPECT_LT(dark.getRed() + 40, lit.getRed()) << std::hex << dark.color << " against " << lit.color;
    frame->drop();

    lamp->Light.CastShadows = false;
    frame = drawFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(pixelAt(frame, shadowed).color, pixelAt(frame, beside).color);
    frame->drop();
}

} // namespace
