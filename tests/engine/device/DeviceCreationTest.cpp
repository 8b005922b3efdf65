#include "DeviceTestSupport.h"

#include "engine/core/CLogger.h"
#include "engine/core/tarnLog.h"
#include "engine/video/IVideoDriver.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarn {
namespace {

SDeviceCreationParameters parameters(s32 driverType, IEventReceiver* receiver)
{
    SDeviceCreationParameters params;
    params.DriverType = static_cast<video::E_DRIVER_TYPE>(driverType);
    params.WindowSize = core::dimension2d<s32>(160, 120);
    params.EventReceiver = receiver;
    return params;
}

TEST(DeviceCreation, NullDriverDeviceHasNoWindowAndRunsItsLoop)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = createDevice(parameters(video::DRIVER_NULL, &receiver));
    ASSERT_NE(device, nullptr);

    ASSERT_NE(device->getVideoDriver(), nullptr);
    EXPECT_EQ(device->getVideoDriver()->getDriverType(), video::DRIVER_NULL);
    EXPECT_EQ(device->getVideoDriver()->getScreenSize(), core::dimension2d<s32>(160, 120));
    EXPECT_EQ(static_cast<test::CPlatformDevice*>(device)->getWindow(), nullptr);
    EXPECT_NE(device->getFileSystem(), nullptr);
    EXPECT_NE(device->getTimer(), nullptr);
    EXPECT_NE(device->getOSOperator(), nullptr);
    EXPECT_NE(device->getCursorControl(), nullptr);
    EXPECT_STREQ(device->getVersion(), "1.5");
    EXPECT_EQ(device->getColorFormat(), video::ECF_R5G6B5);
    EXPECT_FALSE(device->isWindowActive());
    EXPECT_FALSE(device->activateJoysticks());
    EXPECT_TRUE(receiver.hasLogLine("Tarnwick Engine version 1.5"));

    EXPECT_TRUE(device->run());
    EXPECT_TRUE(device->run());
    // Even without a window, closing ends the loop once.
    device->closeDevice();
    EXPECT_FALSE(device->run());
    EXPECT_TRUE(device->run());
    device->drop();
}

TEST(DeviceCreation, FailedDriverGivesItsMessageAndNoDevice)
{
    struct SCase
    {
        s32 driverType;
        const char* message;
    };
    const SCase cases[] = {
#ifndef _WIN32
        {video::DRIVER_DIRECT3D8, "Could not create DIRECT3D8 Driver."},
        {video::DRIVER_DIRECT3D9, "Could not create DIRECT3D9 Driver."},
#endif
        {7, "Unable to create video driver of unknown type."},
    };
    for (const SCase& c : cases) {
        test::CRecordingReceiver receiver;
        EXPECT_EQ(createDevice(parameters(c.driverType, &receiver)), nullptr) << c.driverType;
        EXPECT_TRUE(receiver.hasLogLine(c.message)) << c.driverType;
    }
    EXPECT_EQ(getLogger(), nullptr);
}

// SDL builds only; the Win32 device's failed-device test is in Win32DeviceTest.cpp.
#ifndef _WIN32
TEST(DeviceCreation, FailedDeviceLeavesNoWindowAndTheNextOneWorks)
{
    test::CSDLVideoHold sdl;
    ASSERT_TRUE(sdl.Started);
    // Window ids count up, so two probes bracket the id of the failed device's window.
    SDL_Window* before = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(before, nullptr);
    const Uint32 deviceWindowID = SDL_GetWindowID(before) + 1;

    test::CRecordingReceiver receiver;
    EXPECT_EQ(createDevice(parameters(7, &receiver)), nullptr);

    SDL_Window* after = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(SDL_GetWindowID(after), deviceWindowID + 1) << "the failed device made a window";
    EXPECT_EQ(SDL_GetWindowFromID(deviceWindowID), nullptr);
    SDL_DestroyWindow(before);
    SDL_DestroyWindow(after);

    TarnwickDevice* device = createDevice(parameters(video::DRIVER_NULL, &receiver));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->run());
    device->drop();
}

// Without a display SDL falls back to its offscreen driver; a device runs there only when
// SDL_VIDEODRIVER names it, and its windows then count as active (none ever gets the focus).
TEST(DeviceCreation, DisplaylessVideoRunsOnlyWhenAskedForAndItsWindowIsActive)
{
    ScopedEnvironment x11("DISPLAY", nullptr);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    for (const char* wanted : {static_cast<const char*>(nullptr), "x11,offscreen", "offscreen"}) {
        SCOPED_TRACE(wanted ? wanted : "SDL_VIDEODRIVER unset");
        ScopedEnvironment driver("SDL_VIDEODRIVER", wanted);
        for (s32 type : {video::DRIVER_SOFTWARE, video::DRIVER_OPENGL}) {
            test::CRecordingReceiver receiver;
            TarnwickDevice* device = createDevice(parameters(type, &receiver));
            if (!wanted) {
                EXPECT_EQ(device, nullptr) << type;
                EXPECT_TRUE(receiver.hasLogLineStartingWith("No display")) << type;
                continue;
            }
            ASSERT_NE(device, nullptr) << type;
            EXPECT_TRUE(device->isWindowActive()) << type;
            device->drop();
        }
    }
}

TEST(DeviceCreation, SDLVideoLivesFromTheFirstDeviceToTheLast)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    for (int round = 0; round < 2; ++round) {
        TarnwickDevice* first = createDevice(parameters(video::DRIVER_NULL, nullptr));
        TarnwickDevice* second = createDevice(parameters(video::DRIVER_NULL, nullptr));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        first->drop();
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        second->drop();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
}
#endif

// A window no device can have is refused before anything is made for it, by the SDL and the
// Win32 device alike: a software driver of 40000 x 40000 pixels alone would take gigabytes.
TEST(DeviceCreation, WindowSizeOutOfRangeIsRefusedWithAMessage)
{
    const core::dimension2d<s32> sizes[] = {{0, 0}, {0, 600}, {800, -1}, {16385, 16}, {40000, 40000}};
    for (const core::dimension2d<s32>& size : sizes) {
        for (s32 type : {video::DRIVER_SOFTWARE, video::DRIVER_OPENGL, video::DRIVER_DIRECT3D9}) {
            test::CRecordingReceiver receiver;
            SDeviceCreationParameters params = parameters(type, &receiver);
            params.WindowSize = size;
            EXPECT_EQ(createDevice(params), nullptr) << size.Width << " x " << size.Height << ", " << type;
            EXPECT_TRUE(receiver.hasLogLine("Window size " + std::to_string(size.Width) + " x "
                                            + std::to_string(size.Height)
                                            + " refused: each side must be 1 to 16384 pixels."))
                << size.Width << " x " << size.Height;
        }
    }
}

TEST(DeviceCreation, OtherSDKVersionWarnsAndStillWorks)
{
    test::CRecordingReceiver receiver;
    SDeviceCreationParameters params = parameters(video::DRIVER_NULL, &receiver);
    params.SDKVersion = "1.4";
    TarnwickDevice* device = createDevice(params);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(receiver.hasLogLine("Warning: The library version of the Tarnwick Engine (1.5) does not match the "
                                    "version the application was compiled with (1.4). This may cause problems."));
    EXPECT_TRUE(device->run());
    device->drop();
}

TEST(DeviceCreation, CopiedParametersKeepTheirOwnVersion)
{
    SDeviceCreationParameters source;
    source.SDKVersion = "0.9";
    source.DriverType = video::DRIVER_OPENGL;
    SDeviceCreationParameters copy;
    copy = source;
    EXPECT_EQ(copy.DriverType, video::DRIVER_OPENGL);
    EXPECT_STREQ(copy.SDKVersion, "1.5");
    EXPECT_STREQ(SDeviceCreationParameters(source).SDKVersion, "1.5");
}

TEST(DeviceLogger, TwoDevicesShareOneLoggerThatDiesWithTheLast)
{
    TarnwickDevice* first = createDevice(parameters(video::DRIVER_NULL, nullptr));
    TarnwickDevice* second = createDevice(parameters(video::DRIVER_NULL, nullptr));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getLogger(), second->getLogger());
    EXPECT_EQ(getLogger(), first->getLogger());

    first->drop();
    EXPECT_EQ(getLogger(), second->getLogger());
    second->drop();
    EXPECT_EQ(getLogger(), nullptr);
}

TEST(DeviceLogger, SetEventReceiverRedirectsLogEventsAtOnce)
{
    test::CRecordingReceiver first;
    test::CRecordingReceiver second;
    TarnwickDevice* device = createDevice(parameters(video::DRIVER_NULL, &first));
    ASSERT_NE(device, nullptr);

    device->setEventReceiver(&second);
    EXPECT_EQ(device->getEventReceiver(), &second);
    logText("to the second receiver");
    EXPECT_TRUE(second.hasLogLine("to the second receiver"));
    EXPECT_FALSE(first.hasLogLine("to the second receiver"));
    device->drop();
}

TEST(DeviceLogger, SurvivingLoggerNeverReportsToAGoneDevicesReceiver)
{
    test::CRecordingReceiver olderReceiver;
    auto newerReceiver = std::make_unique<test::CRecordingReceiver>();
    TarnwickDevice* older = createDevice(parameters(video::DRIVER_NULL, &olderReceiver));
    TarnwickDevice* newer = createDevice(parameters(video::DRIVER_NULL, newerReceiver.get()));
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);

    newer->drop();
    newerReceiver.reset();
    logText("after the newer device");
    EXPECT_TRUE(olderReceiver.hasLogLine("after the newer device"));
    older->drop();
}

TEST(EventRouting, UserReceiverDecidesWhetherAnEventIsConsumed)
{
    for (bool consume : {true, false}) {
        test::CRecordingReceiver receiver(consume);
        TarnwickDevice* device = createDevice(parameters(video::DRIVER_NULL, &receiver));
        ASSERT_NE(device, nullptr);
        SEvent event;
        event.EventType = EVENT_USER;
        event.UserEvent.UserData1 = 1;
        event.UserEvent.UserData2 = 2;
        EXPECT_EQ(device->postEventFromUser(event), consume);
        ASSERT_EQ(receiver.Events.size(), 1u);

        device->setEventReceiver(nullptr);
        EXPECT_FALSE(device->postEventFromUser(event));
        device->drop();
    }
}

} // namespace
} // namespace tarn
