// Helpers of the Direct3D 9 driver tests: a recording layer between the driver and
// Direct3D (call log, altered capabilities and format answers, chosen results), devices on
// small windows, and frames read back through GDI.
#ifndef TARN_TESTS_VIDEO_D3D9_D3D9_TEST_SUPPORT_H
#define TARN_TESTS_VIDEO_D3D9_D3D9_TEST_SUPPORT_H

#include <d3d9.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/device/TarnwickDevice.h"
#include "engine/video/IVideoDriver.h"
#include "tests/engine/device/DeviceTestSupport.h"
#include "tests/engine/video/d3d/direct3DCallLog.h"

namespace tarn {
namespace test {

using SD3D9Call = SD3DCall;

// What the recording layer does during one test, beside its call log. Installed by its
// constructor, removed by its destructor; one at a time.
class CD3D9Script : public CD3DCallLog
{
public:
    CD3D9Script();
    ~CD3D9Script() override;

    // Changes the capabilities both the Direct3D object and the device answer.
    std::function<void(D3DCAPS9&)> AlterCaps;
    // Answers CheckDeviceFormat for depth-stencil formats instead of Direct3D.
    std::function<bool(D3DFORMAT)> DepthFormatSupported;
    // Answers CheckDeviceMultiSampleType instead of Direct3D.
    std::function<bool(D3DMULTISAMPLE_TYPE)> MultiSampleSupported;
    // Replaces the adapter's vendor id when not 0.
    DWORD VendorId = 0;
    // The present parameters of the last CreateDevice.
    D3DPRESENT_PARAMETERS CreatedWith = {};
    // The last light given to SetLight.
    D3DLIGHT9 LastLight = {};

    static CD3D9Script* Active;
};

// A device with the Direct3D driver of the type on a visible window of the size.
SDeviceCreationParameters d3dParameters(video::E_DRIVER_TYPE type, s32 width, s32 height,
                                        IEventReceiver* receiver = nullptr);
TarnwickDevice* createD3DDevice(video::E_DRIVER_TYPE type, s32 width, s32 height, IEventReceiver* receiver = nullptr);
// The same with the Direct3D 9 driver.
SDeviceCreationParameters d3d9Parameters(s32 width, s32 height, IEventReceiver* receiver = nullptr);
TarnwickDevice* createD3D9Device(s32 width, s32 height, IEventReceiver* receiver = nullptr);
// "Direct3D9" or "Direct3D8", for the names of tests run on both drivers.
std::string direct3DName(video::E_DRIVER_TYPE type);

// The client area of the driver's window after the last endScene, read through GDI (wine
// 8's GetFrontBufferData copies black).
class CWindowPixels
{
public:
    CWindowPixels(HWND window, s32 width, s32 height);
    video::SColor at(s32 x, s32 y) const;

    s32 Width;
    s32 Height;

private:
    std::vector<COLORREF> Pixels;
};

CWindowPixels readWindow(video::IVideoDriver* driver);

// Each channel within tolerance.
bool closeTo(video::SColor a, video::SColor b, u32 tolerance = 2);
std::string describe(video::SColor colour);

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D9_D3D9_TEST_SUPPORT_H
