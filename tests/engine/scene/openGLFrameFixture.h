// A headless OpenGL device of 160 x 120 pixels whose frames the tests read back. Skips the
// test where no OpenGL device can be made.
#ifndef TARN_TESTS_SCENE_OPENGL_FRAME_FIXTURE_H
#define TARN_TESTS_SCENE_OPENGL_FRAME_FIXTURE_H

#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

namespace scenetest {

using namespace tarn;

class OpenGLFrameFixture : public ::testing::Test
{
public:
    static constexpr s32 ScreenWidth = 160;
    static constexpr s32 ScreenHeight = 120;

protected:
    void SetUp() override
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_OPENGL;
        params.WindowSize = core::dimension2d<s32>(ScreenWidth, ScreenHeight);
        Device = createDevice(params);
        if (!Device)
            GTEST_SKIP() << "no OpenGL device on this machine";
        Driver = Device->getVideoDriver();
        Manager = Device->getSceneManager();
    }

    void TearDown() override
    {
        if (Frame)
            Frame->drop();
        if (Device)
            Device->drop();
    }

    // Draws the scene on black and keeps the frame for pixel().
    void drawFrame()
    {
        if (Frame)
            Frame->drop();
        ASSERT_TRUE(Driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
        Manager->drawAll();
        ASSERT_TRUE(Driver->endScene());
        Frame = Driver->createScreenShot();
        ASSERT_NE(Frame, nullptr);
    }

    video::SColor pixel(s32 x, s32 y) const { return Frame->getPixel(static_cast<u32>(x), static_cast<u32>(y)); }

    static u32 brightness(video::SColor c) { return c.getRed() + c.getGreen() + c.getBlue(); }

    TarnwickDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    scene::ISceneManager* Manager = nullptr;
    video::IImage* Frame = nullptr;
};

} // namespace scenetest

#endif // TARN_TESTS_SCENE_OPENGL_FRAME_FIXTURE_H
