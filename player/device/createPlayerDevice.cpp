#include "player/device/createPlayerDevice.h"

#include <iterator>

using namespace tarn;

namespace {

// The drivers each fallback pass tries, in order, after the recorded one failed.
const video::E_DRIVER_TYPE FALLBACK_DRIVERS[] = {video::DRIVER_DIRECT3D8, video::DRIVER_OPENGL};
const s32 FALLBACK_PASSES = 3;

// By driver type.
const char* const DRIVER_NAMES[] = {"the null driver", "the software driver", "Cinder", "Direct3D 8", "Direct3D 9",
                                    "OpenGL"};

bool isKnownDriver(s32 driver)
{
    return driver >= 0 && driver < static_cast<s32>(std::size(DRIVER_NAMES));
}

} // namespace

std::string describeDriverFallback(s32 recordedDriver, video::E_DRIVER_TYPE usedDriver)
{
    if (recordedDriver == usedDriver || !isKnownDriver(usedDriver))
        return "";
    const std::string recorded = "Driver " + std::to_string(recordedDriver)
        + (isKnownDriver(recordedDriver) ? std::string(" (") + DRIVER_NAMES[recordedDriver] + ") failed" : " is unknown");
    return recorded + ": the player falls back to " + DRIVER_NAMES[usedDriver] + ".";
}

TarnwickDevice* createPlayerDevice(SDeviceCreationParameters params, const CreateDeviceFunction& createDevice,
                                   video::E_DRIVER_TYPE* usedDriver)
{
    TarnwickDevice* device = createDevice(params);
    for (s32 pass = 0; pass < FALLBACK_PASSES && !device; ++pass) {
        if (pass == 1)
            params.Fullscreen = false;
        if (pass == 2)
            params.Stencilbuffer = false;
        for (video::E_DRIVER_TYPE driverType : FALLBACK_DRIVERS) {
            params.DriverType = driverType;
            device = createDevice(params);
            if (device)
                break;
        }
    }
    if (usedDriver)
        *usedDriver = params.DriverType;
    return device;
}
