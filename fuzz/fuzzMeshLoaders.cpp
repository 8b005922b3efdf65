#include "fuzz/fuzzMeshLoaders.h"

#include <cstring>
#include <initializer_list>

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/IAnimatedMeshMD3.h"
#include "engine/scene/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CNullDriver.h"

namespace tarn {
namespace fuzz {

namespace {

// Reads every vertex and index, so a wrong count shows up under the sanitizers.
f32 touchMesh(const scene::IMesh* mesh)
{
    f32 sum = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        for (u32 v = 0; v < buffer->getVertexCount(); ++v)
            sum += buffer->getPosition(v).X + buffer->getNormal(v).Y + buffer->getTCoords(v).X;
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            sum += buffer->getPosition(buffer->getIndices()[i]).Z;
    }
    return sum;
}

void walkFrames(scene::IAnimatedMesh* mesh)
{
    const s32 frames[] = {0, 1, 2, 3, 5, 6, 7, 40, -1, 1000000};
    volatile f32 sum = 0;
    for (s32 frame : frames) {
        if (scene::IMesh* atFrame = mesh->getMesh(frame, 255, 0, frame))
            sum = sum + touchMesh(atFrame);
        if (mesh->getMeshType() == scene::EAMT_MD3) {
            auto* md3 = static_cast<scene::IAnimatedMeshMD3*>(mesh);
            md3->setFrameShift(frame & 3, (frame & 1) != 0);
            if (scene::SMD3QuaterionTagList* tags = md3->getTags(frame, 255, -1, -1))
                for (u32 t = 0; t < tags->size(); ++t)
                    sum = sum + (*tags)[t].position.X;
        }
    }
}

} // namespace

void fuzzMeshLoaders(const u8* data, std::size_t size)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(64, 64));
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);

    for (const c8* name : {"fuzz.md2", "fuzz.md3"}) {
        u8* copy = new u8[size + 1];
        if (size)
            std::memcpy(copy, data, size);
        io::IReadFile* file = fileSystem->createMemoryReadFile(copy, static_cast<s32>(size), name, true);
        if (scene::IAnimatedMesh* mesh = manager->getMesh(file))
            walkFrames(mesh);
        file->drop();
    }

    manager->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace fuzz
} // namespace tarn
