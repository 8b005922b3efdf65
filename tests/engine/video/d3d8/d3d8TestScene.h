// A Direct3D 8 driver on a small square window for the driver tests, with its log and its
// material renderer services. Made while a CD3D8Script exists, it runs through the
// recording layer.
#ifndef TARN_TESTS_VIDEO_D3D8_D3D8_TEST_SCENE_H
#define TARN_TESTS_VIDEO_D3D8_D3D8_TEST_SCENE_H

#include <algorithm>
#include <string>
#include <vector>

#include "d3d8TestSupport.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/IVideoDriver.h"
#include "tests/engine/device/DeviceTestSupport.h"

namespace tarn {
namespace test {

class CD3D8Scene
{
public:
    explicit CD3D8Scene(s32 side)
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_DIRECT3D8;
        params.WindowSize = core::dimension2d<s32>(side, side);
        params.EventReceiver = &Receiver;
        Device = createDevice(params);
        Driver = Device ? Device->getVideoDriver() : nullptr;
        Services = dynamic_cast<video::IMaterialRendererServices*>(Driver);
    }
    ~CD3D8Scene()
    {
        if (Device)
            Device->drop();
    }

    video::IMaterialRenderer* renderer(u32 type) const { return Driver->getMaterialRenderer(type); }

    // Makes material current after last, as the driver does on a draw.
    void setMaterial(const video::SMaterial& material, const video::SMaterial& last, bool reset = false)
    {
        renderer(material.MaterialType)->OnSetMaterial(material, last, reset, Services);
    }

    long logCount(const std::string& line) const
    {
        return std::count(Receiver.LogLines.begin(), Receiver.LogLines.end(), line);
    }

    // The texture stage state calls noted as {stage, state, value}.
    static std::vector<std::vector<DWORD>> stageStates(const CD3D8Script& script)
    {
        std::vector<std::vector<DWORD>> states;
        for (const SD3DCall& call : script.Calls)
            if (call.Name == "SetTextureStageState")
                states.push_back(call.Args);
        return states;
    }

    CRecordingReceiver Receiver;
    TarnwickDevice* Device = nullptr;
    video::IVideoDriver* Driver = nullptr;
    // Null without a driver.
    video::IMaterialRendererServices* Services = nullptr;

private:
    CD3D8Scene(const CD3D8Scene&) = delete;
    CD3D8Scene& operator=(const CD3D8Scene&) = delete;
};

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D8_D3D8_TEST_SCENE_H
