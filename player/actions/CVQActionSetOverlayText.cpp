#include "player/actions/CVQActionSetOverlayText.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/actions/actionServices.h"
#include "player/actions/variableSubstitution.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQuelt2DOverlayNode.h"

using namespace tarn;

namespace {

const char* const OVERLAY_ATTRIBUTE = "Change which Overlay";

} // namespace

void CVQActionSetOverlayText::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ISceneNode* node = Overlay.resolve(currentNode, sceneManager);
    if (!node || static_cast<u32>(node->getType()) != ESNT_2D_OVERLAY)
        return;
    CQuelt2DOverlayNode* overlay = static_cast<CQuelt2DOverlayNode*>(node);
    IVQControlInterface* control = findControlInterface();
    if (Text.findFirst('$') < 0 || !control) {
        overlay->setText(Text.c_str());
        return;
    }
    overlay->setText(substituteVariables(Text, control).c_str());
}

void CVQActionSetOverlayText::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                  io::SAttributeExchangeOptions*) const
{
    Overlay.serializeAttribute(out, OVERLAY_ATTRIBUTE, sceneManager);
    out->addString("Text", Text.c_str());
}

void CVQActionSetOverlayText::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                    io::SAttributeExchangeOptions*)
{
    Overlay.deserializeAttribute(in, OVERLAY_ATTRIBUTE, sceneManager);
    Text = in->getAttributeAsString("Text");
}

void CVQActionSetOverlayText::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    Overlay.write(writer);
    writer->writeStringc(Text);
}

void CVQActionSetOverlayText::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    Overlay.read(reader);
    reader->readString(Text);
}
