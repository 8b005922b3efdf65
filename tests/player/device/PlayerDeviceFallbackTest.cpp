// The player's device step on Windows with the real drivers: each case runs in a process
// whose wine disables the named Direct3D libraries (see CMakeLists.txt), and the log lines
// and the driver found show how far the fallback went.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/video/IVideoDriver.h"
#include "player/device/createPlayerDevice.h"

using namespace tarn;

namespace {

// Notes the lines of failed libraries and drivers.
class CFailureLines : public IEventReceiver
{
public:
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType != EVENT_LOG_TEXT)
            return false;
        const std::string text = event.LogEvent.Text;
        if (text.rfind("Error, could not load", 0) == 0 || text.rfind("Could not create", 0) == 0)
            Lines.push_back(text);
        return true;
    }

    std::vector<std::string> Lines;
};

// The libraries this process runs without, as the test's registration names them.
std::string disabledLibraries()
{
    const char* disabled = std::getenv("TARN_WINE_DISABLED_DLLS");
    return disabled ? disabled : "";
}

struct SFallbackCase
{
    const char* Disabled;
    video::E_DRIVER_TYPE Expected;
    std::vector<std::string> Lines;
};

void expectFallback(const SFallbackCase& c)
{
    if (disabledLibraries() != c.Disabled)
        GTEST_SKIP() << "runs only with " << c.Disabled << " disabled";
    CFailureLines receiver;
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_DIRECT3D9;
    params.WindowSize = core::dimension2d<s32>(64, 48);
    params.Bits = 32;
    params.EventReceiver = &receiver;
    TarnwickDevice* device = createPlayerDevice(params);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getVideoDriver()->getDriverType(), c.Expected);
    EXPECT_EQ(receiver.Lines, c.Lines);
    device->drop();
}

TEST(PlayerDeviceFallback, NothingDisabledGivesDirect3D9)
{
    expectFallback({"", video::DRIVER_DIRECT3D9, {}});
}

TEST(PlayerDeviceFallback, WithoutD3D9TheFirstPassGivesDirect3D8)
{
    expectFallback({"d3d9", video::DRIVER_DIRECT3D8,
                    {"Error, could not load d3d9.dll.", "Could not create DIRECT3D9 Driver."}});
}

TEST(PlayerDeviceFallback, WithoutD3D9AndD3D8TheFirstPassGivesOpenGL)
{
    expectFallback({"d3d9,d3d8", video::DRIVER_OPENGL,
                    {"Error, could not load d3d9.dll.", "Could not create DIRECT3D9 Driver.",
                     "Error, could not load d3d8.dll.", "Could not create DIRECT3D8 Driver."}});
}

} // namespace
