#include "fuzz/fuzzMeshLoaders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/IAnimatedMeshMD3.h"
#include "engine/scene/meshes/IMeshCache.h"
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

// MD2 and MD3 meshes clamp any frame number; the other loaders give meshes whose frames
// are asked for only below their count, which a key far out makes huge: the first frames
// and the last are walked.
void walkFrames(scene::IAnimatedMesh* mesh)
{
    volatile f32 sum = 0;
    const bool clampsFrames = mesh->getMeshType() == scene::EAMT_MD2 || mesh->getMeshType() == scene::EAMT_MD3;
    if (!clampsFrames) {
        const u32 count = mesh->getFrameCount();
        const u32 walked = count < 16 ? count : 16;
        for (u32 frame = 0; frame < walked; ++frame)
            sum = sum + touchMesh(mesh->getMesh(static_cast<s32>(frame)));
        if (count > walked)
            sum = sum + touchMesh(mesh->getMesh(static_cast<s32>(count - 1)));
        return;
    }
    const s32 frames[] = {0, 1, 2, 3, 5, 6, 7, 40, -1, 1000000};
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

// A folder of this process for the files that lie beside a mesh, removed at exit.
class CCompanionFolder
{
public:
    CCompanionFolder()
    {
        std::random_device random;
        Path = std::filesystem::temp_directory_path()
               / ("tarn_mesh_fuzz_" + std::to_string(random()) + "_" + std::to_string(random()));
        std::filesystem::create_directories(Path);
    }
    ~CCompanionFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }

    std::filesystem::path Path;
};

const c8* const CompanionNames[] = {"fuzz.material", "fuzz.skeleton"};

bool isCompanion(const c8* name)
{
    for (const c8* companion : CompanionNames)
        if (std::strcmp(name, companion) == 0)
            return true;
    return false;
}

// The name of the mesh whose only companion lies in the folder, written there from the bytes.
std::string writeCompanion(const c8* companionName, const u8* data, std::size_t size)
{
    static CCompanionFolder folder;
    for (const c8* companion : CompanionNames) {
        std::error_code ignored;
        std::filesystem::remove(folder.Path / companion, ignored);
    }
    std::ofstream out(folder.Path / companionName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return (folder.Path / "fuzz.mesh").string();
}

} // namespace

const c8* const MeshFuzzFileNames[] = {"fuzz.md2",  "fuzz.md3",  "fuzz.stl",      "fuzz.obj",     "fuzz.tarnmesh",
                                       "fuzz.oct",  "fuzz.b3d",  "fuzz.ms3d",     "fuzz.x",       "fuzz.mesh",
                                       "fuzz.material", "fuzz.skeleton", "fuzz.csm", "fuzz.lmts", "fuzz.my3d",
                                       "fuzz.dmf"};
const u8 MeshFuzzFileNameCount = sizeof(MeshFuzzFileNames) / sizeof(MeshFuzzFileNames[0]);

void fuzzMeshLoaders(const u8* data, std::size_t size)
{
    if (size == 0)
        return;
    const c8* name = MeshFuzzFileNames[data[0] % MeshFuzzFileNameCount];
    ++data;
    --size;

    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(64, 64));
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);

    // A companion's bytes are a little-endian u16 length, an Ogre mesh of that length and
    // the companion file.
    std::string meshName = name;
    if (isCompanion(name)) {
        const std::size_t meshSize = size < 2 ? 0 : std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        const std::size_t skipped = size < 2 ? size : 2;
        meshName = writeCompanion(name, data + skipped + meshSize, size - skipped - meshSize);
        data += skipped;
        size = meshSize;
    }

    u8* copy = new u8[size + 1];
    if (size)
        std::memcpy(copy, data, size);
    io::IReadFile* file = fileSystem->createMemoryReadFile(copy, static_cast<s32>(size), meshName.c_str(), true);
    if (scene::IAnimatedMesh* mesh = manager->getMesh(file))
        walkFrames(mesh);
    file->drop();

    manager->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace fuzz
} // namespace tarn
