// The player on the real device and OpenGL driver, headless (SDL's offscreen driver): the
// loading screen shows the recorded colour and the window carries the caption.
#include "tests/player/shell/playerTestSupport.h"

#include "engine/device/CTarnDeviceSDL.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

#include <SDL_video.h>

using namespace tarn;
using namespace tarn::playertest;

namespace {

TEST_F(PlayerTest, LoadingScreenOnOpenGL)
{
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    settings.DriverType = video::DRIVER_OPENGL;
    settings.WindowWidth = 64;
    settings.WindowHeight = 48;
    settings.ColorBits = 32;
    settings.LoadingColor = 0xFF336699;
    useProgram(publish(settings));

    CPlayer player(true, false, nullptr);
    ASSERT_NE(nullptr, player.getDevice());
    video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(64, shot->getDimension().Width);
    EXPECT_EQ(0xFF336699u, shot->getPixel(3, 3).color);
    EXPECT_EQ(0xFF336699u, shot->getPixel(60, 40).color);
    shot->drop();

    SDL_Window* window = static_cast<CTarnDeviceSDL*>(player.getDevice())->getWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_STREQ(" - Testing. Press ESCAPE to close", SDL_GetWindowTitle(window));
}

TEST_F(PlayerTest, UnusableWindowSizesPassCleanly)
{
    const s32 sizes[][2] = {{0, 0}, {-5, -7}, {0, 480}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
        settings.DriverType = video::DRIVER_OPENGL;
        settings.WindowWidth = size[0];
        settings.WindowHeight = size[1];
        useProgram(publish(settings));
        // The size goes to the window system as recorded; the window it gives (or none)
        // takes the loading screen and the teardown without harm.
        CPlayer player(false, false, nullptr);
    }
}

} // namespace
