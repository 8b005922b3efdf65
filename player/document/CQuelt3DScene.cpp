#include "player/document/CQuelt3DScene.h"

#include "engine/scene/ISceneManager.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"

using namespace tarn;

CQuelt3DScene::CQuelt3DScene(scene::ISceneManager* manager)
    : CQueltScene(manager), SettingsA(4), SettingsB(256), SettingsC(1000), SettingsD(0.8f), SettingsE(1),
      SettingsF(false), SettingsG(true)
{
}

void CQuelt3DScene::serialize(CQueltSerializer& writer)
{
    CQueltScene::serialize(writer);
    writer.openChunk(EDC_SCENE_CAMERA_DEFAULTS);
    writer.writeVector3df(DefaultCameraPosition);
    writer.writeVector3df(DefaultCameraTarget);
    writer.closeChunk(EDC_SCENE_CAMERA_DEFAULTS);
    writer.openChunk(EDC_SCENE_SETTINGS);
    writer.writeS32(SettingsA);
    writer.writeS32(SettingsB);
    writer.writeS32(SettingsC);
    writer.writeF32(SettingsD);
    writer.writeS32(SettingsE);
    writer.writeBool(SettingsF);
    writer.writeBool(SettingsG);
    writer.closeChunk(EDC_SCENE_SETTINGS);
    writeSceneNodes(writer);
}

void CQuelt3DScene::deserialize(CQueltDeserializer& reader, bool isReload)
{
    CQueltChunkWalk walk(reader);
    if (walk.isSkipped())
        return;
    CQueltScene::deserialize(reader, isReload);
    while (walk.next()) {
        const u16 tag = walk.getTag();
        if (tag == EDC_SCENE_NODES) {
            reader.readSceneNodes(SceneManager ? SceneManager->getRootSceneNode() : nullptr, SceneManager);
        } else if (tag == EDC_SCENE_SETTINGS && !isReload) {
            readSettings(reader);
        } else if (tag == EDC_SCENE_CAMERA_DEFAULTS && !isReload) {
            reader.readVector3df(DefaultCameraPosition);
            reader.readVector3df(DefaultCameraTarget);
        } else {
            reader.skipChunk();
        }
    }
}

void CQuelt3DScene::readSettings(CQueltDeserializer& reader)
{
    SettingsA = reader.readS32();
    SettingsB = reader.readS32();
    SettingsC = reader.readS32();
    SettingsD = reader.readF32();
    SettingsE = reader.readS32();
    SettingsF = reader.readBool();
    SettingsG = reader.readBool();
}
