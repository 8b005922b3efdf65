#include "player/nodes/CQuelt2DMobileInputAnimator.h"

#include <cmath>

#include "engine/core/SEvent.h"
#include "engine/scene/ISceneManager.h"
#include "player/nodes/CQuelt2DMobileInputNode.h"

using namespace tarn;

namespace {

// A stick closer to the centre than this presses no cursor key.
const f32 DEAD_ZONE = 0.3f;

// Each cursor key is down while the stick is within 1 of its point.
struct SCursorKey
{
    s32 Key;
    f32 X;
    f32 Y;
};

const SCursorKey CURSOR_KEYS[] = {{KEY_LEFT, -1, 0}, {KEY_UP, 0, -1}, {KEY_RIGHT, 1, 0}, {KEY_DOWN, 0, 1}};

} // namespace

CQuelt2DMobileInputAnimator::CQuelt2DMobileInputAnimator(scene::ISceneManager* sceneManager,
                                                         CQuelt2DMobileInputNode* node)
    : Node(node), SceneManager(sceneManager), Registered(false), Pressed(false), Inside(false), KeyStates{}
{
    Registered = SceneManager->registerEventReceiverAnimator(this);
}

CQuelt2DMobileInputAnimator::~CQuelt2DMobileInputAnimator()
{
    unregister();
}

void CQuelt2DMobileInputAnimator::unregister()
{
    if (!Registered)
        return;
    Registered = false;
    SceneManager->unregisterEventReceiverAnimator(this);
}

void CQuelt2DMobileInputAnimator::detachNode()
{
    Node = nullptr;
    unregister();
}

bool CQuelt2DMobileInputAnimator::OnEvent(const SEvent& event)
{
    if (!Node || event.EventType != EVENT_MOUSE_INPUT)
        return false;
    switch (event.MouseInput.Event) {
    case MOUSE_LEFT_PRESSED:
        Pressed = true;
        break;
    case MOUSE_LEFT_RELEASED:
        Pressed = false;
        break;
    case MOUSE_MOVED:
        trackPointer(event.MouseInput.X, event.MouseInput.Y);
        break;
    default:
        break;
    }
    return false;
}

// A control without width or height leaves the stick where it is.
void CQuelt2DMobileInputAnimator::trackPointer(s32 x, s32 y)
{
    const core::rect<s32> area = Node->getScreenRectangle(false);
    Inside = Node->isVisible() && area.UpperLeftCorner.X <= x && x <= area.LowerRightCorner.X
        && area.UpperLeftCorner.Y <= y && y <= area.LowerRightCorner.Y;
    if (!Inside || !Pressed || area.getWidth() == 0 || area.getHeight() == 0)
        return;
    const f32 stickX = static_cast<f32>(x - area.UpperLeftCorner.X) / static_cast<f32>(area.getWidth()) * 2 - 1;
    const f32 stickY = static_cast<f32>(y - area.UpperLeftCorner.Y) / static_cast<f32>(area.getHeight()) * 2 - 1;
    Node->setStick(stickX, stickY);
}

void CQuelt2DMobileInputAnimator::animateNode(scene::ISceneNode* /*node*/, u32 /*timeMs*/)
{
    if (!Node)
        return;
    if (!Registered)
        Registered = SceneManager->registerEventReceiverAnimator(this);
    if (Node->getInputMode() == EMIM_SINGLE_KEY)
        setKeyState(Pressed && Inside, Node->getKey());
    else
        emulateCursorKeys();
}

void CQuelt2DMobileInputAnimator::emulateCursorKeys()
{
    const core::vector2df stick = Node->getStick();
    const f32 length = std::sqrt(stick.X * stick.X + stick.Y * stick.Y);
    if (length < DEAD_ZONE || !Pressed) {
        if (!Pressed)
            Node->setStick(0, 0);
        releaseCursorKeys();
        return;
    }
    for (const SCursorKey& key : CURSOR_KEYS) {
        const f32 dx = stick.X - key.X;
        const f32 dy = stick.Y - key.Y;
        setKeyState(std::sqrt(dx * dx + dy * dy) < 1.0f, key.Key);
    }
}

void CQuelt2DMobileInputAnimator::releaseCursorKeys()
{
    for (const SCursorKey& key : CURSOR_KEYS)
        setKeyState(false, key.Key);
}

void CQuelt2DMobileInputAnimator::setKeyState(bool down, s32 key)
{
    if (key < 0 || key >= static_cast<s32>(TRACKED_KEY_COUNT) || KeyStates[key] == down)
        return;
    KeyStates[key] = down;
    SEvent event;
    event.EventType = EVENT_KEY_INPUT;
    event.KeyInput.Char = 0;
    event.KeyInput.Key = key;
    event.KeyInput.PressedDown = down;
    event.KeyInput.Shift = false;
    event.KeyInput.Control = false;
    SceneManager->postEventFromUser(event);
}

scene::ISceneNodeAnimator* CQuelt2DMobileInputAnimator::createClone(scene::ISceneNode* /*node*/,
                                                                    scene::ISceneManager* /*newManager*/)
{
    return nullptr;
}
