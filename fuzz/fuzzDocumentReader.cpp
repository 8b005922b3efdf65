#include "fuzz/fuzzDocumentReader.h"

#include "engine/device/TarnwickDevice.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IVideoDriver.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltMetaDataContainer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/SQueltCreationTable.h"
#include "player/nodes/queltNodeCreators.h"
#include "sound/wavrel.h"

#include <climits>

namespace tarn {
namespace fuzz {

namespace {

void readChunk(CQueltDeserializer& reader, u16 tag);

void walkChildren(CQueltDeserializer& reader)
{
    CQueltChunkWalk walk(reader);
    while (walk.next())
        readChunk(reader, walk.getTag());
}

// Dispatches the chunk whose header was read last.
void readChunk(CQueltDeserializer& reader, u16 tag)
{
    switch (tag) {
    case EDC_MESH:
        reader.readMesh()->drop();
        break;
    case EDC_MESH_BUFFER:
        if (scene::IMeshBuffer* buffer = reader.readMeshBuffer())
            buffer->drop();
        break;
    case EDC_MATERIAL: {
        video::SMaterial material;
        reader.readMaterial(material);
        break;
    }
    case EDC_EMBEDDED_FILE: {
        const s32 flags = reader.readS32();
        core::stringc name;
        reader.readString(name);
        const s32 size = reader.readS32();
        if (flags & EEFF_SKINNED_MESH)
            reader.readSkinnedMesh(size)->drop();
        break;
    }
    case EDC_METADATA: {
        CQueltMetaDataContainer metaData;
        metaData.deserialize(reader);
        break;
    }
    default:
        walkChildren(reader);
        break;
    }
}

// One device with the null driver serves every input, so embedded textures and scene
// managers are made as in the player.
TarnwickDevice* nullDevice()
{
    static TarnwickDevice* device = [] {
        SDeviceCreationParameters params;
        params.DriverType = video::DRIVER_NULL;
        return createDevice(params);
    }();
    return device;
}

// Embedded sounds go to an engine on the null output, so they are decoded without a device.
wavrel::ISoundEngine* nullSoundEngine()
{
    static wavrel::ISoundEngine* engine =
        wavrel::createSoundEngine(wavrel::EOD_NULL, 0, nullptr, wavrel::WAVREL_SDK_VERSION);
    return engine;
}

// Decodes every embedded sound the document added.
void decodeSounds(wavrel::ISoundEngine* engine)
{
    for (s32 i = 0; i < engine->getSourceCount(); ++i)
        engine->getSourceAt(i)->getSampleData();
}

// The authored nodes are made from their payloads; behaviours with their action lists are
// made for the scenes' root nodes and those nodes.
const SQueltNodeType FUZZED_NODE_TYPES[] = {
    {ESNT_2D_OVERLAY, createQuelt2DOverlayNode},
    {ESNT_HOTSPOT, createQueltHotspotNode},
    {ESNT_2D_MOBILE_INPUT, createQuelt2DMobileInputNode},
    {ESNT_AUTHORED_MESH, createQueltMeshSceneNode},
    {ESNT_AUTHORED_SKY_BOX, createQueltSkyBoxSceneNode},
    {ESNT_AUTHORED_DUMMY_TRANSFORMATION, createQueltDummyTransformationSceneNode},
    {ESNT_AUTHORED_CAMERA, createQueltCameraSceneNode},
    {ESNT_AUTHORED_BILLBOARD, createQueltBillboardSceneNode},
    {ESNT_AUTHORED_LIGHT, createQueltLightSceneNode},
    {ESNT_PATH, createQueltPathSceneNode},
    {ESNT_3D_SOUND, createQuelt3DSoundSceneNode},
    {ESNT_AUTHORED_PARTICLE_SYSTEM, createQueltParticleSystemSceneNode},
    {ESNT_AUTHORED_ANIMATED_MESH, createQueltAnimatedMeshSceneNode},
};
const SQueltCreationTable DOCUMENT_TYPES = {
    FUZZED_NODE_TYPES, sizeof(FUZZED_NODE_TYPES) / sizeof(FUZZED_NODE_TYPES[0]), createDocumentBehaviour, nullptr};

// Loads the bytes as a whole document, then reloads its first scene from them keeping what the
// player passes over, as unpacking a document does.
void loadWholeDocument(io::IReadFile* file)
{
    CQueltDocument* document = new CQueltDocument(nullDevice(), nullSoundEngine());
    document->setCreationTable(&DOCUMENT_TYPES);
    document->load(file);
    decodeSounds(nullSoundEngine());
    document->setKeepsPassedOverChunks(true);
    document->reloadScene(file, document->getScene(0));
    document->drop();
    // Each input starts without the textures, meshes and sounds of the last.
    nullDevice()->getVideoDriver()->removeAllTextures();
    nullDevice()->getSceneManager()->getMeshCache()->clear();
    nullSoundEngine()->removeAllSources();
}

} // namespace

void fuzzDocumentReader(const u8* data, std::size_t size)
{
    if (size > INT_MAX)
        return;
    io::IReadFile* file = new io::CMemoryReadFile(data, static_cast<s32>(size), "fuzz/scene.dat", false);
    CQueltDeserializer* reader = new CQueltDeserializer(file, nullptr, nullptr);
    u32 version = 0;
    reader->readHeader(version);
    while (!reader->isEndOfFile())
        readChunk(*reader, reader->openChunk());
    reader->drop();
    file->seek(0);
    loadWholeDocument(file);
    file->drop();
}

} // namespace fuzz
} // namespace tarn
