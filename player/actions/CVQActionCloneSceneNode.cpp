#include "player/actions/CVQActionCloneSceneNode.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnRandom.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/actions/IVQActionHandler.h"
#include "player/actions/actionListFields.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/memory/documentAllocations.h"

#include <new>

using namespace tarn;

namespace {

const char* const CLONE_NODE_ATTRIBUTE = "Clone which SceneNode";
const char* const CLONE_ACTION_ATTRIBUTE = "Action to do with clone";
const u32 ID_ATTEMPTS = 1000;
const s32 ID_RANGE = 10000;
const s32 FIRST_CLONE_ID = 10;

// A random id from 10 to 9999 that no node of the scene has, or -1 when none was found.
s32 findFreeId(scene::ISceneManager* sceneManager)
{
    for (u32 attempt = 0; attempt < ID_ATTEMPTS; ++attempt) {
        s32 id = nextRandom() % ID_RANGE;
        if (id < FIRST_CLONE_ID)
            id += FIRST_CLONE_ID;
        if (!sceneManager->getSceneNodeFromId(id))
            return id;
    }
    return -1;
}

// A copy made where allocations count for a document (a copy's behaviour acts) is made only
// while the document has room for it, and for its place among the parent's children: an
// allocation past the bound is refused before it is made, and there is no copy (null).
scene::ISceneNode* cloneWithinBound(scene::ISceneNode* source)
{
    try {
        const CBoundRefusal refusing(core::CAllocationOwner::current());
        return source->clone(nullptr, nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

CVQActionCloneSceneNode::CVQActionCloneSceneNode(const CVQActionCloneSceneNode& other)
    : CVQActionBase(other), Node(other.Node), Actions(cloneActionList(other.Actions))
{
}

CVQActionCloneSceneNode::~CVQActionCloneSceneNode()
{
    dropActionList(Actions);
}

void CVQActionCloneSceneNode::setActionList(IVQActionHandler* list)
{
    replaceActionList(Actions, list);
}

void CVQActionCloneSceneNode::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ISceneNode* source = Node.resolve(currentNode, sceneManager);
    scene::ISceneNode* copy = source ? cloneWithinBound(source) : nullptr;
    if (!copy)
        return;
    copy->setVisible(true);
    const s32 oldId = source->getID();
    const s32 newId = findFreeId(sceneManager);
    if (newId != -1)
        copy->setID(newId);
    for (scene::ISceneNodeAnimator* behaviour : copy->getAnimators())
        behaviour->replaceSceneNodeId(oldId, newId);
    if (Actions)
        Actions->execute(copy, sceneManager);
}

void CVQActionCloneSceneNode::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                  io::SAttributeExchangeOptions*) const
{
    Node.serializeAttribute(out, CLONE_NODE_ATTRIBUTE, sceneManager);
    serializeActionListAttribute(out, CLONE_ACTION_ATTRIBUTE, Actions);
}

void CVQActionCloneSceneNode::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                    io::SAttributeExchangeOptions*)
{
    Node.deserializeAttribute(in, CLONE_NODE_ATTRIBUTE, sceneManager);
    deserializeActionListAttribute(in, CLONE_ACTION_ATTRIBUTE, Actions);
}

void CVQActionCloneSceneNode::serialize(CQueltSerializer* writer)
{
    Node.write(writer);
    writer->writeS32(0);
    writeActionList(writer, Actions);
}

void CVQActionCloneSceneNode::deserialize(CQueltDeserializer* reader)
{
    Node.read(reader);
    reader->readS32();
    readActionList(reader, Actions);
}
