// The document writer's materials, meshes, node trees and behaviours.
#include "player/document/CQueltSerializer.h"

#include "engine/scene/meshes/IMesh.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/CQueltPassedOverChunkHolder.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/IQueltMeshNodeMaterials.h"
#include "player/document/IQueltMetaDataContainer.h"
#include "player/document/IQueltSerializationSupport.h"

using namespace tarn;

namespace {

// Behaviours have the animator type ids 100 to 116; engine animators have others.
const s32 FIRST_BEHAVIOUR_TYPE = 100;
const s32 LAST_BEHAVIOUR_TYPE = 116;

// What the writer stores of a node beside its header, behaviours and children.
enum E_NODE_CONTENT
{
    // Engine nodes: the materials only.
    ENC_MATERIALS,
    ENC_PAYLOAD_AND_MATERIALS,
    ENC_PAYLOAD,
    // Mesh and sky box: the payload, their own materials, the metadata.
    ENC_MESH_PAYLOAD
};

E_NODE_CONTENT nodeContentOf(u32 type)
{
    switch (type) {
    case ESNT_AUTHORED_PARTICLE_SYSTEM:
    case ESNT_PATH:
    case ESNT_AUTHORED_BILLBOARD:
    case ESNT_2D_MOBILE_INPUT:
    case ESNT_AUTHORED_ANIMATED_MESH:
    case ESNT_2D_OVERLAY:
    case ESNT_3D_SOUND:
    case ESNT_AUTHORED_DUMMY_TRANSFORMATION:
        return ENC_PAYLOAD_AND_MATERIALS;
    case ESNT_AUTHORED_LIGHT:
    case ESNT_HOTSPOT:
    case ESNT_AUTHORED_CAMERA:
        return ENC_PAYLOAD;
    case ESNT_AUTHORED_MESH:
    case ESNT_AUTHORED_SKY_BOX:
        return ENC_MESH_PAYLOAD;
    default:
        return ENC_MATERIALS;
    }
}

u32 vertexChunkTag(video::E_VERTEX_TYPE type)
{
    switch (type) {
    case video::EVT_STANDARD: return EDC_VERTICES_STANDARD;
    case video::EVT_2TCOORDS: return EDC_VERTICES_2TCOORDS;
    case video::EVT_TANGENTS: return EDC_VERTICES_TANGENTS;
    }
    return 0;
}

} // namespace

void CQueltSerializer::writeMaterial(const video::SMaterial& material)
{
    writeS32(static_cast<s32>(material.MaterialType));
    writeS32(static_cast<s32>(material.AmbientColor.color));
    writeS32(static_cast<s32>(material.DiffuseColor.color));
    writeS32(static_cast<s32>(material.EmissiveColor.color));
    writeS32(static_cast<s32>(material.SpecularColor.color));
    writeF32(material.Shininess);
    writeF32(material.MaterialTypeParam);
    writeF32(material.MaterialTypeParam2);
    writeBool(material.Wireframe);
    writeBool(material.GouraudShading);
    writeBool(material.Lighting);
    writeBool(material.ZWriteEnable);
    writeU8(material.ZBuffer);
    writeBool(material.BackfaceCulling);
    writeBool(material.FrontfaceCulling);
    writeBool(material.FogEnable);
    writeBool(material.NormalizeNormals);
    for (const video::SMaterialLayer& layer : material.TextureLayer) {
        writeTextureReference(layer.Texture);
        writeBool(layer.BilinearFilter);
        writeBool(layer.TrilinearFilter);
        writeBool(layer.AnisotropicFilter);
        writeU16(static_cast<u16>(layer.TextureWrap));
    }
}

// Vertices and indices are written as they lie in memory.
void CQueltSerializer::writeMeshBuffer(scene::IMeshBuffer* buffer, bool withMaterial)
{
    if (!buffer)
        return;
    writeBox3df(buffer->getBoundingBox());
    if (withMaterial) {
        openChunk(EDC_MATERIAL);
        writeMaterial(buffer->getMaterial());
        closeChunk(EDC_MATERIAL);
    }
    openChunk(EDC_INDICES);
    writeBytes(buffer->getIndices(), buffer->getIndexCount() * sizeof(u16));
    closeChunk(EDC_INDICES);

    const u32 tag = vertexChunkTag(buffer->getVertexType());
    if (tag == 0)
        return;
    openChunk(static_cast<u16>(tag));
    writeBytes(buffer->getVertices(), buffer->getVertexCount() * scene::vertexStride(buffer->getVertexType()));
    closeChunk(static_cast<u16>(tag));
}

void CQueltSerializer::writeMesh(scene::IMesh* mesh)
{
    if (!mesh)
        return;
    writeBox3df(mesh->getBoundingBox());
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        openChunk(EDC_MESH_BUFFER);
        writeMeshBuffer(mesh->getMeshBuffer(i), true);
        closeChunk(EDC_MESH_BUFFER);
    }
}

void CQueltSerializer::writeSceneNode(scene::ISceneNode* node, scene::ISceneManager* sceneManager)
{
    if (!node || node->isDebugObject())
        return;
    openChunk(EDC_NODE);
    writeNodeHeader(node);
    if (!node->getParent()) {
        // The scene's root carries the scene's ambient light.
        openChunk(EDC_NODE_DATA);
        writeColorf(sceneManager ? sceneManager->getAmbientLight() : video::SColorf());
        closeChunk(EDC_NODE_DATA);
    }
    writeNodeContent(node);
    writeBehaviours(node);
    for (scene::ISceneNode* child : node->getChildren())
        writeSceneNode(child, sceneManager);
    closeChunk(EDC_NODE);
}

void CQueltSerializer::writeNodeHeader(scene::ISceneNode* node)
{
    writeS32(static_cast<s32>(node->getType()));
    writeS32(node->getID());
    writeString(node->getName());
    writeVector3df(node->getPosition());
    writeVector3df(node->getRotation());
    writeVector3df(node->getScale());
    writeBool(node->isVisible());
    writeS32(static_cast<s32>(node->getAutomaticCulling()));
}

void CQueltSerializer::writeNodeContent(scene::ISceneNode* node)
{
    const E_NODE_CONTENT content = nodeContentOf(node->getType());
    if (content == ENC_MATERIALS) {
        writeNodeMaterials(node);
        return;
    }

    openChunk(EDC_NODE_DATA);
    if (IQueltSerializationSupport* payload = dynamic_cast<IQueltSerializationSupport*>(node))
        payload->serialize(this);
    closeChunk(EDC_NODE_DATA);

    if (content == ENC_PAYLOAD_AND_MATERIALS)
        writeNodeMaterials(node);
    if (content != ENC_MESH_PAYLOAD)
        return;

    const IQueltMeshNodeMaterials* materials = dynamic_cast<IQueltMeshNodeMaterials*>(node);
    if (!materials || materials->writesOwnMaterials())
        writeNodeMaterials(node);
    IQueltMetaDataContainer* metaData = dynamic_cast<IQueltMetaDataContainer*>(node);
    if (WriteMetaData && metaData && metaData->getEntryCount() > 0)
        metaData->serialize(*this);
}

void CQueltSerializer::writeNodeMaterials(scene::ISceneNode* node)
{
    for (u32 i = 0; i < node->getMaterialCount(); ++i) {
        const video::SMaterial material = node->getMaterial(i);
        openChunk(EDC_MATERIAL);
        writeMaterial(material);
        closeChunk(EDC_MATERIAL);
    }
}

void CQueltSerializer::writeBehaviours(scene::ISceneNode* node)
{
    if (!node)
        return;
    for (scene::ISceneNodeAnimator* animator : node->getAnimators()) {
        if (UnwrittenBehaviours && UnwrittenBehaviours->count(animator))
            continue;
        if (const auto* passedOver = dynamic_cast<CQueltPassedOverChunkHolder*>(animator)) {
            writePassedOverChunk(passedOver->getChunk());
            continue;
        }
        const s32 type = animator->getType();
        openChunk(EDC_BEHAVIOUR);
        writeS32(type);
        IQueltSerializationSupport* behaviour = dynamic_cast<IQueltSerializationSupport*>(animator);
        if (type >= FIRST_BEHAVIOUR_TYPE && type <= LAST_BEHAVIOUR_TYPE && behaviour)
            behaviour->serialize(this);
        closeChunk(EDC_BEHAVIOUR);
    }
}
