// What natives hold for scripts: each holder holds what it was last given, within one bound;
// node copies give back once destroyed, meshes once nothing else holds them.
#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/script/CNativeHoldings.h"

using namespace tarn;

namespace {

TEST(NativeHoldings, AHolderHoldsWhatItWasLastGivenWithinTheBound)
{
    CNativeHoldings holdings(100);
    int first = 0;
    int second = 0;
    EXPECT_TRUE(holdings.hold(&first, 60));
    EXPECT_TRUE(holdings.hold(&second, 40));
    EXPECT_FALSE(holdings.hold(&second, 41));
    EXPECT_FALSE(holdings.hasRoom(nullptr, 1));
    EXPECT_EQ(holdings.heldBy(&second), 40u) << "a refusal changes nothing";
    EXPECT_TRUE(holdings.hold(&first, 10)) << "holding less always fits";
    EXPECT_TRUE(holdings.hold(&second, 90)) << "and gives the difference back";
    EXPECT_EQ(holdings.held(), 100u);
    EXPECT_TRUE(holdings.hold(&second, 0));
    EXPECT_EQ(holdings.held(), 10u);
}

TEST(NativeHoldings, NodeCopiesAndMeshesGiveBackOnceGone)
{
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_NULL;
    TarnwickDevice* device = createDevice(params);
    ASSERT_NE(device, nullptr);
    CNativeHoldings holdings(100);
    scene::ISceneNode* copy = device->getSceneManager()->addEmptySceneNode();
    ASSERT_TRUE(holdings.holdForNode(copy, 60));
    scene::SMesh* mesh = new scene::SMesh();
    ASSERT_TRUE(holdings.holdForMesh(mesh, 40));
    int other = 0;
    EXPECT_FALSE(holdings.hold(&other, 1));
    copy->remove();
    EXPECT_TRUE(holdings.hold(&other, 60)) << "the removed copy gave its room back";
    EXPECT_FALSE(holdings.hold(&other, 61)) << "the mesh is held elsewhere";
    mesh->drop();
    EXPECT_TRUE(holdings.hold(&other, 100)) << "only the holdings kept the mesh";
    EXPECT_EQ(holdings.held(), 100u);
    device->drop();
}

} // namespace
