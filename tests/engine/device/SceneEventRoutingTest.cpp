// The device's scene manager and the road of input events from the user receiver to the
// scene.
#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "tests/engine/device/DeviceTestSupport.h"

using namespace tarn;

namespace {

class CCountingAnimator : public scene::ISceneNodeAnimator
{
public:
    void animateNode(scene::ISceneNode*, u32) override {}
    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }
    bool OnEvent(const SEvent&) override
    {
        ++Events;
        return true;
    }
    int Events = 0;
};

class SceneEventRouting : public ::testing::Test
{
protected:
    SceneEventRouting()
    {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        params.EventReceiver = &Receiver;
        Device = createDevice(params);
    }

    ~SceneEventRouting() override
    {
        Device->drop();
        Animator->drop();
    }

    SEvent keyEvent() const
    {
        SEvent event = {};
        event.EventType = EVENT_KEY_INPUT;
        return event;
    }

    test::CRecordingReceiver Receiver;
    TarnwickDevice* Device;
    CCountingAnimator* Animator = new CCountingAnimator();
};

TEST_F(SceneEventRouting, SceneManagerGetsWhatTheUserReceiverLeaves)
{
    scene::ISceneManager* scene = Device->getSceneManager();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getVideoDriver(), Device->getVideoDriver());
    scene->registerEventReceiverAnimator(Animator);

    EXPECT_TRUE(Device->postEventFromUser(keyEvent()));
    EXPECT_EQ(Receiver.Events.size(), 1u);
    EXPECT_EQ(Animator->Events, 1);

    Receiver.Consume = true;
    EXPECT_TRUE(Device->postEventFromUser(keyEvent()));
    EXPECT_EQ(Animator->Events, 1);
}

TEST_F(SceneEventRouting, InputReceivingSceneManagerReplacesTheDevicesOwn)
{
    scene::ISceneManager* own = Device->getSceneManager();
    scene::ISceneManager* other = own->createNewSceneManager(false);
    own->registerEventReceiverAnimator(Animator);
    Device->setInputReceivingSceneManager(other);
    EXPECT_EQ(other->getReferenceCount(), 2);

    EXPECT_FALSE(Device->postEventFromUser(keyEvent()));
    EXPECT_EQ(Animator->Events, 0);

    Device->setInputReceivingSceneManager(nullptr);
    EXPECT_EQ(other->getReferenceCount(), 1);
    EXPECT_TRUE(Device->postEventFromUser(keyEvent()));
    other->drop();
}

} // namespace
