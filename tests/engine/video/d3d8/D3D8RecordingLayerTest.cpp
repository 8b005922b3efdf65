// The recording layer between the Direct3D 8 driver and Direct3D: a frame's calls reach the
// log, and altered capabilities reach the driver.
#include "d3d8TestScene.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(D3D8RecordingLayer, NotesTheDriversCallsAndAltersItsCaps)
{
    test::CD3D8Script script;
    script.AlterCaps = [](D3DCAPS8& caps) { caps.MaxPrimitiveCount = 1234; };
    test::CD3D8Scene scene(32);
    video::IVideoDriver* driver = scene.Driver;
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->getDriverType(), video::DRIVER_DIRECT3D8);
    EXPECT_EQ(driver->getMaximalPrimitiveCount(), 1234u);
    EXPECT_EQ(script.count("CreateDevice"), 0u);

    script.Recording = true;
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    ASSERT_TRUE(driver->endScene());
    EXPECT_EQ(script.count("BeginScene"), 1u);
    EXPECT_EQ(script.count("Clear"), 1u);
    EXPECT_EQ(script.count("EndScene"), 1u);
    EXPECT_EQ(script.count("Present"), 1u);
}

} // namespace
} // namespace tarn
