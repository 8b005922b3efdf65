// The Win32 device's window, its life, the presenter and the Windows services it reports.
#include "DeviceTestSupport.h"

#include "engine/core/IOSOperator.h"
#include "engine/video/CImage.h"
#include "engine/video/IVideoDriver.h"
#include "engine/core/IVideoModeList.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace tarn {
namespace {

const wchar_t* const DeviceWindowClass = L"CTarnDeviceWin32";

SDeviceCreationParameters windowParameters(IEventReceiver* receiver)
{
    SDeviceCreationParameters params;
    // The software driver draws only when asked to; the window is the device's own.
    params.DriverType = video::DRIVER_SOFTWARE;
    params.WindowSize = core::dimension2d<s32>(200, 100);
    params.EventReceiver = receiver;
    return params;
}

core::dimension2d<s32> clientSize(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return core::dimension2d<s32>(client.right, client.bottom);
}

TEST(Win32Device, WindowIsCentredWithTheClientSizeAndTakesACaption)
{
    test::CRecordingReceiver receiver;
    CTarnDeviceWin32* device = new CTarnDeviceWin32(windowParameters(&receiver));
    const HWND window = device->getWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(clientSize(window), core::dimension2d<s32>(200, 100));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & ~WS_VISIBLE, 0x06C80000);

    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);

    device->setWindowCaption(L"Caption \x20AC");
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    EXPECT_STREQ(caption, L"Caption \x20AC");

    EXPECT_TRUE(device->isWindowActive());
    EXPECT_FALSE(device->isWindowMinimized());
    device->drop();
    EXPECT_FALSE(IsWindow(window));
}

TEST(Win32Device, ReportsTheWindowsVersion)
{
    test::CRecordingReceiver receiver;
    CTarnDeviceWin32* device = new CTarnDeviceWin32(windowParameters(&receiver));
    const std::wstring version = device->getOSOperator()->getOperatingSystemVersion();
    // Every NT system ends its text with the build number.
    EXPECT_NE(version.find(L" (Build "), std::wstring::npos) << std::string(version.begin(), version.end());
    EXPECT_TRUE(receiver.hasLogLine(std::string(version.begin(), version.end())));

    u32 mhz = 0;
    EXPECT_TRUE(device->getOSOperator()->getProcessorSpeedMHz(&mhz));
    device->drop();
}

TEST(Win32Device, CloseDeviceDestroysTheWindowAndEndsTheLoopOnce)
{
    CTarnDeviceWin32* device = new CTarnDeviceWin32(windowParameters(nullptr));
    const HWND window = device->getWindow();
    EXPECT_TRUE(device->run());
    device->closeDevice();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(device->run());
    EXPECT_TRUE(device->run());
    device->drop();
}

TEST(Win32Device, FailedDeviceLeavesNoWindowAndTheNextOneWorks)
{
    test::CRecordingReceiver receiver;
    SDeviceCreationParameters params = windowParameters(&receiver);
    params.DriverType = static_cast<video::E_DRIVER_TYPE>(7);
    EXPECT_EQ(createDevice(params), nullptr);
    EXPECT_TRUE(receiver.hasLogLine("Unable to create video driver of unknown type."));
    EXPECT_EQ(FindWindowW(DeviceWindowClass, nullptr), nullptr);

    params.DriverType = video::DRIVER_NULL;
    TarnwickDevice* device = createDevice(params);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->run());
    device->drop();
}

// Dropping a device closes its window without ending the loop of the next device.
TEST(Win32Device, DroppedDeviceTakesItsWindowAlong)
{
    CTarnDeviceWin32* first = new CTarnDeviceWin32(windowParameters(nullptr));
    const HWND window = first->getWindow();
    first->drop();
    EXPECT_FALSE(IsWindow(window));

    CTarnDeviceWin32* second = new CTarnDeviceWin32(windowParameters(nullptr));
    EXPECT_TRUE(second->run());
    second->drop();
}

TEST(Win32Device, ApplicationWindowGivesTheSizeAndStaysTheApplications)
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 120, 80, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_NULL;
    params.WindowId = window;
    params.Fullscreen = true;
    TarnwickDevice* device = createDevice(params);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getVideoDriver()->getScreenSize(), core::dimension2d<s32>(120, 80));
    EXPECT_FALSE(device->isFullscreen());
    device->drop();
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

TEST(Win32Device, PresentStretchesTheImageOverTheClientArea)
{
    CTarnDeviceWin32* device = new CTarnDeviceWin32(windowParameters(nullptr));
    const HWND window = device->getWindow();
    device->run();

    // Red and blue over green and white, in every format: the 24-bit rows of 6 bytes show
    // that rows are not taken as the 4-byte aligned rows of a DIB.
    for (video::E_COLOR_FORMAT format : {video::ECF_A8R8G8B8, video::ECF_R5G6B5, video::ECF_R8G8B8}) {
        video::CImage* image = new video::CImage(format, core::dimension2d<s32>(2, 2));
        image->setPixel(0, 0, video::SColor(255, 255, 0, 0));
        image->setPixel(1, 0, video::SColor(255, 0, 0, 255));
        image->setPixel(0, 1, video::SColor(255, 0, 255, 0));
        image->setPixel(1, 1, video::SColor(255, 255, 255, 255));
        EXPECT_TRUE(device->present(image));

        const HDC context = GetDC(window);
        EXPECT_EQ(GetPixel(context, 20, 25), RGB(255, 0, 0)) << format;
        EXPECT_EQ(GetPixel(context, 180, 25), RGB(0, 0, 255)) << format;
        EXPECT_EQ(GetPixel(context, 20, 75), RGB(0, 255, 0)) << format;
        EXPECT_EQ(GetPixel(context, 180, 75), RGB(255, 255, 255)) << format;
        ReleaseDC(window, context);

        // Only the top right pixel, over the whole window.
        const core::rect<s32> topRight(1, 0, 2, 1);
        EXPECT_TRUE(device->present(image, reinterpret_cast<uintptr_t>(window), &topRight));
        const HDC again = GetDC(window);
        EXPECT_EQ(GetPixel(again, 20, 75), RGB(0, 0, 255)) << format;
        ReleaseDC(window, again);
        image->drop();
    }
    device->drop();
}

TEST(Win32Device, SoftwareDriverPresentsEveryFrameInTheWindow)
{
    TarnwickDevice* device = createDevice(windowParameters(nullptr));
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getDriverType(), video::DRIVER_SOFTWARE);
    const HWND window = static_cast<CTarnDeviceWin32*>(device)->getWindow();
    device->run();

    // The left half red over green.
    driver->beginScene(true, true, video::SColor(255, 0, 255, 0));
    driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 100, 100));
    EXPECT_TRUE(driver->endScene());
    const HDC context = GetDC(window);
    EXPECT_EQ(GetPixel(context, 20, 25), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(context, 180, 25), RGB(0, 255, 0));
    ReleaseDC(window, context);
    device->drop();
}

TEST(Win32Device, VideoModesAreListedOnceWithTheDesktopMode)
{
    CTarnDeviceWin32* device = new CTarnDeviceWin32(windowParameters(nullptr));
    video::IVideoModeList* modes = device->getVideoModeList();
    ASSERT_GT(modes->getVideoModeCount(), 0);
    const s32 count = modes->getVideoModeCount();
    EXPECT_EQ(device->getVideoModeList()->getVideoModeCount(), count);
    EXPECT_EQ(modes->getDesktopResolution(),
              core::dimension2d<s32>(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_GT(modes->getDesktopDepth(), 0);
    device->drop();
}

} // namespace
} // namespace tarn
