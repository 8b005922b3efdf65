#include "player/actions/CVQActionSetOverlayText.h"

#include "engine/core/CAllocationOwner.h"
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

// Where allocations count for a document (a copy's behaviour acts), the overlay keeps its
// text while the document has no room for the new one, which it holds also in wide characters.
void setTextWithinRoom(CQuelt2DOverlayNode* overlay, const core::stringc& text)
{
    if (core::CAllocationOwner::allows(static_cast<u64>(text.size()) * (1 + sizeof(wchar_t))))
        overlay->setText(text.c_str());
}

} // namespace

void CVQActionSetOverlayText::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ISceneNode* node = Overlay.resolve(currentNode, sceneManager);
    if (!node || static_cast<u32>(node->getType()) != ESNT_2D_OVERLAY)
        return;
    CQuelt2DOverlayNode* overlay = static_cast<CQuelt2DOverlayNode*>(node);
    IVQControlInterface* control = findControlInterface();
    setTextWithinRoom(overlay, Text.findFirst('$') < 0 || !control ? Text : substituteVariables(Text, control));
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
