#include "player/actions/CVQActionDeleteSceneNode.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

const char* const DELETE_NODE_ATTRIBUTE = "Delete which SceneNode";
const char* const DELETE_TIME_ATTRIBUTE = "Time until Deletion (ms)";

} // namespace

void CVQActionDeleteSceneNode::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    if (scene::ISceneNode* node = Node.resolve(currentNode, sceneManager))
        sceneManager->addToDeletionQueue(node, static_cast<u32>(core::max_(TimeUntilDeletion, 0)));
}

void CVQActionDeleteSceneNode::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                   io::SAttributeExchangeOptions*) const
{
    Node.serializeAttribute(out, DELETE_NODE_ATTRIBUTE, sceneManager);
    out->addInt(DELETE_TIME_ATTRIBUTE, TimeUntilDeletion);
}

void CVQActionDeleteSceneNode::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                     io::SAttributeExchangeOptions*)
{
    Node.deserializeAttribute(in, DELETE_NODE_ATTRIBUTE, sceneManager);
    TimeUntilDeletion = in->getAttributeAsInt(DELETE_TIME_ATTRIBUTE);
}

void CVQActionDeleteSceneNode::serialize(CQueltSerializer* writer)
{
    Node.write(writer);
    writer->writeS32(TimeUntilDeletion);
    writer->writeS32(0);
}

void CVQActionDeleteSceneNode::deserialize(CQueltDeserializer* reader)
{
    Node.read(reader);
    TimeUntilDeletion = reader->readS32();
    reader->readS32();
}
