#include "player/actions/CVQActionChangeSceneNodeScale.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

const char* const SCALE_LITERALS[] = {"Set absolute scale", "Scale by the vector", nullptr};
const char* const SCALE_NODE_ATTRIBUTE = "Change which SceneNode";

} // namespace

void CVQActionChangeSceneNodeScale::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ISceneNode* node = Node.resolve(currentNode, sceneManager);
    if (!node)
        return;
    if (ScaleType == ESC_SET_ABSOLUTE)
        node->setScale(Vector);
    else if (ScaleType == ESC_SCALE_BY)
        node->setScale(node->getScale() * Vector);
}

void CVQActionChangeSceneNodeScale::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                        io::SAttributeExchangeOptions*) const
{
    out->addEnum("Set scale type", ScaleType, SCALE_LITERALS);
    Node.serializeAttribute(out, SCALE_NODE_ATTRIBUTE, sceneManager);
    out->addVector3d("Vector", Vector);
}

void CVQActionChangeSceneNodeScale::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                          io::SAttributeExchangeOptions*)
{
    ScaleType = in->getAttributeAsEnumeration("Set scale type", SCALE_LITERALS);
    Node.deserializeAttribute(in, SCALE_NODE_ATTRIBUTE, sceneManager);
    Vector = in->getAttributeAsVector3d("Vector");
}

void CVQActionChangeSceneNodeScale::serialize(CQueltSerializer* writer)
{
    writer->writeS32(ScaleType);
    Node.write(writer);
    writer->writeVector3df(Vector);
    writer->writeS32(0);
}

void CVQActionChangeSceneNodeScale::deserialize(CQueltDeserializer* reader)
{
    ScaleType = reader->readS32();
    Node.read(reader);
    reader->readVector3df(Vector);
    reader->readS32();
}
