#include "player/actions/SVQVisibilityChange.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

const char* const CHANGE_LITERALS[] = {"Make Invisible", "Make Visible", "Toggle Visibility", nullptr};
const char* const VISIBILITY_NODE_ATTRIBUTE = "Change which SceneNode";

} // namespace

void SVQVisibilityChange::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager) const
{
    scene::ISceneNode* node = Node.resolve(currentNode, sceneManager);
    if (!node)
        return;
    switch (ChangeType) {
    case EVC_MAKE_INVISIBLE:
        node->setVisible(false);
        break;
    case EVC_MAKE_VISIBLE:
        node->setVisible(true);
        break;
    case EVC_TOGGLE_VISIBILITY:
        node->setVisible(!node->isVisible());
        break;
    default:
        break;
    }
}

void SVQVisibilityChange::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager) const
{
    out->addEnum("Visibility change type", ChangeType, CHANGE_LITERALS);
    Node.serializeAttribute(out, VISIBILITY_NODE_ATTRIBUTE, sceneManager);
}

void SVQVisibilityChange::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager)
{
    ChangeType = in->getAttributeAsEnumeration("Visibility change type", CHANGE_LITERALS);
    Node.deserializeAttribute(in, VISIBILITY_NODE_ATTRIBUTE, sceneManager);
}

void SVQVisibilityChange::write(CQueltSerializer* writer) const
{
    writer->writeS32(ChangeType);
    Node.write(writer);
    writer->writeS32(0);
}

void SVQVisibilityChange::read(CQueltDeserializer* reader)
{
    ChangeType = reader->readS32();
    Node.read(reader);
    reader->readS32();
}
