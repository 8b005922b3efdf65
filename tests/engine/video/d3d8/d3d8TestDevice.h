// A Direct3D 8 device on a window of its own, made through d3d8.dll loaded at run time, and
// a null driver that exposes it: what the Direct3D 8 texture needs of its driver.
#ifndef TARN_TESTS_VIDEO_D3D8_TEST_DEVICE_H
#define TARN_TESTS_VIDEO_D3D8_TEST_DEVICE_H

#include <d3d8.h>

#include "engine/video/CNullDriver.h"

namespace tarn {
namespace video {
namespace test {

// A windowed device of width x height; getDevice is null when any step failed.
class CD3D8TestDevice
{
public:
    CD3D8TestDevice(s32 width, s32 height);
    ~CD3D8TestDevice();

    IDirect3DDevice8* getDevice() const { return Device; }

private:
    HWND Window = nullptr;
    IDirect3D8* Direct3D = nullptr;
    IDirect3DDevice8* Device = nullptr;

    CD3D8TestDevice(const CD3D8TestDevice&) = delete;
    CD3D8TestDevice& operator=(const CD3D8TestDevice&) = delete;
};

// Exposes device (may be null) as a Direct3D 8 driver does; non-power-of-two textures are
// supported only when allowed.
class CD3D8TestDriver : public CNullDriver
{
public:
    explicit CD3D8TestDriver(IDirect3DDevice8* device);

    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;

    bool NonPowerOfTwo = false;
};

} // namespace test
} // namespace video
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D8_TEST_DEVICE_H
