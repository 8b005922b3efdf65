#include "player/nodes/CQueltMeshSceneNode.h"

#include "engine/io/IAttributes.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/materialTransparency.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeAttributes.h"

using namespace tarn;

CQueltMeshSceneNode::CQueltMeshSceneNode(scene::ISceneChangeListener* listener, scene::IMesh* mesh,
                                         scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
                                         const core::vector3df& position, const core::vector3df& rotation,
                                         const core::vector3df& scale)
    : scene::IMeshSceneNode(parent, manager, id, position, rotation, scale, listener), Mesh(nullptr),
      GeneratedMesh(nullptr), PassCount(0), ReadOnlyMaterials(false), OccludesLight(true), Collision(true),
      StoredFlag(true)
{
    // A failed allocation lets the mesh go: the destructor does not run.
    try {
        setMesh(mesh);
    } catch (...) {
        releaseMeshes();
        throw;
    }
}

CQueltMeshSceneNode::~CQueltMeshSceneNode()
{
    releaseMeshes();
}

void CQueltMeshSceneNode::releaseMeshes()
{
    if (Mesh)
        Mesh->drop();
    if (GeneratedMesh)
        GeneratedMesh->drop();
    Mesh = nullptr;
    GeneratedMesh = nullptr;
}

scene::E_SCENE_NODE_TYPE CQueltMeshSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_MESH);
}

void CQueltMeshSceneNode::setMesh(scene::IMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
    // One copy per buffer; a missing buffer gets a default material.
    Materials.clear();
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        Materials.push_back(buffer ? buffer->getMaterial() : video::SMaterial());
    }
}

void CQueltMeshSceneNode::setGeneratedMesh(scene::SMesh* mesh)
{
    Materials.clear();
    releaseMeshes();
    if (!mesh)
        return;
    mesh->grab();
    mesh->grab();
    GeneratedMesh = mesh;
    Mesh = mesh;
}

void CQueltMeshSceneNode::setUseGeneratedMesh(bool use)
{
    if (use && !GeneratedMesh) {
        scene::SMesh* mesh = new scene::SMesh();
        setGeneratedMesh(mesh);
        mesh->drop();
    } else if (!use && GeneratedMesh) {
        releaseMeshes();
    }
}

bool CQueltMeshSceneNode::writesOwnMaterials() const
{
    return !GeneratedMesh && (!Mesh || ReadOnlyMaterials);
}

u32 CQueltMeshSceneNode::getMaterialCount() const
{
    if (GeneratedMesh)
        return GeneratedMesh->getMeshBufferCount();
    if (Mesh && ReadOnlyMaterials)
        return Mesh->getMeshBufferCount();
    return Materials.size();
}

video::SMaterial& CQueltMeshSceneNode::getMaterial(u32 index)
{
    if (GeneratedMesh) {
        scene::IMeshBuffer* buffer
            = index < GeneratedMesh->getMeshBufferCount() ? GeneratedMesh->getMeshBuffer(index) : nullptr;
        return buffer ? buffer->getMaterial() : ISceneNode::getMaterial(index);
    }
    if (Mesh && ReadOnlyMaterials && index < Mesh->getMeshBufferCount()) {
        const scene::IMeshBuffer* buffer = Mesh->getMeshBuffer(index);
        ReadOnlyMaterialCopy = buffer ? buffer->getMaterial() : video::SMaterial();
        return ReadOnlyMaterialCopy;
    }
    if (index < Materials.size())
        return Materials[index];
    return ISceneNode::getMaterial(index);
}

const core::aabbox3df& CQueltMeshSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : Box;
}

u32 CQueltMeshSceneNode::sourceMaterialCount() const
{
    if (usesBufferMaterials())
        return Mesh ? Mesh->getMeshBufferCount() : 0;
    return Materials.size();
}

const video::SMaterial* CQueltMeshSceneNode::sourceMaterial(u32 i) const
{
    if (!usesBufferMaterials())
        return i < Materials.size() ? &Materials[i] : nullptr;
    const scene::IMeshBuffer* buffer = Mesh && i < Mesh->getMeshBufferCount() ? Mesh->getMeshBuffer(i) : nullptr;
    return buffer ? &buffer->getMaterial() : nullptr;
}

bool CQueltMeshSceneNode::isTransparent(const video::SMaterial* material) const
{
    return material && video::isTransparentMaterial(SceneManager->getVideoDriver(), *material);
}

void CQueltMeshSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    PassCount = 0;
    bool anySolid = false;
    bool anyTransparent = false;
    const u32 count = sourceMaterialCount();
    for (u32 i = 0; i < count && !(anySolid && anyTransparent); ++i) {
        if (isTransparent(sourceMaterial(i)))
            anyTransparent = true;
        else
            anySolid = true;
    }
    if (anySolid)
        SceneManager->registerForPass(this, scene::ERP_SOLID);
    if (anyTransparent)
        SceneManager->registerForPass(this, scene::ERP_TRANSPARENT);
    ISceneNode::onRegisterSceneNode();
}

void CQueltMeshSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver || !Mesh)
        return;
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == scene::ERP_TRANSPARENT;
    ++PassCount;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    Box = Mesh->getBoundingBox();

    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        const scene::IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        const video::SMaterial* material = sourceMaterial(i);
        if (!buffer || !material || isTransparent(material) != transparentPass)
            continue;
        driver->setMaterial(*material);
        driver->drawMeshBuffer(buffer);
    }
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

void CQueltMeshSceneNode::copyMeshNodeMembersTo(CQueltMeshSceneNode* copy, bool withMetaData) const
{
    copy->ReadOnlyMaterials = ReadOnlyMaterials;
    copy->Materials = Materials;
    if (withMetaData) {
        copy->OccludesLight = OccludesLight;
        copy->Collision = Collision;
        copy->StoredFlag = StoredFlag;
        copy->copyEntriesFrom(const_cast<CQueltMeshSceneNode*>(this));
    }
    if (!GeneratedMesh)
        return;
    scene::SMesh* meshCopy = SceneManager->getMeshManipulator()->copyMesh(GeneratedMesh);
    copy->setGeneratedMesh(meshCopy);
    meshCopy->drop();
}

scene::ISceneNode* CQueltMeshSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                              scene::ISceneChangeListener* listener)
{
    CQueltMeshSceneNode* copy = new CQueltMeshSceneNode(listener, Mesh, newParent ? newParent : Parent,
                                                        newManager ? newManager : SceneManager, ID,
                                                        RelativeTranslation, RelativeRotation, RelativeScale);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copyMeshNodeMembersTo(copy, true);
    });
}

void CQueltMeshSceneNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(Box);
    writer->writeBool(ReadOnlyMaterials);
    writer->writeBool(StoredFlag);
    writer->writeBool(Collision);
    writer->writeBool(OccludesLight);
    if (MeshFileName.size() > 0) {
        writer->openChunk(EDC_MESH_FILE_NAME);
        writer->writeStringc(MeshFileName);
        writer->closeChunk(EDC_MESH_FILE_NAME);
    }
    if (GeneratedMesh) {
        writer->openChunk(EDC_MESH);
        writer->writeMesh(GeneratedMesh);
        writer->closeChunk(EDC_MESH);
    }
}

void CQueltMeshSceneNode::deserialize(CQueltDeserializer* reader)
{
    reader->readBox3df(Box);
    ReadOnlyMaterials = reader->readBool();
    StoredFlag = reader->readBool();
    Collision = reader->readBool();
    OccludesLight = reader->readBool();
    readPayloadChunks(reader);
}

void CQueltMeshSceneNode::readPayloadChunks(CQueltDeserializer* reader)
{
    const s64 payloadEnd = static_cast<s64>(reader->getReadFile()->getPos()) + reader->getBytesLeft();
    CQueltChunkWalk walk(*reader, payloadEnd);
    while (walk.next()) {
        switch (walk.getTag()) {
        case EDC_MESH:
            if (scene::SMesh* mesh = reader->readMesh()) {
                setGeneratedMesh(mesh);
                mesh->drop();
            }
            break;
        case EDC_MESH_FILE_NAME:
            reader->readString(MeshFileName);
            break;
        default:
            reader->skipChunk();
            break;
        }
    }
}

void CQueltMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (wantsEngineForm(options)) {
        ISceneNode::serializeAttributes(out, options);
        if (!out)
            return;
        scene::IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
        const c8* meshName = cache && Mesh ? cache->getMeshName(Mesh) : nullptr;
        out->addString("Mesh", meshName ? meshName : "");
        out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
        return;
    }
    serializeCommonAttributes(this, out);
    if (!out)
        return;
    out->addBool("Collision", Collision);
    out->addBool("OccludesLight", OccludesLight);
}

void CQueltMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (wantsEngineForm(options)) {
        ISceneNode::deserializeAttributes(in, options);
        return;
    }
    if (!in)
        return;
    Collision = in->getAttributeAsBool("Collision");
    OccludesLight = in->getAttributeAsBool("OccludesLight");
    deserializeCommonAttributes(this, in);
}
