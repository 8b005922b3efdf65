#include "player/actions/CVQActionChangeSceneNodeTexture.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/ITexture.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/replaceGrabbed.h"

using namespace tarn;

namespace {

const char* const TEXTURE_CHANGE_LITERALS[] = {"Change all textures", "Change material with index", nullptr};
const char* const TEXTURE_NODE_ATTRIBUTE = "Change which SceneNode";
const char* const INDEX_ATTRIBUTE = "Material Index";

bool isScreenImage(scene::ISceneNode* node)
{
    const u32 type = static_cast<u32>(node->getType());
    return type == ESNT_2D_OVERLAY || type == ESNT_2D_MOBILE_INPUT;
}

} // namespace

CVQActionChangeSceneNodeTexture::CVQActionChangeSceneNodeTexture(const CVQActionChangeSceneNodeTexture& other)
    : CVQActionBase(other), ChangeType(other.ChangeType), Node(other.Node), MaterialIndex(other.MaterialIndex)
{
    setTexture(other.Texture);
}

CVQActionChangeSceneNodeTexture::~CVQActionChangeSceneNodeTexture()
{
    setTexture(nullptr);
}

void CVQActionChangeSceneNodeTexture::setTexture(video::ITexture* texture)
{
    replaceGrabbed(Texture, texture);
}

void CVQActionChangeSceneNodeTexture::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ISceneNode* node = Node.resolve(currentNode, sceneManager);
    if (!node)
        return;
    if (isScreenImage(node))
        static_cast<CQuelt2DOverlayNode*>(node)->setImage(Texture);
    else if (ChangeType == ETC_ALL_TEXTURES)
        node->setMaterialTexture(0, Texture);
    else if (ChangeType == ETC_MATERIAL_WITH_INDEX && MaterialIndex >= 0
             && static_cast<u32>(MaterialIndex) < node->getMaterialCount())
        node->getMaterial(static_cast<u32>(MaterialIndex)).setTexture(0, Texture);
}

void CVQActionChangeSceneNodeTexture::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                          io::SAttributeExchangeOptions*) const
{
    Node.serializeAttribute(out, TEXTURE_NODE_ATTRIBUTE, sceneManager);
    out->addEnum("Change which texture", ChangeType, TEXTURE_CHANGE_LITERALS);
    if (ChangeType == ETC_MATERIAL_WITH_INDEX)
        out->addInt(INDEX_ATTRIBUTE, MaterialIndex);
    out->addTexture("Texture", Texture);
}

void CVQActionChangeSceneNodeTexture::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                            io::SAttributeExchangeOptions*)
{
    Node.deserializeAttribute(in, TEXTURE_NODE_ATTRIBUTE, sceneManager);
    ChangeType = in->getAttributeAsEnumeration("Change which texture", TEXTURE_CHANGE_LITERALS);
    if (ChangeType == ETC_MATERIAL_WITH_INDEX && in->existsAttribute(INDEX_ATTRIBUTE))
        MaterialIndex = in->getAttributeAsInt(INDEX_ATTRIBUTE);
    setTexture(in->getAttributeAsTexture("Texture"));
}

void CVQActionChangeSceneNodeTexture::serialize(CQueltSerializer* writer)
{
    writer->writeS32(ChangeType);
    Node.write(writer);
    writer->writeTextureReference(Texture);
    if (ChangeType == ETC_MATERIAL_WITH_INDEX)
        writer->writeS32(MaterialIndex);
    writer->writeS32(0);
}

void CVQActionChangeSceneNodeTexture::deserialize(CQueltDeserializer* reader)
{
    ChangeType = reader->readS32();
    Node.read(reader);
    setTexture(reader->readTextureReference());
    if (ChangeType == ETC_MATERIAL_WITH_INDEX)
        MaterialIndex = reader->readS32();
    reader->readS32();
}
