#include "fuzz/fuzzQuake3Level.h"

#include <cstring>

#include "engine/core/tarnMath.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/effects/IQ3LevelMesh.h"
#include "engine/video/CNullDriver.h"

namespace tarn {
namespace fuzz {

namespace {

// Reads every vertex and index; an index past the vertices stops the run.
void touchMesh(const scene::IMesh* mesh)
{
    volatile f32 sum = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        for (u32 v = 0; v < buffer->getVertexCount(); ++v)
            sum = sum + buffer->getPosition(v).X + buffer->getNormal(v).Y + buffer->getTCoords(v).X;
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            if (buffer->getIndices()[i] >= buffer->getVertexCount())
                __builtin_trap();
    }
}

// A node for every shaded surface, animated and drawn once.
void drawShadedSurfaces(scene::ISceneManager* manager, scene::IQ3LevelMesh* level)
{
    scene::IMesh* shaded = level->getMesh(scene::Q3LM_SHADED);
    for (u32 b = 0; b < shaded->getMeshBufferCount(); ++b) {
        scene::IMeshBuffer* buffer = shaded->getMeshBuffer(b);
        const s32 state = core::truncateToS32(buffer->getMaterial().MaterialTypeParam2);
        manager->addQuake3SceneNode(buffer, level->getShader(static_cast<u32>(state)));
    }
    manager->getRootSceneNode()->onAnimate(1250);
    manager->drawAll();
}

} // namespace

void fuzzQuake3Level(const u8* data, std::size_t size)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(64, 64));
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);

    u8* copy = new u8[size + 1];
    if (size)
        std::memcpy(copy, data, size);
    io::IReadFile* file = fileSystem->createMemoryReadFile(copy, static_cast<s32>(size), "fuzz.bsp", true);
    if (scene::IAnimatedMesh* mesh = manager->getMesh(file)) {
        auto* level = static_cast<scene::IQ3LevelMesh*>(mesh);
        for (s32 slot = 0; slot < scene::Q3LM_COUNT; ++slot)
            touchMesh(level->getMesh(slot));
        drawShadedSurfaces(manager, level);
        volatile u32 entities = level->getEntities().size();
        (void)entities;
    }
    file->drop();

    manager->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace fuzz
} // namespace tarn
