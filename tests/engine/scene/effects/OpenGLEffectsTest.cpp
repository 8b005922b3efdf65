// Particles, a terrain and a volume light drawn by the OpenGL driver on a headless window
// and checked by reading the frame back.
#include <gtest/gtest.h>

#include "engine/core/tarnTimer.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ITerrainSceneNode.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/effects/IParticleSystemSceneNode.h"
#include "engine/scene/effects/IQ3LevelMesh.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/effects/bspFileBuilder.h"
#include "tests/engine/scene/effects/terrainTestSupport.h"
#include "tests/engine/scene/openGLFrameFixture.h"

using namespace tarn;
using namespace scenetest;

namespace {

const core::dimension2d<s32> ScreenSize(scenetest::OpenGLFrameFixture::ScreenWidth,
                                         scenetest::OpenGLFrameFixture::ScreenHeight);
const video::SColor Black(255, 0, 0, 0);

class OpenGLEffects : public OpenGLFrameFixture
{
protected:
    void drawFrameAt(u32 timeMs)
    {
        setVirtualTime(timeMs);
        drawFrame();
    }

    // The mean row of the pixels that are not black, or -1 when there are none.
    f32 litRowCentre() const
    {
        f64 rows = 0;
        u32 count = 0;
        for (s32 y = 0; y < ScreenSize.Height; ++y)
            for (s32 x = 0; x < ScreenSize.Width; ++x)
                if (brightness(pixel(x, y)) > 60) {
                    rows += y;
                    ++count;
                }
        return count ? static_cast<f32>(rows / count) : -1.0f;
    }

    // The number of pixels that are not black and not of the given colour.
    u32 litPixelsOtherThan(video::SColor colour) const
    {
        u32 count = 0;
        for (s32 y = 0; y < ScreenSize.Height; ++y)
            for (s32 x = 0; x < ScreenSize.Width; ++x)
                count += brightness(pixel(x, y)) > 60 && (pixel(x, y).color | 0xFF000000u) != colour.color;
        return count;
    }

};

TEST_F(OpenGLEffects, ParticlesAppearAndRise)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    scene::IParticleSystemSceneNode* node = Manager->addParticleSystemSceneNode(false);
    scene::IParticleEmitter* emitter = node->createBoxEmitter(
        core::aabbox3df(-5, -20, -5, 5, -15, 5), core::vector3df(0, 0.04f, 0), 200, 200, video::SColor(0xFFFFFFFF),
        video::SColor(0xFFFFFFFF), 5000, 5000, 0, core::dimension2df(3, 3), core::dimension2df(3, 3));
    node->setEmitter(emitter);
    emitter->drop();
    node->getMaterial(0).Lighting = false;

    drawFrameAt(1000);
    EXPECT_EQ(litRowCentre(), -1.0f);
    drawFrameAt(1100);
    const f32 before = litRowCentre();
    ASSERT_GT(before, 0.0f);
    // Single-colour particles: most lit pixels are white.
    EXPECT_LT(litPixelsOtherThan(video::SColor(0xFFFFFFFF)) * 2, litPixelsOtherThan(Black));

    // Without new particles the cloud climbs 20 units in half a second.
    node->setEmitter(nullptr);
    drawFrameAt(1600);
    const f32 after = litRowCentre();
    ASSERT_GT(after, 0.0f);
    EXPECT_LT(after, before - 10.0f);
}

TEST_F(OpenGLEffects, TerrainShowsItsVertexColour)
{
    io::IReadFile* file = greyMap(65, 65, [](s32 column, s32 row) { return u8((column + row) % 16); });
    scene::ITerrainSceneNode* terrain =
        Manager->addTerrainSceneNode(file, nullptr, -1, core::vector3df(-64, 0, -64), core::vector3df(0, 0, 0),
                                     core::vector3df(2, 1, 2), video::SColor(255, 200, 40, 20), 4, 17);
    file->drop();
    ASSERT_NE(terrain, nullptr);
    terrain->getMaterial(0).Lighting = false;
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 80, -10), core::vector3df(0, 0, 0));

    drawFrameAt(1016);
    const video::SColor centre = pixel(ScreenSize.Width / 2, ScreenSize.Height / 2);
    EXPECT_EQ(centre.color | 0xFF000000u, video::SColor(255, 200, 40, 20).color) << std::hex << centre.color;
    EXPECT_GT(terrain->getIndexCount(), 0u);
}

TEST_F(OpenGLEffects, VolumeLightBrightensItsFoot)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 100, -30), core::vector3df(0, 0, 0));
    const s32 x = ScreenSize.Width / 2;
    const s32 y = ScreenSize.Height / 2;
    drawFrameAt(1016);
    const u32 dark = brightness(pixel(x, y));

    Manager->addVolumeLightSceneNode(nullptr, -1, 4, 4, video::SColor(255, 255, 255, 255),
                                     video::SColor(0, 0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                     core::vector3df(40, 40, 40));
    drawFrameAt(1032);
    EXPECT_GT(brightness(pixel(x, y)), dark + 200) << std::hex << pixel(x, y).color;
}

TEST_F(OpenGLEffects, LevelFaceIsItsTextureTimesFourTimesItsLightmap)
{
    test::ScratchFolder folder(true);
    folder.writeFile("textures/white.tga", tgaBytes(4, 4, 255, 255, 255));
    BSPFile level;
    level.Textures = {"textures/white"};
    level.Lightmaps = {{32, 16, 8}};
    level.addQuad(1, 0, 0, 64.0f);
    scenetest::Bytes bytes = level.bytes();
    io::IReadFile* file =
        Device->getFileSystem()->createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), "lit.bsp", false);
    scene::IAnimatedMesh* mesh = Manager->getMesh(file);
    file->drop();
    ASSERT_NE(mesh, nullptr);
    scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh->getMesh(scene::Q3LM_GEOMETRY));
    ASSERT_NE(node, nullptr);
    node->getMaterial(0).BackfaceCulling = false;
    Manager->addCameraSceneNode(nullptr, core::vector3df(32, 40, 31), core::vector3df(32, 0, 32));

    drawFrameAt(1016);
    const video::SColor centre = pixel(ScreenSize.Width / 2, ScreenSize.Height / 2);
    EXPECT_NEAR(centre.getRed(), 128, 4) << std::hex << centre.color;
    EXPECT_NEAR(centre.getGreen(), 64, 4) << std::hex << centre.color;
    EXPECT_NEAR(centre.getBlue(), 32, 4) << std::hex << centre.color;
}

} // namespace
