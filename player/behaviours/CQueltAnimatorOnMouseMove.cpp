#include "player/behaviours/CQueltAnimatorOnMouseMove.h"

#include "engine/core/tarnTimer.h"
#include "engine/device/ICursorControl.h"
#include "engine/io/IAttributes.h"
#include "player/actions/IVQActionHandler.h"
#include "player/actions/actionListFields.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

namespace {

// The pointer is polled when more time than this has passed since the last poll.
const u32 POLL_INTERVAL_MS = 200;

const char ENTER_ATTRIBUTE[] = "ActionOnEnterMouse";
const char LEAVE_ATTRIBUTE[] = "ActionOnLeaveMouse";

} // namespace

CQueltAnimatorOnMouseMove::CQueltAnimatorOnMouseMove(ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                                                     ISceneNode* node)
    : CQueltAnimatorOnClick(sceneManager), ActionOnEnter(nullptr), ActionOnLeave(nullptr), LastPollTime(0),
      Inside(false), CursorControl(cursorControl)
{
    Node = node;
    if (CursorControl)
        CursorControl->grab();
}

CQueltAnimatorOnMouseMove::~CQueltAnimatorOnMouseMove()
{
    dropActionList(ActionOnEnter);
    dropActionList(ActionOnLeave);
    if (CursorControl)
        CursorControl->drop();
}

void CQueltAnimatorOnMouseMove::setNode(ISceneNode* node)
{
    Node = node;
}

void CQueltAnimatorOnMouseMove::animateNode(ISceneNode* node, u32 /*timeMs*/)
{
    if (node != Node) {
        setNode(node);
        LastPollTime = 0;
    }
    if (!CursorControl)
        return;
    const bool first = LastPollTime == 0;
    const u32 now = getRealTime();
    if (!first && now - LastPollTime <= POLL_INTERVAL_MS)
        return;
    LastPollTime = now;
    if (isShownInEditor(SceneManager))
        return;
    const bool hit = isNodeHit(node, CursorControl->getPosition());
    if (first) {
        Inside = hit;
        return;
    }
    if (hit == Inside)
        return;
    Inside = hit;
    if (IVQActionHandler* list = hit ? ActionOnEnter : ActionOnLeave)
        list->execute(node, SceneManager);
}

IVQAction* CQueltAnimatorOnMouseMove::findActionByType(s32 type)
{
    IVQAction* action = ActionOnEnter ? ActionOnEnter->getActionByType(type) : nullptr;
    if (!action && ActionOnLeave)
        action = ActionOnLeave->getActionByType(type);
    return action;
}

void CQueltAnimatorOnMouseMove::replaceSceneNodeId(s32 oldId, s32 newId)
{
    CQueltAnimatorOnClick::replaceSceneNodeId(oldId, newId);
    for (IVQActionHandler* list : {ActionOnEnter, ActionOnLeave})
        if (list)
            list->replaceSceneNodeId(oldId, newId);
}

ISceneNodeAnimator* CQueltAnimatorOnMouseMove::createClone(ISceneNode* node, ISceneManager* newManager)
{
    CQueltAnimatorOnMouseMove* clone = new CQueltAnimatorOnMouseMove(newManager, CursorControl, node);
    return finishClone(clone, [&] {
        clone->BoundingBoxTestOnly = BoundingBoxTestOnly;
        clone->NoClickWhenOccluded = NoClickWhenOccluded;
        clone->ActionOnEnter = cloneActionList(ActionOnEnter);
        clone->ActionOnLeave = cloneActionList(ActionOnLeave);
    });
}

s32 CQueltAnimatorOnMouseMove::getType() const
{
    return EBT_ON_MOUSE_MOVE;
}

void CQueltAnimatorOnMouseMove::serializeAttributes(io::IAttributes* out,
                                                    io::SAttributeExchangeOptions* /*options*/) const
{
    out->addBool("BoundingBoxTestOnly", BoundingBoxTestOnly);
    out->addBool("NoActionWhenOccluded", NoClickWhenOccluded);
    serializeActionListAttribute(out, ENTER_ATTRIBUTE, ActionOnEnter);
    serializeActionListAttribute(out, LEAVE_ATTRIBUTE, ActionOnLeave);
}

void CQueltAnimatorOnMouseMove::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    BoundingBoxTestOnly = in->getAttributeAsBool("BoundingBoxTestOnly");
    NoClickWhenOccluded = in->getAttributeAsBool("NoActionWhenOccluded");
    deserializeActionListAttribute(in, ENTER_ATTRIBUTE, ActionOnEnter);
    deserializeActionListAttribute(in, LEAVE_ATTRIBUTE, ActionOnLeave);
}

void CQueltAnimatorOnMouseMove::serialize(CQueltSerializer* writer)
{
    writer->writeBool(BoundingBoxTestOnly);
    writer->writeBool(NoClickWhenOccluded);
    writer->writeS32(0);
    writeActionList(writer, ActionOnEnter);
    writeActionList(writer, ActionOnLeave);
}

void CQueltAnimatorOnMouseMove::deserialize(CQueltDeserializer* reader)
{
    BoundingBoxTestOnly = reader->readBool();
    NoClickWhenOccluded = reader->readBool();
    reader->readS32();
    readActionList(reader, ActionOnEnter);
    readActionList(reader, ActionOnLeave);
}

} // namespace scene
} // namespace tarn
