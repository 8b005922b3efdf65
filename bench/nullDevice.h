// A device on the null driver, for the benchmarks that run scripts over a scene without a
// window.
#ifndef TARN_BENCH_NULL_DEVICE_H
#define TARN_BENCH_NULL_DEVICE_H

#include "engine/device/TarnwickDevice.h"

namespace tarn {
namespace bench {

class CNullDevice
{
public:
    CNullDevice()
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        Device = createDevice(params);
    }
    ~CNullDevice() { Device->drop(); }
    CNullDevice(const CNullDevice&) = delete;
    CNullDevice& operator=(const CNullDevice&) = delete;

    TarnwickDevice* Device;
};

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_NULL_DEVICE_H
