// Lights, sky boxes and billboards drawn by the OpenGL driver on a headless window and
// checked by reading the frame back.
#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/scene/nodes/IBillboardSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/ILightSceneNode.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CImage.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"
#include "tests/engine/scene/openGLFrameFixture.h"

using namespace tarn;

namespace {

const core::dimension2d<s32> NodesScreenSize(scenetest::OpenGLFrameFixture::ScreenWidth,
                                         scenetest::OpenGLFrameFixture::ScreenHeight);
const video::SColor Black(255, 0, 0, 0);

class OpenGLEngineNodes : public scenetest::OpenGLFrameFixture
{
protected:
    video::SColor centre() const { return pixel(NodesScreenSize.Width / 2, NodesScreenSize.Height / 2); }

    // The number of pixels in a row or column through the centre that are not black.
    s32 coveredAlong(bool horizontal) const
    {
        s32 count = 0;
        const s32 length = horizontal ? NodesScreenSize.Width : NodesScreenSize.Height;
        for (s32 i = 0; i < length; ++i) {
            const video::SColor c =
                horizontal ? pixel(i, NodesScreenSize.Height / 2) : pixel(NodesScreenSize.Width / 2, i);
            if (brightness(c) > 100)
                ++count;
        }
        return count;
    }

    video::ITexture* solidTexture(const c8* name, video::SColor colour)
    {
        video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
        image->fill(colour);
        video::ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return texture;
    }

};

TEST_F(OpenGLEngineNodes, PointLightBrightensTheSideOfASphereFacingIt)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0));
    scene::IMeshSceneNode* sphere = Manager->addSphereSceneNode(10.0f, 32);
    Manager->getMeshManipulator()->setVertexColors(sphere->getMesh(), video::SColor(255, 255, 255, 255));
    scene::ILightSceneNode* light =
        Manager->addLightSceneNode(nullptr, core::vector3df(30, 0, -10), video::SColorf(1, 1, 1, 1), 100);

    // The sphere spans about 20 pixels either side of the centre.
    const s32 y = NodesScreenSize.Height / 2;
    const s32 litX = NodesScreenSize.Width / 2 + 12, darkX = NodesScreenSize.Width / 2 - 12;
    drawFrame();
    EXPECT_GT(brightness(pixel(litX, y)), 300u) << std::hex << pixel(litX, y).color;
    EXPECT_LT(brightness(pixel(darkX, y)), 30u) << std::hex << pixel(darkX, y).color;

    light->setVisible(false);
    drawFrame();
    EXPECT_LT(brightness(pixel(litX, y)), 30u) << std::hex << pixel(litX, y).color;
}

TEST_F(OpenGLEngineNodes, SkyBoxShowsTheFaceEachAxisLooksAt)
{
    const video::SColor colours[6] = {video::SColor(255, 255, 0, 0),   video::SColor(255, 0, 255, 0),
                                      video::SColor(255, 0, 0, 255),   video::SColor(255, 255, 255, 0),
                                      video::SColor(255, 0, 255, 255), video::SColor(255, 255, 0, 255)};
    video::ITexture* textures[6];
    for (int i = 0; i < 6; ++i)
        textures[i] = solidTexture(("sky" + std::to_string(i)).c_str(), colours[i]);
    // Arguments: top, bottom, left, right, front, back.
    Manager->addSkyBoxSceneNode(textures[0], textures[1], textures[2], textures[3], textures[4], textures[5]);
    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode();

    struct View
    {
        core::vector3df direction;
        int texture;
    };
    const View views[] = {{core::vector3df(0, 1, 0), 0},  {core::vector3df(0, -1, 0), 1},
                          {core::vector3df(1, 0, 0), 2},  {core::vector3df(-1, 0, 0), 3},
                          {core::vector3df(0, 0, -1), 4}, {core::vector3df(0, 0, 1), 5}};
    for (const View& view : views) {
        camera->setTarget(view.direction * 100);
        drawFrame();
        EXPECT_EQ(centre().color | 0xFF000000u, colours[view.texture].color)
            << "looking along " << view.direction.X << "," << view.direction.Y << "," << view.direction.Z
            << std::hex << " shows 0x" << centre().color;
    }

    // Everything drawn after the sky covers it.
    camera->setTarget(core::vector3df(0, 0, 100));
    scene::IMeshSceneNode* cube = Manager->addCubeSceneNode(10.0f, nullptr, -1, core::vector3df(0, 0, 50));
    Manager->getMeshManipulator()->setVertexColors(cube->getMesh(), video::SColor(255, 128, 128, 128));
    cube->getMaterial(0).Lighting = false;
    drawFrame();
    EXPECT_EQ(centre().color | 0xFF000000u, 0xFF808080u) << std::hex << centre().color;
}

TEST_F(OpenGLEngineNodes, BillboardCoversItsCentreWithASquareFromEverySide)
{
    scene::IBillboardSceneNode* billboard =
        Manager->addBillboardSceneNode(nullptr, core::dimension2d<f32>(10, 10), core::vector3df(0, 0, 0));
    billboard->setColor(video::SColor(255, 255, 0, 0));
    billboard->getMaterial(0).Lighting = false;
    billboard->getMaterial(0).BackfaceCulling = false;
    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode();

    for (const core::vector3df& from : {core::vector3df(0, 0, -40), core::vector3df(40, 0, 0)}) {
        camera->setPosition(from);
        camera->setTarget(core::vector3df(0, 0, 0));
        camera->updateAbsolutePosition();
        drawFrame();
        EXPECT_EQ(centre().color | 0xFF000000u, 0xFFFF0000u) << std::hex << centre().color;
        const s32 width = coveredAlong(true), height = coveredAlong(false);
        EXPECT_GT(width, 10);
        EXPECT_NEAR(width, height, 2) << "from " << from.X << "," << from.Z;
    }
}

} // namespace
