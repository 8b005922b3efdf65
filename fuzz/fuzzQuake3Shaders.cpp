#include "fuzz/fuzzQuake3Shaders.h"

#include <vector>

#include "engine/io/IFileSystem.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/effects/CQ3LevelMesh.h"
#include "engine/scene/effects/CQuake3ShaderSceneNode.h"
#include "engine/video/CNullDriver.h"

namespace tarn {
namespace fuzz {

namespace {

// A unit quad with lightmap coordinates, two of its vertices sharing a position.
scene::SMeshBufferLightMap* quad()
{
    scene::SMeshBufferLightMap* buffer = new scene::SMeshBufferLightMap;
    const f32 corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
        video::S3DVertex2TCoords v;
        v.Pos.set(corner[0], corner[1], 0);
        v.Normal.set(0, 0, 1);
        v.Color = video::SColor(255, 80, 80, 80);
        v.TCoords = core::vector2df(corner[0], corner[1]);
        v.TCoords2 = core::vector2df(corner[1], corner[0]);
        buffer->Vertices.push_back(v);
    }
    for (u16 index : {0, 1, 2, 0, 2, 3})
        buffer->Indices.push_back(index);
    return buffer;
}

void runShader(scene::ISceneManager* manager, scene::IMeshBuffer* surface, const scene::quake3::SShader& shader)
{
    scene::ISceneNode* node = manager->addQuake3SceneNode(surface, &shader);
    auto* shaderNode = static_cast<scene::CQuake3ShaderSceneNode*>(node);
    for (u32 timeMs : {0u, 375u, 2500u, 86400000u}) {
        shaderNode->onAnimate(timeMs);
        for (u32 g = 0; g < shaderNode->getMaterialCount(); ++g) {
            core::matrix4 texture;
            shaderNode->updateStage(g, texture);
            shaderNode->getMaterial(g);
        }
    }
    volatile bool transparent = shaderNode->isTransparent();
    (void)transparent;
    manager->drawAll();
    node->remove();
}

} // namespace

void fuzzQuake3Shaders(const u8* data, std::size_t size)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(64, 64));
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    manager->addCameraSceneNode(nullptr, core::vector3df(0.5f, 0.5f, -4), core::vector3df(0.5f, 0.5f, 0));

    std::vector<scene::quake3::SShader> shaders;
    scene::CQ3LevelMesh parser(nullptr, manager);
    parser.parseScript(reinterpret_cast<const c8*>(data), static_cast<u32>(size),
                       [&shaders](scene::quake3::SVarGroupList* blocks) {
                           blocks->grab();
                           scene::quake3::SShader shader;
                           shader.Index = static_cast<u32>(shaders.size());
                           shader.Blocks = blocks;
                           shaders.push_back(shader);
                       });
    scene::IMeshBuffer* surface = quad();
    for (const scene::quake3::SShader& shader : shaders) {
        runShader(manager, surface, shader);
        shader.Blocks->drop();
    }
    surface->drop();

    manager->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace fuzz
} // namespace tarn
