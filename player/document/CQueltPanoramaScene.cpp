#include "player/document/CQueltPanoramaScene.h"

#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/ITexture.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"

using namespace tarn;

CQueltPanoramaScene::CQueltPanoramaScene(scene::ISceneManager* manager)
    : CQueltScene(manager), Segments1(32), Segments2(32), MeshNode(nullptr), Texture(nullptr), ViewValue1(1),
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
