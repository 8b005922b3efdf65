#include "player/behaviours/CQueltActionTrigger.h"

#include "player/actions/IVQActionHandler.h"
#include "player/actions/actionListFields.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

namespace {

const char ACTION_ATTRIBUTE[] = "Action";

} // namespace

CQueltActionTrigger::CQueltActionTrigger(ISceneManager* sceneManager) : SceneManager(sceneManager), Action(nullptr)
{
}

CQueltActionTrigger::~CQueltActionTrigger()
{
    dropActionList(Action);
}

IVQAction* CQueltActionTrigger::findActionByType(s32 type)
{
    return Action ? Action->getActionByType(type) : nullptr;
}

void CQueltActionTrigger::replaceSceneNodeId(s32 oldId, s32 newId)
{
    if (Action)
        Action->replaceSceneNodeId(oldId, newId);
}

void CQueltActionTrigger::setAction(IVQActionHandler* action)
{
    replaceActionList(Action, action);
}

void CQueltActionTrigger::runAction(ISceneNode* node)
{
    if (Action)
        Action->execute(node, SceneManager);
}

void CQueltActionTrigger::cloneActionInto(CQueltActionTrigger& clone) const
{
    dropActionList(clone.Action);
    clone.Action = cloneActionList(Action);
}

void CQueltActionTrigger::writeActionTail(CQueltSerializer* writer) const
{
    writer->writeS32(0);
    writeActionList(writer, Action);
}

void CQueltActionTrigger::readActionTail(CQueltDeserializer* reader)
{
    reader->readS32();
    readActionList(reader, Action);
}

void CQueltActionTrigger::serializeActionAttribute(io::IAttributes* out) const
{
    serializeActionListAttribute(out, ACTION_ATTRIBUTE, Action);
}

void CQueltActionTrigger::deserializeActionAttribute(io::IAttributes* in)
{
    deserializeActionListAttribute(in, ACTION_ATTRIBUTE, Action);
}

} // namespace scene
} // namespace tarn
