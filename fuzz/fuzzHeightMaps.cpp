#include "fuzz/fuzzHeightMaps.h"

#include <cstring>

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/CDynamicMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/collision/CTerrainTriangleSelector.h"
#include "engine/scene/effects/CTerrainSceneNode.h"
#include "engine/video/CNullDriver.h"

namespace tarn {
namespace fuzz {

namespace {

// Reads every height, patch and triangle the terrain hands out.
void walkTerrain(scene::CTerrainSceneNode* terrain)
{
    volatile f32 sum = 0;
    for (f32 x = -1.0f; x < 40.0f; x += 3.5f)
        sum = sum + terrain->getHeight(x, 40.0f - x);

    core::array<u32> indices;
    const s32 perSide = terrain->getPatchCountPerSide();
    const u32 vertexCount = terrain->getRenderBuffer()->getVertexCount();
    for (s32 px = 0; px < perSide; ++px)
        for (s32 pz = 0; pz < perSide; ++pz)
            for (s32 level = -1; level < 4; ++level) {
                const s32 count = terrain->getPatchIndices(indices, px, pz, level);
                for (s32 i = 0; i < count; ++i)
                    if (indices[static_cast<u32>(i)] >= vertexCount)
                        __builtin_trap();
            }
    terrain->updateDrawIndices();

    scene::CDynamicMeshBuffer copy(video::EVT_2TCOORDS, video::EIT_16BIT);
    terrain->fillBufferForLOD(copy, 1);

    scene::CTerrainTriangleSelector selector(terrain, 0);
    core::triangle3df triangles[64];
    s32 written = 0;
    selector.getTriangles(triangles, 64, written);
}

io::IReadFile* copyOf(const u8* data, std::size_t size, const c8* name)
{
    u8* copy = new u8[size + 1];
    if (size)
        std::memcpy(copy, data, size);
    return io::createMemoryReadFile(copy, static_cast<s32>(size), name, true);
}

} // namespace

void fuzzHeightMaps(const u8* data, std::size_t size)
{
    if (size < 2)
        return;
    const u8 format = data[0];
    const s32 bitsPerPixel[] = {8, 16, 32, 24};
    const s32 patchSizes[] = {3, 5, 9, 17};
    const s32 bits = bitsPerPixel[format & 3];
    const bool signedData = (format & 4) != 0;
    const bool floatData = (format & 8) != 0;
    const bool image = (format & 16) != 0;
    const s32 patchSize = patchSizes[(format >> 5) & 3];
    const s32 width = data[1];

    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(64, 64));
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    scene::CTerrainSceneNode* terrain =
        new scene::CTerrainSceneNode(nullptr, manager, fileSystem, -1, 4, patchSize);

    io::IReadFile* file = copyOf(data + 2, size - 2, image ? "fuzz.pgm" : "fuzz.raw");
    const bool loaded = image ? terrain->loadHeightMap(file) : terrain->loadRawHeightMap(file, bits, signedData,
                                                                                          floatData, width);
    file->drop();
    if (loaded)
        walkTerrain(terrain);

    terrain->drop();
    manager->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace fuzz
} // namespace tarn
