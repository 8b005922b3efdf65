// A scene whose driver has a stencil buffer and records shadow volumes, and animated meshes
// for the animated mesh and shadow node tests.
#ifndef TARN_TESTS_SCENE_ANIMATED_NODE_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_ANIMATED_NODE_TEST_SUPPORT_H

#include <algorithm>
#include <vector>

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"

#include "engine/scene/meshes/SAnimatedMesh.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

namespace scenetest {

class CStencilDriver : public CRecordingDriver
{
public:
    CStencilDriver(io::IFileSystem* fileSystem) : CRecordingDriver(fileSystem, {800, 600}) {}

    bool queryFeature(video::E_VIDEO_DRIVER_FEATURE feature) const override
    {
        return feature == video::EVDF_STENCIL_BUFFER;
    }

    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail) override
    {
        CRecordingDriver::drawStencilShadowVolume(triangles, count, zfail);
        Volumes.push_back(std::vector<core::vector3df>(triangles, triangles + count));
    }

    std::vector<std::vector<core::vector3df>> Volumes;
};

class StencilSceneFixture : public ::testing::Test
{
protected:
    StencilSceneFixture()
        : FileSystem(io::createFileSystem()), Driver(new CStencilDriver(FileSystem)),
          Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr))
    {
        setVirtualTime(1000);
    }

    ~StencilSceneFixture() override
    {
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    io::IFileSystem* FileSystem;
    CStencilDriver* Driver;
    scene::ISceneManager* Manager;
};

// An animated mesh of frameCount frames, all the same one-triangle mesh; the caller drops it.
inline scene::SAnimatedMesh* framedMesh(u32 frameCount)
{
    scene::SMesh* triangle =
        meshOf(bufferOf({core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)}, {0, 1, 2}));
    scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh;
    for (u32 i = 0; i < frameCount; ++i)
        mesh->addMesh(triangle);
    triangle->drop();
    return mesh;
}

// Loads the model through the manager's getMesh from a copy of the bytes named name.
inline scene::IAnimatedMesh* loadModel(scene::ISceneManager* manager, io::IFileSystem* fileSystem,
                                       const std::vector<u8>& bytes, const char* name)
{
    u8* copy = new u8[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    io::IReadFile* file = fileSystem->createMemoryReadFile(copy, static_cast<s32>(bytes.size()), name, true);
    scene::IAnimatedMesh* mesh = manager->getMesh(file);
    file->drop();
    return mesh;
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_ANIMATED_NODE_TEST_SUPPORT_H
