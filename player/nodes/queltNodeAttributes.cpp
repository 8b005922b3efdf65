#include "player/nodes/queltNodeAttributes.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"

using namespace tarn;

void serializeCommonAttributes(const scene::ISceneNode* node, io::IAttributes* out)
{
    if (!node || !out)
        return;
    out->addString("Name", node->getName());
    out->addVector3d("Position", node->getPosition());
    out->addVector3d("Rotation", node->getRotation());
    out->addVector3d("Scale", node->getScale());
    out->addBool("Visible", node->isVisible());
}

void deserializeCommonAttributes(scene::ISceneNode* node, io::IAttributes* in)
{
    if (!node || !in)
        return;
    node->setName(in->getAttributeAsString("Name"));
    node->setPosition(in->getAttributeAsVector3d("Position"));
    node->setRotation(in->getAttributeAsVector3d("Rotation"));
    node->setScale(in->getAttributeAsVector3d("Scale"));
    node->setVisible(in->getAttributeAsBool("Visible"));
    node->updateAbsolutePosition();
}

bool wantsEngineForm(const io::SAttributeExchangeOptions* options)
{
    return options && (options->Flags & io::EAEF_ENGINE_FORM) != 0;
}
