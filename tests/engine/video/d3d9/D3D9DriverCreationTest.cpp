// The Direct3D 9 driver's creation on a window, its identity, frames, and what it does
// when Direct3D answers otherwise (through the recording layer): vendors, anti-aliasing,
// depth formats and a lost device.
#include "d3d9TestSupport.h"

#include <gtest/gtest.h>

#include "engine/video/EDriverFeatures.h"

namespace tarn {
namespace {

using test::CD3D9Script;

const video::SColor D3D9ClearColour(255, 40, 160, 220);

TEST(D3D9DriverCreation, DeviceGetsTheDriverWhoseClearedFrameReadsBack)
{
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = test::createD3D9Device(96, 64, &receiver);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    EXPECT_EQ(driver->getDriverType(), video::DRIVER_DIRECT3D9);
    EXPECT_STREQ(driver->getName(), L"Direct3D 9.0");
    EXPECT_TRUE(receiver.hasLogLine("Using renderer: Direct3D 9.0"));
    EXPECT_EQ(driver->getVendorInfo(), "NVIDIA Corporation");
    EXPECT_EQ(driver->getMaterialRendererCount(), 25u);
    EXPECT_EQ(driver->getColorFormat(), video::ECF_A8R8G8B8);
    EXPECT_TRUE(driver->wasDeviceReset());

    const video::SExposedVideoData& exposed = driver->getExposedVideoData();
    EXPECT_NE(exposed.D3D9.D3D9, nullptr);
    EXPECT_NE(exposed.D3D9.D3DDev9, nullptr);
    EXPECT_EQ(exposed.D3D9.HWnd, static_cast<CTarnDeviceWin32*>(device)->getWindow());

    ASSERT_TRUE(driver->beginScene(true, true, D3D9ClearColour));
    ASSERT_TRUE(driver->endScene());
    EXPECT_FALSE(driver->wasDeviceReset());
    const test::CWindowPixels pixels = test::readWindow(driver);
    EXPECT_EQ(pixels.at(48, 32).color, D3D9ClearColour.color);
    EXPECT_EQ(pixels.at(0, 0).color, D3D9ClearColour.color);
    device->drop();
}

TEST(D3D9DriverCreation, FourTextureUnitsAtMostAndAnisotropyCappedAt16)
{
    CD3D9Script script;
    script.AlterCaps = [](D3DCAPS9& caps) {
        caps.MaxSimultaneousTextures = 8;
        caps.MaxAnisotropy = 32;
    };
    script.Recording = true;
    TarnwickDevice* device = test::createD3D9Device(32, 32);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    size_t anisotropySamplers = 0;
    for (const test::SD3D9Call& call : script.Calls)
        if (call.Name == "SetSamplerState" && call.Args[1] == D3DSAMP_MAXANISOTROPY) {
            EXPECT_EQ(call.Args[2], 16u);
            ++anisotropySamplers;
        }
    EXPECT_EQ(anisotropySamplers, 4u);
    // A material sets the texture matrix of each usable stage.
    script.clear();
    driver->setMaterial(video::SMaterial());
    EXPECT_EQ(script.count("SetTransform"), 4u);
    device->drop();
}

// A Reset puts every state back to its default: the stages get their anisotropy limit again.
TEST(D3D9DriverCreation, ResetSetsTheAnisotropyLimitAgain)
{
    CD3D9Script script;
    script.AlterCaps = [](D3DCAPS9& caps) { caps.MaxAnisotropy = 8; };
    TarnwickDevice* device = test::createD3D9Device(32, 32);
    ASSERT_NE(device, nullptr);
    script.Recording = true;
    device->getVideoDriver()->handleResize(core::dimension2d<s32>(48, 32));
    EXPECT_EQ(script.count("Reset"), 1u);
    std::vector<DWORD> limits;
    for (const test::SD3D9Call& call : script.Calls)
        if (call.Name == "SetSamplerState" && call.Args[1] == D3DSAMP_MAXANISOTROPY)
            limits.push_back(call.Args[2]);
    EXPECT_EQ(limits, std::vector<DWORD>(4, 8));
    device->drop();
}

TEST(D3D9DriverCreation, UnknownVendorIsNamedByItsDecimalId)
{
    CD3D9Script script;
    script.VendorId = 0x1234;
    TarnwickDevice* device = test::createD3D9Device(32, 32);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getVideoDriver()->getVendorInfo(), "Unknown VendorId: 4660");
    device->drop();
}

TEST(D3D9DriverCreation, AntiAliasingTakesTheFirstSupportedSampleCount)
{
    struct SCase
    {
        std::vector<D3DMULTISAMPLE_TYPE> supported;
        D3DMULTISAMPLE_TYPE expected;
        D3DSWAPEFFECT swapEffect;
        bool warning;
    };
    const SCase cases[] = {
        {{D3DMULTISAMPLE_2_SAMPLES}, D3DMULTISAMPLE_2_SAMPLES, D3DSWAPEFFECT_DISCARD, false},
        {{D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES}, D3DMULTISAMPLE_4_SAMPLES, D3DSWAPEFFECT_DISCARD, false},
        {{}, D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_COPY, true},
    };
    for (const SCase& c : cases) {
        CD3D9Script script;
        script.MultiSampleSupported = [&c](D3DMULTISAMPLE_TYPE type) {
            for (D3DMULTISAMPLE_TYPE supported : c.supported)
                if (supported == type)
                    return true;
            return false;
        };
        test::CRecordingReceiver receiver;
        SDeviceCreationParameters params = test::d3d9Parameters(32, 32, &receiver);
        params.AntiAlias = true;
        TarnwickDevice* device = createDevice(params);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(script.CreatedWith.MultiSampleType, c.expected);
        // The layer reports no quality levels: quality 0, not 0 - 1.
        EXPECT_EQ(script.CreatedWith.MultiSampleQuality, 0u);
        EXPECT_EQ(script.CreatedWith.SwapEffect, c.swapEffect);
        EXPECT_EQ(receiver.hasLogLine("Anti aliasing disabled because hardware/driver lacks necessary caps."),
                  c.warning);
        device->drop();
    }
}

TEST(D3D9DriverCreation, DepthFormatFallsBackAndFailsWithoutAny)
{
    struct SCase
    {
        bool stencil;
        std::vector<D3DFORMAT> supported;
        D3DFORMAT expected; // D3DFMT_UNKNOWN: no device
        const char* warning;
    };
    const SCase cases[] = {
        {true, {D3DFMT_D24X4S4, D3DFMT_D16}, D3DFMT_D24X4S4, nullptr},
        {true, {D3DFMT_D16}, D3DFMT_D16, "Device does not support stencilbuffer, disabling stencil buffer."},
        {false, {D3DFMT_D24X8, D3DFMT_D16}, D3DFMT_D24X8, nullptr},
        {false, {}, D3DFMT_UNKNOWN, "Device does not support required depth buffer."},
    };
    for (const SCase& c : cases) {
        CD3D9Script script;
        script.DepthFormatSupported = [&c](D3DFORMAT format) {
            for (D3DFORMAT supported : c.supported)
                if (supported == format)
                    return true;
            return false;
        };
        test::CRecordingReceiver receiver;
        SDeviceCreationParameters params = test::d3d9Parameters(32, 32, &receiver);
        params.Stencilbuffer = c.stencil;
        TarnwickDevice* device = createDevice(params);
        if (c.warning) {
            EXPECT_TRUE(receiver.hasLogLine(c.warning)) << c.warning;
        }
        if (c.expected == D3DFMT_UNKNOWN) {
            EXPECT_EQ(device, nullptr);
            EXPECT_TRUE(receiver.hasLogLine("Could not create DIRECT3D9 Driver."));
            continue;
        }
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(script.CreatedWith.AutoDepthStencilFormat, c.expected);
        EXPECT_EQ(device->getVideoDriver()->queryFeature(video::EVDF_STENCIL_BUFFER),
                  c.expected == D3DFMT_D24X4S4);
        device->drop();
    }
}

TEST(D3D9DriverCreation, LostDeviceSkipsFramesUntilItCanBeReset)
{
    CD3D9Script script;
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = test::createD3D9Device(32, 32, &receiver);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();

    script.Results["Present"] = {D3DERR_DEVICELOST};
    ASSERT_TRUE(driver->beginScene(true, true, D3D9ClearColour));
    EXPECT_FALSE(driver->endScene());
    EXPECT_TRUE(receiver.hasLogLine("Present failed: DIRECT3D9 device lost."));

    // Each lost frame tests twice, with one wait between.
    script.Recording = true;
    script.Results["TestCooperativeLevel"] = {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICELOST,
                                              D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
    EXPECT_FALSE(driver->beginScene(true, true, D3D9ClearColour));
    EXPECT_FALSE(driver->beginScene(true, true, D3D9ClearColour));
    EXPECT_EQ(script.count("TestCooperativeLevel"), 4u);
    EXPECT_EQ(script.count("Clear"), 0u);

    EXPECT_TRUE(driver->beginScene(true, true, D3D9ClearColour));
    EXPECT_EQ(script.count("Reset"), 1u);
    EXPECT_TRUE(receiver.hasLogLine("Resetting D3D9 device."));
    EXPECT_TRUE(driver->wasDeviceReset());
    EXPECT_TRUE(driver->endScene());
    EXPECT_EQ(test::readWindow(driver).at(16, 16).color, D3D9ClearColour.color);
    device->drop();
}

TEST(D3D9DriverCreation, FailedResetIsReportedByItsCode)
{
    struct SCase
    {
        HRESULT result;
        const char* message;
    };
    const SCase cases[] = {
        {D3DERR_DEVICELOST, "Resetting failed due to device lost."},
        {D3DERR_INVALIDCALL, "Resetting failed due to invalid call: You need to release some more surfaces."},
        {E_FAIL, "Resetting failed due to unknown reason.: -2147467259"},
    };
    CD3D9Script script;
    test::CRecordingReceiver receiver;
    TarnwickDevice* device = test::createD3D9Device(32, 32, &receiver);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    for (const SCase& c : cases) {
        script.Results["Reset"] = {c.result};
        driver->handleResize(core::dimension2d<s32>(32, 32));
        EXPECT_TRUE(receiver.hasLogLine(c.message)) << c.message;
    }
    // The next reset works and the frame shows again.
    script.Results["TestCooperativeLevel"] = {D3DERR_DEVICENOTRESET};
    EXPECT_TRUE(driver->beginScene(true, true, D3D9ClearColour));
    EXPECT_TRUE(driver->endScene());
    EXPECT_EQ(test::readWindow(driver).at(16, 16).color, D3D9ClearColour.color);
    device->drop();
}

TEST(D3D9DriverCreation, DepthSurfacesAreMadeAgainOnlyAfterASuccessfulReset)
{
    CD3D9Script script;
    TarnwickDevice* device = test::createD3D9Device(128, 128);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    ASSERT_NE(driver->addRenderTargetTexture({256, 256}, "target"), nullptr);

    script.Recording = true;
    script.Results["Reset"] = {D3DERR_DEVICELOST};
    driver->handleResize(core::dimension2d<s32>(128, 128));
    EXPECT_EQ(script.count("Reset"), 1u);
    EXPECT_EQ(script.count("CreateDepthStencilSurface"), 0u);
    EXPECT_EQ(script.count("CreateTexture"), 0u);

    script.Results["TestCooperativeLevel"] = {D3DERR_DEVICENOTRESET};
    EXPECT_TRUE(driver->beginScene(true, true, D3D9ClearColour));
    EXPECT_EQ(script.count("Reset"), 2u);
    EXPECT_EQ(script.count("CreateDepthStencilSurface"), 1u);
    EXPECT_EQ(script.count("CreateTexture"), 1u);
    EXPECT_TRUE(driver->endScene());
    device->drop();
}

TEST(D3D9DriverCreation, FeaturesFollowTheCapsAndTheBaseSwitches)
{
    CD3D9Script script;
    script.AlterCaps = [](D3DCAPS9& caps) {
        caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
        caps.TextureCaps &= ~D3DPTEXTURECAPS_MIPMAP;
    };
    TarnwickDevice* device = test::createD3D9Device(32, 32);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    EXPECT_FALSE(driver->queryFeature(video::EVDF_TEXTURE_NPOT));
    EXPECT_TRUE(driver->queryFeature(video::EVDF_TEXTURE_NSQUARE));
    EXPECT_TRUE(driver->queryFeature(video::EVDF_RENDER_TO_TARGET));
    EXPECT_FALSE(driver->queryFeature(video::EVDF_MIP_MAP_AUTO_UPDATE));
    EXPECT_FALSE(driver->queryFeature(video::EVDF_ARB_GLSL));
    driver->disableFeature(video::EVDF_RENDER_TO_TARGET);
    EXPECT_FALSE(driver->queryFeature(video::EVDF_RENDER_TO_TARGET));
    // Without mip-map support the flag cannot be switched on.
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
    EXPECT_FALSE(driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS));
    device->drop();
}

} // namespace
} // namespace tarn
