// The Direct3D 8 driver's creation on a window under the device, its identity, a cleared
// frame, the one anti-aliasing mode it tries and the shader services it answers itself.
#include "d3d9TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/video/EDriverFeatures.h"
#include "engine/video/IGPUProgrammingServices.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/IShaderConstantSetCallBack.h"

namespace tarn {
namespace {

const video::SColor D3D8ClearColour(255, 200, 60, 20);

TarnwickDevice* createD3D8Device(s32 width, s32 height, IEventReceiver* receiver, bool antiAlias = false)
{
    SDeviceCreationParameters params = test::d3d9Parameters(width, height, receiver);
    params.DriverType = video::DRIVER_DIRECT3D8;
    params.AntiAlias = antiAlias;
    return createDevice(params);
}

TEST(D3D8DriverCreation, DeviceGetsTheDriverWhoseClearedFrameReadsBack)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = createD3D8Device(96, 64, &receiver);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    EXPECT_EQ(driver->getDriverType(), video::DRIVER_DIRECT3D8);
    EXPECT_STREQ(driver->getName(), L"Direct3D 8.1");
    EXPECT_TRUE(receiver.hasLogLine("Using renderer: Direct3D 8.1"));
    EXPECT_EQ(driver->getColorFormat(), video::ECF_R5G6B5);
    EXPECT_EQ(driver->getVendorInfo(), "Not available on this driver.");
    EXPECT_TRUE(driver->wasDeviceReset());
    const HWND window = static_cast<CTarnDeviceWin32*>(device)->getWindow();
    const video::SExposedVideoData& exposed = driver->getExposedVideoData();
    EXPECT_NE(exposed.D3D8.D3D8, nullptr);
    EXPECT_NE(exposed.D3D8.D3DDev8, nullptr);
    EXPECT_EQ(exposed.D3D8.HWnd, window);

    // Direct3D 8 has no queries to wait for a present with: a second frame follows the first.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(driver->beginScene(true, true, D3D8ClearColour));
        ASSERT_TRUE(driver->endScene());
    }
    EXPECT_FALSE(driver->wasDeviceReset());
    const test::CWindowPixels pixels(window, 96, 64);
    EXPECT_EQ(pixels.at(48, 32).color, D3D8ClearColour.color);
    EXPECT_EQ(pixels.at(95, 63).color, D3D8ClearColour.color);
    device->drop();
}

TEST(D3D8DriverCreation, AntiAliasingWithoutTwoSamplesIsSwitchedOffWithAWarning)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = createD3D8Device(32, 32, &receiver, true);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(receiver.hasLogLine("Anti aliasing disabled because hardware/driver lacks necessary caps."));
    device->drop();
}

TEST(D3D8DriverCreation, NoHighLevelShadersNamedConstantsOrShaderMaterials)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = createD3D8Device(32, 32, &receiver);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    EXPECT_FALSE(driver->queryFeature(video::EVDF_HLSL));
    EXPECT_TRUE(driver->queryFeature(video::EVDF_RENDER_TO_TARGET));

    video::IMaterialRendererServices* services = dynamic_cast<video::IMaterialRendererServices*>(driver);
    ASSERT_NE(services, nullptr);
    const f32 value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_FALSE(services->setVertexShaderConstant("scale", value, 4));
    EXPECT_FALSE(services->setPixelShaderConstant("scale", value, 4));
    EXPECT_EQ(std::count(receiver.LogLines.begin(), receiver.LogLines.end(),
                         "Cannot set constant, no HLSL supported in D3D8"),
              2);

    struct SCountingCallBack : video::IShaderConstantSetCallBack
    {
        void OnSetConstants(video::IMaterialRendererServices*, s32) override { ++Calls; }
        int Calls = 0;
    };
    SCountingCallBack* callback = new SCountingCallBack();
    const u32 renderers = driver->getMaterialRendererCount();
    EXPECT_EQ(driver->getGPUProgrammingServices()->addShaderMaterial("vs.1.1\nmov oPos, v0", nullptr, callback), -1);
    EXPECT_EQ(driver->getMaterialRendererCount(), renderers);
    EXPECT_FALSE(receiver.hasLogLine("Shader materials not implemented yet in this driver, sorry."));
    // The refused renderer let its callback go again.
    EXPECT_EQ(callback->getReferenceCount(), 1);
    EXPECT_EQ(callback->Calls, 0);
    callback->drop();
    device->drop();
}

TEST(D3D8DriverCreation, TexturesAreTheDriversAndRenderTargetsSurviveAResize)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = createD3D8Device(64, 48, &receiver);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();

    video::ITexture* image = driver->addTexture(core::dimension2d<s32>(16, 8), "plain");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDriverType(), video::DRIVER_DIRECT3D8);
    EXPECT_EQ(image->getSize(), core::dimension2d<s32>(16, 8));

    const size_t linesBefore = receiver.LogLines.size();
    video::ITexture* target = driver->addRenderTargetTexture(core::dimension2d<s32>(100, 60));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(receiver.LogLines.size(), linesBefore) << "a power-of-two rise is silent";
    EXPECT_EQ(target->getName(), "rt");
    EXPECT_TRUE(target->isRenderTarget());
    EXPECT_EQ(target->getSize(), core::dimension2d<s32>(128, 64));
    EXPECT_EQ(driver->getTexture("rt"), target);

    driver->handleResize(core::dimension2d<s32>(80, 40));
    EXPECT_TRUE(receiver.hasLogLine("Resetting D3D8 device."));
    EXPECT_FALSE(receiver.hasLogLine("Resetting failed."));
    // The target was made again: it still locks.
    EXPECT_NE(target->lock(true), nullptr);
    target->unlock();
    ASSERT_TRUE(driver->beginScene(true, true, D3D8ClearColour));
    EXPECT_TRUE(driver->endScene());
    device->drop();
}

} // namespace
} // namespace tarn
