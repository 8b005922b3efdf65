// A Win32 device with the OpenGL driver: the WGL context on the device window, frames read
// back, resizing, further windows and the pixel-format options.
#include "DeviceTestSupport.h"

#include "engine/video/IVideoDriver.h"
#include "engine/video/opengl/openGLHeaders.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

const video::SColor ClearColour(255, 40, 160, 220);

SDeviceCreationParameters openGLParameters(IEventReceiver* receiver)
{
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_OPENGL;
    params.WindowSize = core::dimension2d<s32>(96, 64);
    params.Bits = 32;
    params.EventReceiver = receiver;
    return params;
}

// Clears and shows a frame in windowId (null: the device window) and reads the window's
// centre back. The window is read through GDI: wine shows GL frames by copying them into
// the window, so the GL front buffer reads black there.
video::SColor clearedFrameCentre(video::IVideoDriver* driver, HWND window = nullptr)
{
    EXPECT_TRUE(driver->beginScene(true, true, ClearColour, window));
    EXPECT_TRUE(driver->endScene());
    glFinish();

    const HWND shown = static_cast<HWND>(driver->getExposedVideoData().OpenGLWin32.HWnd);
    RECT client;
    GetClientRect(shown, &client);
    const HDC context = GetDC(shown);
    const COLORREF centre = GetPixel(context, client.right / 2, client.bottom / 2);
    ReleaseDC(shown, context);
    return video::SColor(255, GetRValue(centre), GetGValue(centre), GetBValue(centre));
}

TEST(Win32OpenGL, DeviceWindowGetsAContextWhoseClearedFrameReadsBack)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = createDevice(openGLParameters(&receiver));
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getDriverType(), video::DRIVER_OPENGL);

    const video::SExposedVideoData& exposed = driver->getExposedVideoData();
    EXPECT_EQ(exposed.OpenGLWin32.HWnd, static_cast<CTarnDeviceWin32*>(device)->getWindow());
    EXPECT_NE(exposed.OpenGLWin32.HDc, nullptr);
    EXPECT_NE(exposed.OpenGLWin32.HRc, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), exposed.OpenGLWin32.HRc);

    EXPECT_EQ(clearedFrameCentre(driver).color, ClearColour.color);
    device->drop();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST(Win32OpenGL, StencilVsyncAndMultisamplingStillGiveAWorkingContext)
{
    struct SCase
    {
        bool stencil;
        bool vsync;
        bool antiAlias;
    };
    const SCase cases[] = {{true, false, false}, {false, true, false}, {true, false, true}};
    for (const SCase& c : cases) {
        SDeviceCreationParameters params = openGLParameters(nullptr);
        params.Stencilbuffer = c.stencil;
        params.Vsync = c.vsync;
        params.AntiAlias = c.antiAlias;
        params.ZBufferBits = 24;
        TarnwickDevice* device = createDevice(params);
        ASSERT_NE(device, nullptr) << c.stencil << c.vsync << c.antiAlias;
        EXPECT_EQ(clearedFrameCentre(device->getVideoDriver()).color, ClearColour.color);
        device->drop();
    }
}

TEST(Win32OpenGL, ResizedWindowReachesTheDriverAndTinyOnesAreIgnored)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = createDevice(openGLParameters(&receiver));
    ASSERT_NE(device, nullptr);
    const HWND window = static_cast<CTarnDeviceWin32*>(device)->getWindow();
    video::IVideoDriver* driver = device->getVideoDriver();

    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(device->run());
    EXPECT_TRUE(receiver.hasLogLine("Ignoring resize operation to (0 0)"));
    EXPECT_EQ(driver->getScreenSize(), core::dimension2d<s32>(96, 64));

    ShowWindow(window, SW_RESTORE);
    device->setResizable(true);
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & ~WS_VISIBLE, 0x06CF0000);
    RECT frame = {0, 0, 128, 80};
    AdjustWindowRect(&frame, 0x06CF0000, FALSE);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(device->run());
    EXPECT_TRUE(receiver.hasLogLine("Resizing window (128 80)"));
    EXPECT_EQ(driver->getScreenSize(), core::dimension2d<s32>(128, 80));
    device->drop();
}

TEST(Win32OpenGL, FurtherWindowsShareTheContext)
{
    TarnwickDevice* device = createDevice(openGLParameters(nullptr));
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    const HWND deviceWindow = static_cast<CTarnDeviceWin32*>(device)->getWindow();
    const HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 48, 32, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(clearedFrameCentre(driver, other).color, ClearColour.color);
        EXPECT_EQ(driver->getExposedVideoData().OpenGLWin32.HWnd, other);
        EXPECT_EQ(clearedFrameCentre(driver, deviceWindow).color, ClearColour.color);
        EXPECT_EQ(driver->getExposedVideoData().OpenGLWin32.HWnd, deviceWindow);
    }
    device->drop();
    DestroyWindow(other);
}

} // namespace
} // namespace tarn
