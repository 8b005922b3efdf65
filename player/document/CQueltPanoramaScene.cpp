#include "player/document/CQueltPanoramaScene.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/ITexture.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/SQueltCreationTable.h"

using namespace tarn;

namespace {

const f32 CUBE_HALF_SIZE = 50.f;

struct SCubeFace
{
    core::vector3df Corners[4];
    core::vector3df Normal;
    core::vector2df TexCoords[4];
};

// Unit-cube faces with normals facing inwards, each drawn as the triangles 0 1 2 and 0 2 3.
const SCubeFace CUBE_FACES[6] = {
    {{{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}, {0, 0, -1}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {{{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {1, 0, 0}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, {0, 0, 1}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {{{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}}, {-1, 0, 0}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {{{1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {0, -1, 0}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    {{{1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {0, 1, 0}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
};

scene::SMeshBuffer* createFaceBuffer(const SCubeFace& face)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    buffer->BoundingBox.reset(core::vector3df(0, 0, 0));
    for (u32 i = 0; i < 4; ++i) {
        const core::vector3df position = face.Corners[i] * CUBE_HALF_SIZE;
        const core::vector3df& normal = face.Normal;
        const core::vector2df& uv = face.TexCoords[i];
        buffer->Vertices.push_back(video::S3DVertex(position.X, position.Y, position.Z, normal.X, normal.Y, normal.Z,
                                                    video::SColor(0xFFFFFFFF), uv.X, uv.Y));
        buffer->BoundingBox.addInternalPoint(position);
    }
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    for (u16 index : indices)
        buffer->Indices.push_back(index);
    return buffer;
}

scene::SMesh* createCubeMesh()
{
    scene::SMesh* mesh = new scene::SMesh();
    for (const SCubeFace& face : CUBE_FACES) {
        scene::SMeshBuffer* buffer = createFaceBuffer(face);
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace

CQueltPanoramaScene::CQueltPanoramaScene(scene::ISceneManager* manager, const SQueltCreationTable* creationTable)
    : CQueltScene(manager), CreationTable(creationTable), Segments1(32), Segments2(32), MeshNode(nullptr), Texture(nullptr), ViewValue1(1),
      ViewValue2(100), ViewFlag(true)
{
}

CQueltPanoramaScene::~CQueltPanoramaScene()
{
    releaseNodes();
    if (Texture)
        Texture->drop();
}

void CQueltPanoramaScene::releaseNodes()
{
    if (MeshNode)
        MeshNode->drop();
    MeshNode = nullptr;
    for (u32 i = 0; i < Hotspots.size(); ++i)
        Hotspots[i]->drop();
    Hotspots.clear();
}

void CQueltPanoramaScene::resetContent()
{
    CQueltScene::resetContent();
    releaseNodes();
    if (!SceneManager || !CreationTable || !CreationTable->CreateGeneratedMeshNode)
        return;
    scene::SMesh* cube = createCubeMesh();
    MeshNode = CreationTable->CreateGeneratedMeshNode(SceneManager->getRootSceneNode(), SceneManager, cube);
    cube->drop();
}

void CQueltPanoramaScene::serialize(CQueltSerializer& writer)
{
    CQueltScene::serialize(writer);
    writer.openChunk(EDC_PANORAMA_SEGMENTS);
    writer.writeS32(Segments1);
    writer.writeS32(Segments2);
    writer.closeChunk(EDC_PANORAMA_SEGMENTS);
    writer.openChunk(EDC_PANORAMA_VIEW);
    writer.writeS32(ViewValue1);
    writer.writeS32(ViewValue2);
    writer.writeBool(ViewFlag);
    writer.closeChunk(EDC_PANORAMA_VIEW);
    writer.openChunk(EDC_PANORAMA_TEXTURE);
    writer.writeTextureReference(Texture);
    writer.closeChunk(EDC_PANORAMA_TEXTURE);
    writeSceneNodes(writer);
}

void CQueltPanoramaScene::deserialize(CQueltDeserializer& reader, bool)
{
    CQueltChunkWalk walk(reader);
    if (walk.isSkipped())
        return;
    CQueltScene::deserialize(reader, false);
    while (walk.next()) {
        switch (walk.getTag()) {
        case EDC_SCENE_NODES:
            reader.readSceneNodes(SceneManager ? SceneManager->getRootSceneNode() : nullptr, SceneManager);
            findMeshNodeAndHotspots();
            break;
        case EDC_PANORAMA_SEGMENTS:
            Segments1 = reader.readS32();
            Segments2 = reader.readS32();
            break;
        case EDC_PANORAMA_VIEW:
            ViewValue1 = reader.readS32();
            ViewValue2 = reader.readS32();
            ViewFlag = reader.readBool();
            break;
        case EDC_PANORAMA_TEXTURE: {
            video::ITexture* texture = reader.readTextureReference();
            if (texture)
                texture->grab();
            if (Texture)
                Texture->drop();
            Texture = texture;
            break;
        }
        default:
            reader.skipChunk();
            break;
        }
    }
}

void CQueltPanoramaScene::serializeAttributes(io::IAttributes* out) const
{
    out->addInt("Segments1", Segments1);
    out->addInt("Segments2", Segments2);
    out->addInt("ViewValue1", ViewValue1);
    out->addInt("ViewValue2", ViewValue2);
    out->addBool("ViewFlag", ViewFlag);
    out->addTexture("Texture", Texture);
}

void CQueltPanoramaScene::deserializeAttributes(io::IAttributes* in)
{
    Segments1 = in->getAttributeAsInt("Segments1");
    Segments2 = in->getAttributeAsInt("Segments2");
    ViewValue1 = in->getAttributeAsInt("ViewValue1");
    ViewValue2 = in->getAttributeAsInt("ViewValue2");
    ViewFlag = in->getAttributeAsBool("ViewFlag");
    video::ITexture* texture = in->getAttributeAsTexture("Texture");
    if (texture)
        texture->grab();
    if (Texture)
        Texture->drop();
    Texture = texture;
}

void CQueltPanoramaScene::findMeshNodeAndHotspots()
{
    if (!SceneManager)
        return;
    releaseNodes();
    MeshNode = SceneManager->getSceneNodeFromType(static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_MESH));
    if (MeshNode)
        MeshNode->grab();
    SceneManager->getSceneNodesFromType(static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_HOTSPOT), Hotspots);
    for (u32 i = 0; i < Hotspots.size(); ++i)
        Hotspots[i]->grab();
}
