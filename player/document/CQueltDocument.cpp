#include "player/document/CQueltDocument.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/device/TarnwickDevice.h"
#include "engine/io/CLimitReadFile.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltPanoramaScene.h"
#include "player/document/EDocumentChunk.h"
#include "sound/ISoundEngine.h"

using namespace tarn;

CQueltDocument::CQueltDocument(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine)
    : StartSceneIndex(-1), StartSceneNamed(false), Device(device), SoundEngine(soundEngine), CreationTable(nullptr)
{
    if (Device)
        Device->grab();
    if (SoundEngine)
        SoundEngine->grab();
}

CQueltDocument::~CQueltDocument()
{
    for (u32 i = 0; i < Scenes.size(); ++i)
        Scenes[i]->drop();
    if (Device)
        Device->drop();
    if (SoundEngine)
        SoundEngine->drop();
}

CQueltScene* CQueltDocument::getScene(s32 index) const
{
    return index >= 0 && index < getSceneCount() ? Scenes[index] : nullptr;
}

CQueltDeserializer* CQueltDocument::createReader(io::IReadFile* file)
{
    CQueltDeserializer* reader = new CQueltDeserializer(file, Device, SoundEngine);
    reader->setCreationTable(CreationTable);
    reader->setKeepsUnloadedPictures(KeepsUnloadedPictures);
    reader->setPictureNames(PictureNames);
    reader->setKeepsRootTransform(KeepsRootTransform);
    reader->setKeepsPassedOverChunks(KeepsPassedOverChunks);
    reader->setNodesWithoutOwnBehaviourChunks(NodesWithoutOwnBehaviourChunks);
    return reader;
}

scene::ISceneManager* CQueltDocument::createSceneManager()
{
    scene::ISceneManager* deviceManager = Device ? Device->getSceneManager() : nullptr;
    return deviceManager ? deviceManager->createNewSceneManager(false) : nullptr;
}

s32 CQueltDocument::openDocument(CQueltDeserializer& reader)
{
    u32 version = 0;
    if (!reader.readHeader(version))
        return ELR_BAD_HEADER;
    c8 characters[4];
    std::memcpy(characters, &version, sizeof(characters));
    if (checkVersion(characters) == 1)
        return ELR_TOO_NEW;
    return reader.openChunk() == EDC_DOCUMENT ? ELR_OK : ELR_BAD_HEADER;
}

s32 CQueltDocument::load(io::IReadFile* file)
{
    if (!file)
        return ELR_NO_FILE;
    CQueltDeserializer* reader = createReader(file);
    const s32 result = openDocument(*reader);
    if (result == ELR_OK) {
        readEmbeddedFilesFirst(*reader);
        readDocumentChunks(*reader);
        Damage = reader->getDamage();
    }
    reader->drop();
    if (result != ELR_OK)
        return result;
    if (StartSceneIndex >= getSceneCount())
        StartSceneIndex = 0;
    FileName = file->getFileName();
    return ELR_OK;
}

// Embedded textures, sounds and meshes must be known before any scene refers to them.
void CQueltDocument::readEmbeddedFilesFirst(CQueltDeserializer& reader)
{
    reader.skipChunk();
    if (reader.openChunk() == EDC_EMBEDDED_FILES)
        readEmbeddedFiles(reader);
    reader.rewind();
    u32 version = 0;
    reader.readHeader(version);
    reader.openChunk();
}

void CQueltDocument::readEmbeddedFiles(CQueltDeserializer& reader)
{
    CQueltChunkWalk walk(reader);
    while (walk.next()) {
        if (walk.getTag() == EDC_EMBEDDED_FILE)
            readEmbeddedFile(reader, walk.getChildEnd());
        else
            reader.skipChunk();
    }
}

// The content size is cut to the entry, so no buffer or file window reaches past it.
void CQueltDocument::readEmbeddedFile(CQueltDeserializer& reader, s32 entryEnd)
{
    const s32 flags = reader.readS32();
    core::stringc name;
    reader.readString(name);
    const s32 storedSize = reader.readS32();
    const s32 size = std::min(storedSize, std::max(0, entryEnd - reader.getPosition()));
    if (size > 0) {
        const bool added = ((flags & EEFF_TEXTURE) && addEmbeddedTexture(reader, name, size))
            || ((flags & EEFF_SOUND) && addEmbeddedSound(reader, name, size));
        if (!added && (flags & EEFF_SKINNED_MESH))
            addEmbeddedSkinnedMesh(reader, name, size);
    }
    reader.seekTo(entryEnd);
}

// A file of the same name on disk replaces the embedded bytes, unless the name holds '#'.
bool CQueltDocument::addEmbeddedTexture(CQueltDeserializer& reader, const core::stringc& name, s32 size)
{
    video::IVideoDriver* driver = Device ? Device->getVideoDriver() : nullptr;
    if (!driver || driver->findTexture(name.c_str()))
        return false;
    if (name.findFirst('#') < 0 && Device->getFileSystem()->existFile(name) && driver->getTexture(name))
        return true;
    io::IReadFile* window = new io::CLimitReadFile(reader.getReadFile(), size, name.c_str());
    driver->getTexture(window);
    window->drop();
    return true;
}

bool CQueltDocument::addEmbeddedSound(CQueltDeserializer& reader, const core::stringc& name, s32 size)
{
    if (!SoundEngine || SoundEngine->findSource(name.c_str(), false))
        return false;
    std::vector<u8> content(static_cast<size_t>(size));
    const s32 read = reader.readBytes(content.data(), static_cast<u32>(size));
    SoundEngine->addMemorySource(content.data(), read, name.c_str(), true);
    return true;
}

void CQueltDocument::addEmbeddedSkinnedMesh(CQueltDeserializer& reader, const core::stringc& name, s32 size)
{
    scene::ISceneManager* manager = Device ? Device->getSceneManager() : nullptr;
    scene::IMeshCache* cache = manager ? manager->getMeshCache() : nullptr;
    if (!cache || cache->findMeshByName(name.c_str()))
        return;
    if (scene::CSkinnedMesh* mesh = reader.readSkinnedMesh(size)) {
        cache->addMesh(name.c_str(), mesh);
        mesh->drop();
    }
}

void CQueltDocument::readDocumentChunks(CQueltDeserializer& reader)
{
    CQueltChunkWalk walk(reader);
    while (walk.next()) {
        switch (walk.getTag()) {
        case EDC_SCENE:
            readScene(reader);
            break;
        case EDC_PUBLISH_SETTINGS: {
            SPublishSettings settings;
            settings.read(reader);
            PublishSettings = settings;
            break;
        }
        case EDC_DOCUMENT_SCRIPT:
            reader.readS32();
            reader.readString(Script);
            break;
        case EDC_START_SCENE:
            StartSceneIndex = reader.readS32();
            StartSceneNamed = true;
            break;
        default:
            reader.skipChunk();
            break;
        }
    }
}

void CQueltDocument::readScene(CQueltDeserializer& reader)
{
    const s32 kind = reader.readS32();
    if (kind != ESK_3D && kind != ESK_PANORAMA) {
        reader.skipChunk();
        return;
    }
    scene::ISceneManager* manager = createSceneManager();
    CQueltScene* scene = kind == ESK_3D ? static_cast<CQueltScene*>(new CQuelt3DScene(manager))
                                        : static_cast<CQueltScene*>(new CQueltPanoramaScene(manager, CreationTable));
    if (manager)
        manager->drop();
    scene->deserialize(reader, false);
    Scenes.push_back(scene);
}

s32 CQueltDocument::reloadScene(io::IReadFile* file, CQueltScene* scene)
{
    if (!file)
        return ELR_NO_FILE;
    if (!scene || scene->getSceneKind() != ESK_3D)
        return ELR_NO_SCENE;
    const s32 index = Scenes.linear_search(scene);
    if (index < 0)
        return ELR_NO_SCENE;
    CQueltDeserializer* reader = createReader(file);
    s32 result = openDocument(*reader);
    if (result == ELR_OK)
        result = readSceneAgain(*reader, scene, index);
    reader->drop();
    return result;
}

// Scenes of unknown kind were not loaded, so they do not count.
s32 CQueltDocument::readSceneAgain(CQueltDeserializer& reader, CQueltScene* scene, s32 index)
{
    CQueltChunkWalk walk(reader);
    s32 sceneIndex = 0;
    while (walk.next()) {
        const s32 kind = walk.getTag() == EDC_SCENE ? reader.readS32() : -1;
        if (kind != ESK_3D && kind != ESK_PANORAMA) {
            reader.skipChunk();
            continue;
        }
        if (sceneIndex++ != index || kind != scene->getSceneKind()) {
            reader.skipChunk();
            continue;
        }
        scene::ISceneManager* manager = createSceneManager();
        scene->setSceneManager(manager);
        if (manager)
            manager->drop();
        scene->deserialize(reader, true);
        return ELR_OK;
    }
    return ELR_NO_SCENE;
}
