#include "player/behaviours/CQueltAnimatorOnKeyPress.h"

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/keyNames.h"
#include "player/document/sceneGraphUtilities.h"

namespace tarn {
namespace scene {

namespace {

// An event older than this at the next frame is ignored.
const u32 KEY_EVENT_LIFETIME_MS = 1000;
const s32 LEFT_MOUSE_BUTTON_KEY = 1;
const s32 RIGHT_MOUSE_BUTTON_KEY = 2;
const s32 DEFAULT_KEY = 65;

const char* const KEY_EVENT_LITERALS[] = {"Key Pressed Down", "Key Left Up", nullptr};

} // namespace

CQueltAnimatorOnKeyPress::CQueltAnimatorOnKeyPress(ISceneManager* sceneManager, ISceneNode* node)
    : CQueltActionTrigger(sceneManager), KeyEvent(EKE_PRESSED_DOWN), OnlyIfCameraActive(true), Key(DEFAULT_KEY),
      Node(nullptr), Registered(false), PendingTime(0)
{
    if (node && sceneManager)
        setNode(node);
}

void CQueltAnimatorOnKeyPress::setNode(ISceneNode* node)
{
    Node = node;
    updateEventRegistration(SceneManager, this, node != nullptr, Registered);
}

bool CQueltAnimatorOnKeyPress::matches(const SEvent& event) const
{
    const bool onPress = KeyEvent == EKE_PRESSED_DOWN;
    if (event.EventType == EVENT_KEY_INPUT)
        return event.KeyInput.PressedDown == onPress && event.KeyInput.Key == Key;
    if (event.EventType != EVENT_MOUSE_INPUT)
        return false;
    if (Key == LEFT_MOUSE_BUTTON_KEY)
        return event.MouseInput.Event == (onPress ? MOUSE_LEFT_PRESSED : MOUSE_LEFT_RELEASED);
    if (Key == RIGHT_MOUSE_BUTTON_KEY)
        return event.MouseInput.Event == (onPress ? MOUSE_RIGHT_PRESSED : MOUSE_RIGHT_RELEASED);
    return false;
}

bool CQueltAnimatorOnKeyPress::OnEvent(const SEvent& event)
{
    if (Node && matches(event))
        PendingTime = getRealTime();
    return false;
}

void CQueltAnimatorOnKeyPress::animateNode(ISceneNode* node, u32 /*timeMs*/)
{
    if (node != Node || !Registered)
        setNode(node);
    if (!SceneManager || isShownInEditor(SceneManager) || PendingTime == 0)
        return;
    if (getRealTime() - PendingTime < KEY_EVENT_LIFETIME_MS) {
        PendingTime = 0;
        runAction(node);
    }
}

ISceneNodeAnimator* CQueltAnimatorOnKeyPress::createClone(ISceneNode* node, ISceneManager* newManager)
{
    CQueltAnimatorOnKeyPress* clone = new CQueltAnimatorOnKeyPress(newManager, node);
    return finishClone(clone, [&] {
        clone->KeyEvent = KeyEvent;
        clone->OnlyIfCameraActive = OnlyIfCameraActive;
        clone->Key = Key;
        cloneActionInto(*clone);
    });
}

s32 CQueltAnimatorOnKeyPress::getType() const
{
    return EBT_ON_KEY_PRESS;
}

void CQueltAnimatorOnKeyPress::serializeAttributes(io::IAttributes* out,
                                                   io::SAttributeExchangeOptions* /*options*/) const
{
    out->addEnum("Key", keyNameFromCode(Key), keyNameList());
    out->addEnum("KeyEvent", KeyEvent, KEY_EVENT_LITERALS);
    if (Node && isSceneNodeInTree(SceneManager, Node, nullptr)
        && Node->getType() == static_cast<E_SCENE_NODE_TYPE>(ESNT_AUTHORED_CAMERA))
        out->addBool("OnlyIfCameraActive", OnlyIfCameraActive);
    serializeActionAttribute(out);
}

void CQueltAnimatorOnKeyPress::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    Key = keyCodeFromName(in->getAttributeAsString("Key").c_str());
    const s32 keyEvent = in->getAttributeAsEnumeration("KeyEvent", KEY_EVENT_LITERALS);
    if (keyEvent >= 0)
        KeyEvent = keyEvent;
    if (in->existsAttribute("OnlyIfCameraActive"))
        OnlyIfCameraActive = in->getAttributeAsBool("OnlyIfCameraActive");
    deserializeActionAttribute(in);
}

void CQueltAnimatorOnKeyPress::serialize(CQueltSerializer* writer)
{
    writer->writeS32(KeyEvent);
    writer->writeS32(Key);
    writer->writeBool(OnlyIfCameraActive);
    writeActionTail(writer);
}

void CQueltAnimatorOnKeyPress::deserialize(CQueltDeserializer* reader)
{
    KeyEvent = reader->readS32();
    Key = reader->readS32();
    OnlyIfCameraActive = reader->readBool();
    readActionTail(reader);
}

} // namespace scene
} // namespace tarn
