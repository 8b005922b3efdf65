#include "player/actions/SVQNodeReference.h"

#include "engine/core/numberParsing.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

const char* const CURRENT_SCENE_NODE_LITERAL = "[the current scene node]";
const char* const SELECT_LITERAL = "<select>";
// The smallest id the editor accepts as a number; clones get ids from 10 up.
const s32 FIRST_ENTERED_NODE_ID = 10;

scene::ISceneNode* findNode(scene::ISceneManager* sceneManager, s32 id)
{
    if (!sceneManager || id == -1)
        return nullptr;
    return sceneManager->getSceneNodeFromId(id);
}

// Writes the enumeration whose literals are the given ones and, when the id names a node,
// its name; selected is the index of the value when there is no such node.
void addNodeEnum(io::IAttributes* out, const char* name, scene::ISceneNode* node, const char* const* fixedLiterals,
                 u32 fixedCount, u32 selected)
{
    const char* literals[6] = {};
    for (u32 i = 0; i < fixedCount; ++i)
        literals[i] = fixedLiterals[i];
    if (node) {
        literals[fixedCount] = node->getName();
        selected = fixedCount;
    }
    out->addEnum(name, literals[selected], literals);
}

// The rule shared by both reference forms: a number of 10 or more, else the referenced
// node's own name keeps the id, else -1; kept tells that the stored id stays.
s32 readNodeId(const core::stringc& text, s32 id, bool keepable, scene::ISceneManager* sceneManager, bool& kept)
{
    kept = false;
    const s32 number = core::atoiSaturating(text.c_str());
    if (number >= FIRST_ENTERED_NODE_ID)
        return number;
    scene::ISceneNode* node = keepable ? findNode(sceneManager, id) : nullptr;
    if (node && text == node->getName()) {
        kept = true;
        return id;
    }
    return -1;
}

} // namespace

scene::ISceneNode* SVQNodeReference::resolve(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager) const
{
    if (!currentNode || !sceneManager)
        return nullptr;
    if (CurrentNode)
        return currentNode;
    return findNode(sceneManager, Id);
}

void SVQNodeReference::replaceId(s32 oldId, s32 newId)
{
    if (Id == oldId)
        Id = newId;
}

void SVQNodeReference::write(CQueltSerializer* writer) const
{
    writer->writeS32(Id);
    writer->writeBool(CurrentNode);
}

void SVQNodeReference::read(CQueltDeserializer* reader)
{
    Id = reader->readS32();
    CurrentNode = reader->readBool();
}

void SVQNodeReference::serializeAttribute(io::IAttributes* out, const char* name,
                                          scene::ISceneManager* sceneManager) const
{
    static const char* const literals[] = {"", SELECT_LITERAL, CURRENT_SCENE_NODE_LITERAL};
    if (CurrentNode)
        addNodeEnum(out, name, nullptr, literals, 3, 2);
    else
        addNodeEnum(out, name, findNode(sceneManager, Id), literals, 3, 0);
}

void SVQNodeReference::deserializeAttribute(io::IAttributes* in, const char* name, scene::ISceneManager* sceneManager)
{
    const core::stringc text = in->getAttributeAsString(name);
    bool kept = false;
    const s32 id = readNodeId(text, Id, !CurrentNode, sceneManager, kept);
    if (kept)
        return;
    Id = id;
    CurrentNode = id == -1 && text == CURRENT_SCENE_NODE_LITERAL;
}

void serializeNodeIdAttribute(io::IAttributes* out, const char* name, s32 id, scene::ISceneManager* sceneManager)
{
    static const char* const literals[] = {"", SELECT_LITERAL};
    serializeNodeIdAttribute(out, name, id, sceneManager, literals, 2, 0);
}

void serializeNodeIdAttribute(io::IAttributes* out, const char* name, s32 id, scene::ISceneManager* sceneManager,
                              const char* const* literals, u32 count, u32 missingIndex)
{
    addNodeEnum(out, name, findNode(sceneManager, id), literals, count, missingIndex);
}

s32 deserializeNodeIdAttribute(io::IAttributes* in, const char* name, s32 id, scene::ISceneManager* sceneManager)
{
    bool kept = false;
    return readNodeId(in->getAttributeAsString(name), id, true, sceneManager, kept);
}
