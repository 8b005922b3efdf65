// The device's scene manager and the road of input events from the user receiver to the
// scene.
#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/gui/IGUIElement.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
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

    SEvent leftClickAt(s32 x, s32 y) const
    {
        SEvent event = {};
        event.EventType = EVENT_MOUSE_INPUT;
        event.MouseInput.X = x;
        event.MouseInput.Y = y;
        event.MouseInput.Event = MOUSE_LEFT_PRESSED;
        return event;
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

// A GUI element that takes every mouse event.
class CMouseTrap : public gui::IGUIElement
{
public:
    CMouseTrap(gui::IGUIEnvironment* environment, gui::IGUIElement* parent)
        : IGUIElement(gui::EGUIET_IMAGE, environment, parent, -1, core::rect<s32>(0, 0, 50, 50))
    {
    }

    bool OnEvent(const SEvent& event) override
    {
        return event.EventType == EVENT_MOUSE_INPUT || IGUIElement::OnEvent(event);
    }
};

TEST_F(SceneEventRouting, AGUIElementAbsorbingAClickHidesItFromTheScene)
{
    gui::IGUIEnvironment* environment = Device->getGUIEnvironment();
    ASSERT_NE(environment, nullptr);
    // The scene manager holds the environment too.
    EXPECT_EQ(Device->getSceneManager()->getGUIEnvironment(), environment);
    EXPECT_EQ(environment->getReferenceCount(), 2);
    Device->getSceneManager()->registerEventReceiverAnimator(Animator);
    gui::IGUIElement* trap = new CMouseTrap(environment, environment->getRootGUIElement());
    trap->drop();

    EXPECT_TRUE(Device->postEventFromUser(leftClickAt(10, 10)));
    EXPECT_EQ(Animator->Events, 0);
    EXPECT_TRUE(Device->postEventFromUser(leftClickAt(100, 100)));
    EXPECT_EQ(Animator->Events, 1);
    // The focus event of the click reached the user receiver through the root.
    ASSERT_GE(Receiver.Events.size(), 2u);
    EXPECT_EQ(Receiver.Events[1].EventType, EVENT_GUI);
}

} // namespace
