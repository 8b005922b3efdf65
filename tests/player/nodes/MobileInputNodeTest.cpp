// The on-screen input control: the keys it posts for pointer moves and presses, its
// payload and attributes, and its animator's lifetime.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/SEvent.h"
#include "engine/io/CAttributes.h"
#include "player/nodes/CQuelt2DMobileInputNode.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

typedef std::vector<std::pair<s32, bool>> KeyEvents;

// Records the key events that reach it.
class CKeyRecorder : public scene::ISceneNodeAnimator
{
public:
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EVENT_KEY_INPUT)
            Keys.push_back({event.KeyInput.Key, event.KeyInput.PressedDown});
        return false;
    }
    void animateNode(scene::ISceneNode*, u32) override {}
    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }

    KeyEvents Keys;
};

// The control at its default place on 640 x 480: (320, 240)-(448, 384).
class MobileInputNodeTest : public NodeTest
{
protected:
    MobileInputNodeTest() : NodeTest({640, 480}), Node(addNode())
    {
        SceneManager->registerEventReceiverAnimator(&Scene);
        Device->setEventReceiver(&Player);
    }

    ~MobileInputNodeTest() override
    {
        SceneManager->unregisterEventReceiverAnimator(&Scene);
        Device->setEventReceiver(nullptr);
    }

    CQuelt2DMobileInputNode* addNode()
    {
        CQuelt2DMobileInputNode* node =
            new CQuelt2DMobileInputNode(Root, SceneManager, 9, nullptr, nullptr, Device, core::vector3df(0, 0, 0));
        node->drop();
        return node;
    }

    void mouse(E_MOUSE_INPUT_EVENT kind, s32 x = 0, s32 y = 0)
    {
        SEvent event;
        event.EventType = EVENT_MOUSE_INPUT;
        event.MouseInput = {x, y, 0.f, kind};
        SceneManager->postEventFromUser(event);
    }

    // The keys one frame posts.
    KeyEvents frame()
    {
        Scene.Keys.clear();
        Node->onAnimate(0);
        return Scene.Keys;
    }

    void useSingleKey(const c8* keyName)
    {
        io::CAttributes attributes;
        Node->serializeAttributes(&attributes);
        const c8* const modes[] = {"Cursor Key Emulation", "Emulate specific single Key", nullptr};
        attributes.setAttribute("Input Mode", "Emulate specific single Key", modes);
        attributes.setAttribute("Key", keyName);
        Node->deserializeAttributes(&attributes);
    }

    CKeyRecorder Scene;
    CKeyRecorder Player;
    CQuelt2DMobileInputNode* Node;
};

TEST_F(MobileInputNodeTest, CursorKeysFollowTheStick)
{
    EXPECT_EQ(Node->getScreenRectangle(false), core::rect<s32>(320, 240, 448, 384));
    mouse(MOUSE_LEFT_PRESSED);
    mouse(MOUSE_MOVED, 448, 312);
    EXPECT_EQ(frame(), (KeyEvents{{KEY_RIGHT, true}})) << "the middle of the right edge";
    EXPECT_EQ(frame(), KeyEvents{}) << "each change is posted once";

    mouse(MOUSE_MOVED, 429, 262);
    EXPECT_EQ(frame(), (KeyEvents{{KEY_UP, true}})) << "(0.7, -0.7) holds up and right together";

    mouse(MOUSE_MOVED, 390, 312);
    EXPECT_EQ(frame(), (KeyEvents{{KEY_UP, false}, {KEY_RIGHT, false}})) << "the dead zone releases all";

    mouse(MOUSE_MOVED, 448, 312);
    EXPECT_EQ(frame(), (KeyEvents{{KEY_RIGHT, true}}));
    mouse(MOUSE_LEFT_RELEASED);
    EXPECT_EQ(frame(), (KeyEvents{{KEY_RIGHT, false}}));
    EXPECT_EQ(Node->getStick(), core::vector2df(0, 0));
    EXPECT_TRUE(Player.Keys.empty()) << "the player's handlers never see them";
}

TEST_F(MobileInputNodeTest, SingleKeyWhileHeldInside)
{
    useSingleKey("B");
    EXPECT_EQ(Node->getKey(), 66);
    mouse(MOUSE_LEFT_PRESSED);
    EXPECT_EQ(frame(), KeyEvents{}) << "the pointer has not been moved inside";
    mouse(MOUSE_MOVED, 330, 250);
    EXPECT_EQ(frame(), (KeyEvents{{66, true}}));
    mouse(MOUSE_MOVED, 10, 10);
    EXPECT_EQ(frame(), (KeyEvents{{66, false}})) << "moving out while holding releases it";

    Node->setVisible(false);
    mouse(MOUSE_MOVED, 330, 250);
    EXPECT_EQ(frame(), KeyEvents{}) << "a hidden control is never entered";

    Node->setVisible(true);
    useSingleKey("no such key");
    EXPECT_EQ(Node->getKey(), 255);
    mouse(MOUSE_MOVED, 330, 250);
    EXPECT_EQ(frame(), KeyEvents{}) << "key codes outside 0..254 are ignored";
}

TEST_F(MobileInputNodeTest, PayloadAndAttributesRoundTrip)
{
    useSingleKey("Space");
    Node->setImage(addTexture("pad.png"));
    Node->setCursorImage(addTexture("thumb.png"));
    const Bytes bytes = payloadOf(*Node);

    CQuelt2DMobileInputNode* copy = addNode();
    readPayload(*copy, bytes, Device);
    EXPECT_EQ(copy->getInputMode(), EMIM_SINGLE_KEY);
    EXPECT_EQ(copy->getKey(), KEY_SPACE);
    EXPECT_EQ(copy->getCursorImage(), Node->getCursorImage());
    EXPECT_EQ(payloadOf(*copy), bytes);

    io::CAttributes attributes;
    Node->serializeAttributes(&attributes);
    EXPECT_STREQ(attributes.getAttributeAsEnumeration("Key"), "Space");
    EXPECT_FALSE(attributes.existsAttribute("Text")) << "no text attributes";
    CQuelt2DMobileInputNode* fromAttributes = addNode();
    fromAttributes->deserializeAttributes(&attributes);
    EXPECT_EQ(fromAttributes->getKey(), KEY_SPACE);
    EXPECT_EQ(fromAttributes->getCursorImage(), Node->getCursorImage());
    EXPECT_EQ(fromAttributes->getScreenRectangle(false), Node->getScreenRectangle(false));

    Bytes cut = bytes;
    cut.resize(cut.size() - 4);
    CQuelt2DMobileInputNode* truncated = addNode();
    readPayload(*truncated, cut, Device);
    EXPECT_EQ(truncated->getInputMode(), EMIM_SINGLE_KEY);
    EXPECT_EQ(truncated->getKey(), 0) << "a value whose bytes are missing reads as 0";

    CQuelt2DMobileInputNode* clone = static_cast<CQuelt2DMobileInputNode*>(Node->clone());
    EXPECT_EQ(clone->getKey(), KEY_SPACE);
    EXPECT_EQ(clone->getAnimators().size(), 1u) << "its own animator, not a copy";
}

TEST_F(MobileInputNodeTest, RemovedControlLeavesNoReceiverBehind)
{
    mouse(MOUSE_LEFT_PRESSED);
    Node->remove();
    mouse(MOUSE_MOVED, 448, 312);
    mouse(MOUSE_LEFT_RELEASED);
    SUCCEED() << "events after the control's destruction touch nothing freed (ASan)";

    SceneManager->getParameters()->setAttribute("TARN_Editor", true);
    EXPECT_EQ(addNode()->getAnimators().size(), 0u) << "the authoring tool only draws it";
}

} // namespace
