#include "player/nodes/CQueltDummyTransformationSceneNode.h"

#include "engine/io/IAttributes.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"

using namespace tarn;

CQueltDummyTransformationSceneNode::CQueltDummyTransformationSceneNode(scene::ISceneChangeListener* /*listener*/,
                                                                       scene::ISceneNode* parent,
                                                                       scene::ISceneManager* manager, s32 id)
    : scene::CDummyTransformationSceneNode(parent, manager, id)
{
}

scene::E_SCENE_NODE_TYPE CQueltDummyTransformationSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_DUMMY_TRANSFORMATION);
}

scene::ISceneNode* CQueltDummyTransformationSceneNode::clone(scene::ISceneNode* newParent,
                                                             scene::ISceneManager* newManager,
                                                             scene::ISceneChangeListener* listener)
{
    CQueltDummyTransformationSceneNode* copy = new CQueltDummyTransformationSceneNode(
        listener, newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->RelativeTransformationMatrix = RelativeTransformationMatrix;
        copy->Box = Box;
    });
}

void CQueltDummyTransformationSceneNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(Box);
    const f32* elements = RelativeTransformationMatrix.pointer();
    for (u32 i = 0; i < 16; ++i)
        writer->writeF32(elements[i]);
}

void CQueltDummyTransformationSceneNode::deserialize(CQueltDeserializer* reader)
{
    reader->readBox3df(Box);
    reader->readMatrix(RelativeTransformationMatrix);
}

void CQueltDummyTransformationSceneNode::serializeAttributes(io::IAttributes* out,
                                                             io::SAttributeExchangeOptions* /*options*/) const
{
    if (!out)
        return;
    out->addString("Name", getName());
    out->addBool("Visible", isVisible());
}

void CQueltDummyTransformationSceneNode::deserializeAttributes(io::IAttributes* in,
                                                               io::SAttributeExchangeOptions* /*options*/)
{
    if (!in)
        return;
    setName(in->getAttributeAsString("Name"));
    setVisible(in->getAttributeAsBool("Visible"));
}
