// Helpers of the authored node tests: a headless device with the null driver, small
// meshes, and a payload round trip through the document writer and reader.
#ifndef TESTS_PLAYER_NODES_NODE_TEST_SUPPORT_H
#define TESTS_PLAYER_NODES_NODE_TEST_SUPPORT_H

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/io/IReadFile.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/IQueltSerializationSupport.h"
#include "player/document/SQueltCreationTable.h"
#include "tests/player/document/documentDevice.h"
#include "tests/game/TempFolder.h"
#include "tests/player/document/documentTestSupport.h"
#include "tests/support/ScopedEnvironment.h"

namespace doctest {

// One triangle per buffer, each buffer with the given material type and diffuse colour
// following its index; one reference for the caller.
inline scene::SMesh* makeTriangleMesh(std::initializer_list<video::E_MATERIAL_TYPE> materialTypes)
{
    scene::SMesh* mesh = new scene::SMesh();
    u32 index = 0;
    for (video::E_MATERIAL_TYPE type : materialTypes) {
        scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
        const f32 x = static_cast<f32>(index);
        buffer->Vertices.push_back(video::S3DVertex(x, 0, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0));
        buffer->Vertices.push_back(video::S3DVertex(x, 1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 1));
        buffer->Vertices.push_back(video::S3DVertex(x + 1, 0, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 1, 0));
        for (u16 i : {0, 1, 2})
            buffer->Indices.push_back(i);
        buffer->Material.MaterialType = type;
        buffer->Material.DiffuseColor = video::SColor(0xFF000000 + index);
        buffer->recalculateBoundingBox();
        mesh->addMeshBuffer(buffer);
        buffer->drop();
        ++index;
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

// What the object's serialize writes.
inline Bytes payloadOf(IQueltSerializationSupport& object)
{
    return writtenBytes([&](CQueltSerializer& writer) { object.serialize(&writer); });
}

// Reads bytes as the payload of object.
inline void readPayload(IQueltSerializationSupport& object, const Bytes& bytes, TarnwickDevice* device)
{
    CQueltDeserializer* reader = readerOver(bytes, "scene.dat", device);
    object.deserialize(reader);
    reader->drop();
}

// Writes the scene below from's root through the document writer and reads it below to's
// root, making the nodes of the given types with the device and sound engine given.
inline void copySceneThroughDocument(scene::ISceneManager* from, scene::ISceneManager* to,
                                     std::initializer_list<SQueltNodeType> types, TarnwickDevice* device = nullptr,
                                     wavrel::ISoundEngine* soundEngine = nullptr)
{
    const Bytes bytes = writtenBytes([&](CQueltSerializer& writer) {
        writer.openChunk(EDC_SCENE_NODES);
        writer.writeSceneNode(from->getRootSceneNode(), from);
        writer.closeChunk(EDC_SCENE_NODES);
    });
    const std::vector<SQueltNodeType> typeList(types);
    const SQueltCreationTable table = {typeList.data(), static_cast<u32>(typeList.size()), nullptr, nullptr};
    u8* copy = new u8[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<s32>(bytes.size()), "scene.dat", true);
    CQueltDeserializer* reader = new CQueltDeserializer(file, device, soundEngine);
    file->drop();
    reader->setCreationTable(&table);
    reader->openChunk();
    reader->readSceneNodes(to->getRootSceneNode(), to);
    reader->drop();
}

// A fresh folder that is the temporary folder ($TMPDIR, %TMP% on Windows) while this lives;
// removed with its files afterwards.
class ScopedTemporaryFolder
{
public:
    const std::filesystem::path& path() const { return Folder.path(); }

private:
    TempFolder Folder;
    ScopedEnvironment Temporary{ScopedEnvironment::temporaryFolderVariable(), Folder.path().string()};
};

class NodeTest : public NullDeviceTest
{
protected:
    explicit NodeTest(core::dimension2d<s32> windowSize = {800, 600})
        : NullDeviceTest(windowSize), SceneManager(Device->getSceneManager()), Root(SceneManager->getRootSceneNode())
    {
    }

    scene::ISceneManager* SceneManager;
    scene::ISceneNode* Root;
};

} // namespace doctest

#endif // TESTS_PLAYER_NODES_NODE_TEST_SUPPORT_H
