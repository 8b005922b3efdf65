#include "player/actions/CVQActionRestartBehaviors.h"

#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

const char* const RESTART_NODE_ATTRIBUTE = "Change which SceneNode";

} // namespace

void CVQActionRestartBehaviors::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    if (scene::ISceneNode* node = Node.resolve(currentNode, sceneManager))
        for (scene::ISceneNodeAnimator* behaviour : node->getAnimators())
            behaviour->restart();
}

void CVQActionRestartBehaviors::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                    io::SAttributeExchangeOptions*) const
{
    Node.serializeAttribute(out, RESTART_NODE_ATTRIBUTE, sceneManager);
}

void CVQActionRestartBehaviors::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                      io::SAttributeExchangeOptions*)
{
    Node.deserializeAttribute(in, RESTART_NODE_ATTRIBUTE, sceneManager);
}

void CVQActionRestartBehaviors::serialize(CQueltSerializer* writer)
{
    Node.write(writer);
    writer->writeS32(0);
}

void CVQActionRestartBehaviors::deserialize(CQueltDeserializer* reader)
{
    Node.read(reader);
    reader->readS32();
}
