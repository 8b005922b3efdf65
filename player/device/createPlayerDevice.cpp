#include "player/device/createPlayerDevice.h"

using namespace tarn;

namespace {

// The drivers each fallback pass tries, in order, after the recorded one failed.
const video::E_DRIVER_TYPE FALLBACK_DRIVERS[] = {video::DRIVER_DIRECT3D8, video::DRIVER_OPENGL};
const s32 FALLBACK_PASSES = 3;

} // namespace

TarnwickDevice* createPlayerDevice(SDeviceCreationParameters params, const CreateDeviceFunction& createDevice)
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
    return device;
}
