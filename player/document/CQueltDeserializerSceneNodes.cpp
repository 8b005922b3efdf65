// The document reader's scene nodes and behaviours.
#include "player/document/CQueltDeserializer.h"

#include "engine/device/TarnwickDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltPassedOverChunkHolder.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/IQueltMetaDataContainer.h"
#include "player/document/IQueltSerializationSupport.h"
#include "player/document/SQueltCreationTable.h"

using namespace tarn;

// The fields every stored node begins with.
struct SQueltNodeHeader
{
    u32 TypeCode;
    s32 Id;
    core::stringc Name;
    core::vector3df Position;
    core::vector3df Rotation;
    core::vector3df Scale;
    bool Visible;
    u32 AutomaticCulling;
};

namespace {

// The index of the first behaviour of the type, or -1.
s32 findOfType(const core::array<scene::ISceneNodeAnimator*>& behaviours, s32 type)
{
    for (u32 i = 0; i < behaviours.size(); ++i)
        if (behaviours[i]->getType() == type)
            return static_cast<s32>(i);
    return -1;
}

void applyHeaderState(scene::ISceneNode* node, const SQueltNodeHeader& header)
{
    node->setVisible(header.Visible);
    node->setName(header.Name);
    node->setAutomaticCulling(header.AutomaticCulling);
}

} // namespace

void CQueltDeserializer::readSceneNodes(scene::ISceneNode* root, scene::ISceneManager* sceneManager)
{
    if (!root) {
        skipChunk();
        return;
    }
    CQueltChunkWalk walk(*this);
    while (walk.next()) {
        if (walk.getTag() == EDC_NODE)
            readSceneNode(root, sceneManager, 0);
        else
            skipChunk();
    }
}

void CQueltDeserializer::readNodeHeader(SQueltNodeHeader& header)
{
    header.TypeCode = static_cast<u32>(readS32());
    header.Id = readS32();
    readString(header.Name);
    readVector3df(header.Position);
    readVector3df(header.Rotation);
    readVector3df(header.Scale);
    header.Visible = readBool();
    header.AutomaticCulling = static_cast<u32>(readS32());
}

// Child chunks come in any order: a child node stored before its parent's data attaches to
// the node given to this call.
void CQueltDeserializer::readSceneNode(scene::ISceneNode* parent, scene::ISceneManager* sceneManager, s32 depth)
{
    if (!parent) {
        skipChunk();
        return;
    }
    CQueltChunkWalk walk(*this);
    if (walk.isSkipped())
        return;
    SQueltNodeHeader header;
    readNodeHeader(header);
    if (depth == 0)
        applyHeaderState(parent, header);
    if (depth == 0 && KeepsRootTransform) {
        parent->setPosition(header.Position);
        parent->setRotation(header.Rotation);
        parent->setScale(header.Scale);
    }

    scene::ISceneNode* created = nullptr;
    IQueltMetaDataContainer* pendingMetaData = nullptr;
    u32 materialIndex = 0;
    // Behaviours the made node has of its own, those whose chunks were not met yet, and behaviour
    // chunks nothing was made of.
    u32 ownBehaviours = 0;
    core::array<scene::ISceneNodeAnimator*> unmetOwnBehaviours;
    u32 passedOverBehaviours = 0;
    // The node that keeps what is passed over: the made one, or the root.
    const auto keeper = [&]() { return created ? created : depth == 0 ? parent : nullptr; };
    while (walk.next()) {
        switch (walk.getTag()) {
        case EDC_NODE:
            readSceneNode(created ? created : parent, sceneManager, depth + 1);
            break;
        case EDC_NODE_DATA:
            created = readNodeData(header, parent, sceneManager, depth);
            ownBehaviours = created ? created->getAnimators().size() : 0;
            unmetOwnBehaviours.clear();
            if (created)
                for (scene::ISceneNodeAnimator* own : created->getAnimators())
                    unmetOwnBehaviours.push_back(own);
            pendingMetaData = created && header.TypeCode == ESNT_AUTHORED_MESH
                ? dynamic_cast<IQueltMetaDataContainer*>(created)
                : nullptr;
            break;
        case EDC_MATERIAL: {
            video::SMaterial material;
            readMaterial(material);
            if (created && materialIndex < created->getMaterialCount())
                created->getMaterial(materialIndex) = material;
            ++materialIndex;
            break;
        }
        case EDC_BEHAVIOUR:
            if (created)
                passedOverBehaviours += readBehaviour(created, sceneManager, &unmetOwnBehaviours) ? 0 : 1;
            else
                readBehaviour(depth == 0 && sceneManager ? sceneManager->getRootSceneNode() : nullptr, sceneManager);
            break;
        case EDC_METADATA:
            if (pendingMetaData)
                pendingMetaData->deserialize(*this);
            else
                passOverNodeChunk(keeper(), walk.getTag(), getPosition());
            pendingMetaData = nullptr;
            break;
        default:
            passOverNodeChunk(keeper(), walk.getTag(), getPosition());
            break;
        }
    }
    if (NodesWithoutOwnBehaviourChunks && created && ownBehaviours > 0 && passedOverBehaviours == 0)
        NodesWithoutOwnBehaviourChunks->insert(created);
}

scene::ISceneNode* CQueltDeserializer::readNodeData(const SQueltNodeHeader& header, scene::ISceneNode* parent,
                                                    scene::ISceneManager* sceneManager, s32 depth)
{
    // The payload cannot read past its chunk.
    CQueltChunkWalk payload(*this);
    if (payload.isSkipped())
        return nullptr;
    const QueltNodeCreator create = CreationTable ? CreationTable->findNodeCreator(header.TypeCode) : nullptr;
    IQueltSerializationSupport* serialization = nullptr;
    scene::ISceneNode* node
        = create ? create(SQueltNodeCreation{*this, parent, sceneManager, header.Id, header.Position}, serialization)
                 : nullptr;
    if (!node) {
        // The stored root's data is the scene's ambient light.
        if (depth == 0 && sceneManager) {
            video::SColorf ambientLight;
            sceneManager->setAmbientLight(readColorf(ambientLight));
        } else {
            skipChunk();
        }
        return nullptr;
    }
    node->setRotation(header.Rotation);
    node->setScale(header.Scale);
    applyHeaderState(node, header);
    if (serialization)
        serialization->deserialize(this);
    parent->addChild(node);
    node->drop();
    return node;
}

void CQueltDeserializer::passOverNodeChunk(scene::ISceneNode* node, u16 tag, s32 payloadStart)
{
    if (!KeepsPassedOverChunks || !node) {
        skipChunk();
        return;
    }
    CQueltPassedOverChunkHolder* holder = new CQueltPassedOverChunkHolder(readPassedOverChunk(tag, payloadStart));
    node->addAnimator(holder);
    holder->drop();
}

bool CQueltDeserializer::readBehaviour(scene::ISceneNode* node, scene::ISceneManager* sceneManager,
                                       core::array<scene::ISceneNodeAnimator*>* ownBehaviours)
{
    CQueltChunkWalk behaviourChunk(*this);
    if (behaviourChunk.isSkipped())
        return false;
    if (!node) {
        skipChunk();
        return false;
    }
    const s32 payloadStart = getPosition();
    const s32 typeId = readS32();
    const QueltBehaviourCreator create = CreationTable ? CreationTable->CreateBehaviour : nullptr;
    IQueltSerializationSupport* serialization = nullptr;
    scene::ISceneNodeAnimator* behaviour
        = create ? create(typeId, sceneManager, Device ? Device->getCursorControl() : nullptr, serialization) : nullptr;
    if (!behaviour) {
        const s32 own = ownBehaviours ? findOfType(*ownBehaviours, typeId) : -1;
        if (own >= 0) {
            ownBehaviours->erase(static_cast<u32>(own));
            skipChunk();
        } else {
            passOverNodeChunk(node, EDC_BEHAVIOUR, payloadStart);
        }
        return false;
    }
    if (serialization)
        serialization->deserialize(this);
    node->addAnimator(behaviour);
    behaviour->drop();
    return true;
}
