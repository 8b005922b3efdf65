#include "player/actions/CVQActionSetSceneNodeAnimation.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/ISkinnedMesh.h"
#include "engine/scene/nodes/skinnedAnimationSelection.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"

using namespace tarn;

namespace {

const char* const ANIMATION_NODE_ATTRIBUTE = "Change which SceneNode";
const char* const NAME_ATTRIBUTE = "Animation Name";
const char* const ALL_ANIMATIONS = "All";
const char* const NO_ANIMATION = "None";

// The skinned mesh of an animated mesh node, or null.
scene::ISkinnedMesh* skinnedMeshOf(scene::ISceneNode* node)
{
    const u32 type = node ? static_cast<u32>(node->getType()) : 0;
    if (type != scene::ESNT_ANIMATED_MESH && type != ESNT_AUTHORED_ANIMATED_MESH)
        return nullptr;
    scene::IAnimatedMesh* mesh = static_cast<scene::IAnimatedMeshSceneNode*>(node)->getMesh();
    if (!mesh || mesh->getMeshType() != scene::EAMT_SKINNED)
        return nullptr;
    return static_cast<scene::ISkinnedMesh*>(mesh);
}

} // namespace

void CVQActionSetSceneNodeAnimation::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    scene::ISceneNode* node = Node.resolve(currentNode, sceneManager);
    if (!skinnedMeshOf(node))
        return;
    auto* animated = static_cast<scene::IAnimatedMeshSceneNode*>(node);
    if (scene::selectSkinnedAnimation(animated, AnimationName.c_str()))
        animated->setLoopMode(Loop);
}

void CVQActionSetSceneNodeAnimation::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                         io::SAttributeExchangeOptions*) const
{
    Node.serializeAttribute(out, ANIMATION_NODE_ATTRIBUTE, sceneManager);
    scene::ISceneNode* node = !Node.CurrentNode && Node.Id != -1 && sceneManager
                                  ? sceneManager->getSceneNodeFromId(Node.Id)
                                  : nullptr;
    if (scene::ISkinnedMesh* mesh = skinnedMeshOf(node)) {
        core::array<const c8*> literals;
        for (u32 i = 0; i < mesh->getNamedAnimationCount(); ++i)
            literals.push_back(mesh->getNamedAnimation(static_cast<s32>(i))->Name.c_str());
        literals.push_back(ALL_ANIMATIONS);
        literals.push_back(NO_ANIMATION);
        literals.push_back(nullptr);
        out->addEnum(NAME_ATTRIBUTE, AnimationName.c_str(), literals.const_pointer());
    } else {
        out->addString(NAME_ATTRIBUTE, AnimationName.c_str());
    }
    out->addBool("Loop", Loop);
}

void CVQActionSetSceneNodeAnimation::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                           io::SAttributeExchangeOptions*)
{
    Node.deserializeAttribute(in, ANIMATION_NODE_ATTRIBUTE, sceneManager);
    AnimationName = in->getAttributeAsString(NAME_ATTRIBUTE);
    Loop = in->getAttributeAsBool("Loop");
}

void CVQActionSetSceneNodeAnimation::serialize(CQueltSerializer* writer)
{
    Node.write(writer);
    writer->writeBool(Loop);
    writer->writeStringc(AnimationName);
    writer->writeS32(0);
}

void CVQActionSetSceneNodeAnimation::deserialize(CQueltDeserializer* reader)
{
    Node.read(reader);
    Loop = reader->readBool();
    reader->readString(AnimationName);
    reader->readS32();
}
