// The device's own window: creation, caption, state queries, the presenter and the seam
// through which the OpenGL driver makes the window again.
#include "DeviceTestSupport.h"
#include "XvfbDisplay.h"

#include "engine/core/IVideoModeList.h"
#include "engine/device/CTarnDeviceSDL.h"
#include "engine/device/ICursorControl.h"
#include "engine/video/CImage.h"
#include "engine/video/IVideoDriver.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace tarn {
namespace {

// A device whose driver cannot be made still has its window; it is built directly since
// createDevice would refuse it.
struct SDeviceDeleter
{
    void operator()(CTarnDeviceSDL* device) const { device->drop(); }
};
typedef std::unique_ptr<CTarnDeviceSDL, SDeviceDeleter> DevicePtr;

// The opaque colour of one pixel of the window's surface.
u32 surfaceColor(SDL_Window* window, int x, int y)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    Uint32 pixel = 0;
    std::memcpy(&pixel,
                static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return video::SColor(255, r, g, b).color;
}

DevicePtr makeWindowDevice(video::E_DRIVER_TYPE driverType, s32 width, s32 height, IEventReceiver* receiver)
{
    SDeviceCreationParameters params;
    params.DriverType = driverType;
    params.WindowSize = core::dimension2d<s32>(width, height);
    params.EventReceiver = receiver;
    return DevicePtr(new CTarnDeviceSDL(params));
}

TEST(DeviceWindow, IsCentredWithTheClientSizeAndTakesACaption)
{
    test::CRecordingReceiver receiver;
    DevicePtr device = makeWindowDevice(video::DRIVER_SOFTWARE, 320, 200, &receiver);
    SDL_Window* window = device->getWindow();
    ASSERT_NE(window, nullptr);

    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display), 0);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, display.x + (display.w - 320) / 2);
    EXPECT_EQ(y, display.y + (display.h - 200) / 2);

    device->setWindowCaption(L"Caf\u00e9");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Caf\xC3\xA9");
    EXPECT_FALSE(device->isWindowMinimized());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());

    video::IVideoModeList* modes = device->getVideoModeList();
    EXPECT_GT(modes->getVideoModeCount(), 0);
    EXPECT_GT(modes->getDesktopResolution().Width, 0);
    EXPECT_GT(modes->getDesktopDepth(), 0);
}

// A display of one 1280 x 1024 mode has none of 800 x 600: the full-screen window covers the
// screen, and the driver draws for the window as it is from the first frame on.
TEST(DeviceWindow, FullScreenDriverTakesTheSizeOfTheRealWindow)
{
    test::CXvfbDisplay server("1280x1024x24");
    ASSERT_TRUE(server.isRunning()) << "Xvfb did not start";
    ScopedEnvironment display("DISPLAY", server.display());
    ScopedEnvironment driver("SDL_VIDEODRIVER", "x11");
    // An X server resets when its last client leaves, and refuses clients meanwhile.
    test::CSDLVideoHold connection;
    ASSERT_TRUE(connection.Started);
    for (video::E_DRIVER_TYPE type : {video::DRIVER_SOFTWARE, video::DRIVER_OPENGL}) {
        SDeviceCreationParameters params;
        params.DriverType = type;
        params.WindowSize = core::dimension2d<s32>(800, 600);
        params.Fullscreen = true;
        DevicePtr device(new CTarnDeviceSDL(params));
        ASSERT_NE(device->getVideoDriver(), nullptr) << type;
        core::dimension2d<s32> window;
        SDL_GetWindowSize(device->getWindow(), &window.Width, &window.Height);
        EXPECT_EQ(window, core::dimension2d<s32>(1280, 1024)) << type;
        EXPECT_EQ(device->getVideoDriver()->getScreenSize(), window) << type;
    }
}

TEST(DeviceWindow, CloseDeviceDestroysTheWindowAndEndsTheLoop)
{
    DevicePtr device = makeWindowDevice(video::DRIVER_SOFTWARE, 64, 64, nullptr);
    ASSERT_NE(device->getWindow(), nullptr);
    const Uint32 id = SDL_GetWindowID(device->getWindow());
    EXPECT_TRUE(device->run());

    device->closeDevice();
    EXPECT_EQ(device->getWindow(), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    EXPECT_FALSE(device->run());
    // The cursor control has let go of the window.
    EXPECT_EQ(device->getCursorControl()->getPosition(), core::position2d<s32>(-1, -1));
}

TEST(DeviceWindow, AnOpenGLDeviceClosedBeforeItEndsReleasesItsContextQuietly)
{
    test::CRecordingReceiver receiver;
    DevicePtr device = makeWindowDevice(video::DRIVER_OPENGL, 64, 64, &receiver);
    if (!device->getWindow())
        GTEST_SKIP() << "this SDL video driver makes no OpenGL windows";
    device->closeDevice();
    EXPECT_FALSE(device->run());
    device.reset();
    EXPECT_FALSE(receiver.hasLogLine("Release of dc and rc failed."));
}

TEST(DeviceWindow, PresentStretchesEveryImageFormatOverTheClientArea)
{
    const video::E_COLOR_FORMAT formats[] = {video::ECF_A1R5G5B5, video::ECF_R5G6B5, video::ECF_R8G8B8,
                                             video::ECF_A8R8G8B8};
    // Left column red and green, right column blue and white; each pixel covers a 4 x 4
    // block of the 8 x 8 window.
    const video::SColor colors[2][2] = {
        {video::SColor(255, 255, 0, 0), video::SColor(255, 0, 0, 255)},
        {video::SColor(255, 0, 255, 0), video::SColor(255, 255, 255, 255)},
    };
    DevicePtr device = makeWindowDevice(video::DRIVER_SOFTWARE, 8, 8, nullptr);
    SDL_Window* window = device->getWindow();
    ASSERT_NE(window, nullptr);

    for (video::E_COLOR_FORMAT format : formats) {
        video::CImage* image = new video::CImage(format, core::dimension2d<s32>(2, 2));
        for (u32 y = 0; y < 2; ++y)
            for (u32 x = 0; x < 2; ++x)
                image->setPixel(x, y, colors[y][x]);
        EXPECT_TRUE(device->present(image));
        image->drop();

        ASSERT_NE(SDL_GetWindowSurface(window), nullptr);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const video::SColor& expected = colors[y / 4][x / 4];
                EXPECT_EQ(surfaceColor(window, x, y), expected.color) << "format " << format << " at " << x << ","
                                                                       << y;
            }
        }
    }
}

TEST(DeviceWindow, SoftwareDriverPresentsEveryFrameInTheWindow)
{
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_SOFTWARE;
    params.WindowSize = core::dimension2d<s32>(16, 16);
    TarnwickDevice* device = createDevice(params);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getDriverType(), video::DRIVER_SOFTWARE);
    SDL_Window* window = static_cast<CTarnDeviceSDL*>(device)->getWindow();

    // The left half red over green, then the whole frame blue.
    driver->beginScene(true, true, video::SColor(255, 0, 255, 0));
    driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 8, 16));
    EXPECT_TRUE(driver->endScene());
    EXPECT_EQ(surfaceColor(window, 2, 5), 0xFFFF0000u);
    EXPECT_EQ(surfaceColor(window, 12, 5), 0xFF00FF00u);
    driver->beginScene(true, true, video::SColor(255, 0, 0, 255));
    EXPECT_TRUE(driver->endScene());
    EXPECT_EQ(surfaceColor(window, 2, 5), 0xFF0000FFu);
    device->drop();
}

TEST(DeviceWindow, OpenGLWindowCanBeMadeAgainForTheDriver)
{
    test::CRecordingReceiver receiver;
    DevicePtr device = makeWindowDevice(video::DRIVER_OPENGL, 120, 90, &receiver);
    if (!device->getWindow())
        GTEST_SKIP() << "this SDL video driver makes no OpenGL windows";
    SDL_Window* first = device->getWindow();
    EXPECT_NE(SDL_GetWindowFlags(first) & SDL_WINDOW_OPENGL, 0u);
    SDL_SetWindowTitle(first, "kept");

    auto* host = static_cast<video::IGLWindowHost*>(SDL_GetWindowData(first, video::GLWindowHostDataName));
    ASSERT_EQ(host, static_cast<video::IGLWindowHost*>(device.get()));
    SDL_Window* second = static_cast<SDL_Window*>(host->recreateWindow());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(device->getWindow(), second);
    EXPECT_NE(SDL_GetWindowFlags(second) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(second), "kept");
    int width = 0, height = 0;
    SDL_GetWindowSize(second, &width, &height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 90);

    // Events of the new window reach the device.
    SDL_Event user = {};
    user.type = SDL_USEREVENT;
    user.user.windowID = SDL_GetWindowID(second);
    ASSERT_EQ(SDL_PushEvent(&user), 1);
    receiver.Events.clear();
    EXPECT_TRUE(device->run());
    EXPECT_EQ(receiver.Events.size(), 1u);
}

} // namespace
} // namespace tarn
