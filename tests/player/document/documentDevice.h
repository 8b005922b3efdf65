// A headless device with the null video driver, for the tests that resolve textures and
// meshes by name.
#ifndef TESTS_PLAYER_DOCUMENT_DOCUMENT_DEVICE_H
#define TESTS_PLAYER_DOCUMENT_DOCUMENT_DEVICE_H

#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/video/IVideoDriver.h"

namespace doctest {

class NullDeviceTest : public ::testing::Test
{
protected:
    explicit NullDeviceTest(tarn::core::dimension2d<tarn::s32> windowSize = {800, 600})
    {
        tarn::SDeviceCreationParameters params;
        params.DriverType = tarn::video::DRIVER_NULL;
        params.WindowSize = windowSize;
        Device = tarn::createDevice(params);
        Driver = Device->getVideoDriver();
    }

    ~NullDeviceTest() override { Device->drop(); }

    tarn::video::ITexture* addTexture(const char* name)
    {
        return Driver->addTexture(tarn::core::dimension2d<tarn::s32>(2, 2), name);
    }

    tarn::TarnwickDevice* Device;
    tarn::video::IVideoDriver* Driver;
};

} // namespace doctest

#endif // TESTS_PLAYER_DOCUMENT_DOCUMENT_DEVICE_H
