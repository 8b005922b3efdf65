// A scene manager over the null driver, meshes loaded from bytes and meshes written to
// bytes: shared by the loader and writer tests and the fuzz seed generator.
#ifndef TARN_TESTS_SCENE_LOADERS_MESH_FILE_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_LOADERS_MESH_FILE_TEST_SUPPORT_H

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/io/IFileSystem.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/scene/loaders/IMeshWriter.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/meshes/SSkinMeshBuffer.h"
#include "engine/video/CNullDriver.h"
#include "tests/engine/video/imageTestFiles.h"

namespace meshfiletest {

using namespace tarn;
typedef std::vector<u8> Bytes;

inline Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline std::string textOf(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A file system, a null driver and a scene manager, dropped together.
struct SSceneFixture
{
    SSceneFixture()
        : FileSystem(io::createFileSystem()),
          Driver(video::createNullDriver(FileSystem, core::dimension2d<s32>(64, 64))),
          Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr))
    {
    }
    ~SSceneFixture()
    {
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }
    SSceneFixture(const SSceneFixture&) = delete;
    SSceneFixture& operator=(const SSceneFixture&) = delete;

    io::IReadFile* memoryFile(const Bytes& bytes, const c8* name)
    {
        u8* copy = new u8[bytes.size() + 1];
        if (!bytes.empty())
            std::memcpy(copy, bytes.data(), bytes.size());
        return FileSystem->createMemoryReadFile(copy, static_cast<s32>(bytes.size()), name, true);
    }

    // The mesh the scene manager's loaders make of the bytes; it stays in the mesh cache.
    scene::IAnimatedMesh* load(const Bytes& bytes, const c8* name)
    {
        io::IReadFile* file = memoryFile(bytes, name);
        scene::IAnimatedMesh* mesh = Manager->getMesh(file);
        file->drop();
        return mesh;
    }

    // The loader's own result (the caller drops it), without the scene manager.
    scene::IAnimatedMesh* loadWith(scene::IMeshLoader* loader, const Bytes& bytes, const c8* name = "mesh")
    {
        io::IReadFile* file = memoryFile(bytes, name);
        scene::IAnimatedMesh* mesh = loader->createMesh(file);
        file->drop();
        return mesh;
    }

    // What the writer of that type makes of the mesh; ok receives writeMesh's answer.
    Bytes write(u32 type, scene::IMesh* mesh, s32 flags = 0, const c8* name = "mesh", bool* ok = nullptr)
    {
        scene::IMeshWriter* writer = Manager->createMeshWriter(type);
        tarn::testing::CMemoryWriteFile file(name);
        const bool written = writer->writeMesh(&file, mesh, flags);
        writer->drop();
        if (ok)
            *ok = written;
        return file.Data;
    }

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    scene::ISceneManager* Manager;
};

template <class TVertex>
TVertex sampleVertex(u32 i)
{
    TVertex v;
    v.Pos.set(0.5f * i, -1.25f + i, 2.0f * i);
    v.Normal.set(0, i % 2 ? 1.f : 0.f, i % 2 ? 0.f : -1.f);
    v.Color = video::SColor(0xFF000000u | (0x102030u * (i + 1)));
    v.TCoords = core::vector2df(0.25f * i, 1.f - 0.125f * i);
    return v;
}

// A quad of four vertices and two triangles.
template <class TVertex>
scene::CMeshBuffer<TVertex>* sampleQuadBuffer()
{
    auto* buffer = new scene::CMeshBuffer<TVertex>();
    for (u32 i = 0; i < 4; ++i)
        buffer->Vertices.push_back(sampleVertex<TVertex>(i));
    for (u16 index : {0, 1, 2, 0, 2, 3})
        buffer->Indices.push_back(index);
    buffer->recalculateBoundingBox();
    return buffer;
}

// The joint of that name of a skinned mesh that a loader made, or null.
inline scene::ISkinnedMesh::SJoint* jointNamed(scene::IAnimatedMesh* mesh, const char* name)
{
    auto* skinned = static_cast<scene::CSkinnedMesh*>(mesh);
    const s32 index = skinned->findJointIndex(name);
    return index < 0 ? nullptr : skinned->getJointList()[index];
}

// Vertex i of a skinned mesh's buffer.
inline const video::S3DVertex& skinVertexOf(const scene::IMeshBuffer* buffer, u32 i)
{
    return *static_cast<const scene::SSkinMeshBuffer*>(buffer)->getVertex(i);
}

// A mesh that takes over the buffers (the caller's references).
inline scene::SMesh* meshOfBuffers(std::initializer_list<scene::IMeshBuffer*> buffers)
{
    scene::SMesh* mesh = new scene::SMesh();
    for (scene::IMeshBuffer* buffer : buffers) {
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

// A mesh of one quad buffer of standard vertices.
inline scene::SMesh* sampleQuadMesh()
{
    return meshOfBuffers({sampleQuadBuffer<video::S3DVertex>()});
}

} // namespace meshfiletest

#endif // TARN_TESTS_SCENE_LOADERS_MESH_FILE_TEST_SUPPORT_H
