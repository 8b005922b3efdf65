// tarn::createDevice: builds the platform's device and refuses one that did not get its
// video driver.
#include "engine/device/TarnwickDevice.h"

#ifdef _WIN32
#include "engine/device/CTarnDeviceWin32.h"
#else
#include "engine/device/CTarnDeviceSDL.h"
#endif

namespace tarn {

namespace {

#ifdef _WIN32
typedef CTarnDeviceWin32 CPlatformDevice;
#else
typedef CTarnDeviceSDL CPlatformDevice;
#endif

} // namespace

TarnwickDevice* createDevice(const SDeviceCreationParameters& params)
{
    TarnwickDevice* device = new CPlatformDevice(params);
    if (device->getVideoDriver() || params.DriverType == video::DRIVER_NULL)
        return device;

    // One run consumes the window's destruction and the quit it leaves, so that the next
    // device of this process starts clean.
    device->closeDevice();
    device->run();
    device->drop();
    return nullptr;
}

} // namespace tarn
