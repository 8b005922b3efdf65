#include "engine/scene/loaders/CBSPMeshFileLoader.h"

#include <cstring>

#include "engine/io/IFileSystem.h"
#include "engine/scene/effects/CQ3LevelMesh.h"

namespace tarn {
namespace scene {

CBSPMeshFileLoader::CBSPMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
    if (FileSystem)
        FileSystem->grab();
}

CBSPMeshFileLoader::~CBSPMeshFileLoader()
{
    if (FileSystem)
        FileSystem->drop();
}

bool CBSPMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".bsp") || std::strstr(fileName, ".shader"));
}

IAnimatedMesh* CBSPMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    core::stringc lowerName(file->getFileName());
    lowerName.makeLower();

    if (lowerName.find(".bsp") >= 0) {
        CQ3LevelMesh* level = new CQ3LevelMesh(FileSystem, SceneManager);
        level->getShader("scripts/models.shader", true);
        level->getShader("scripts/liquid.shader", true);
        if (level->loadFile(file))
            return level;
        level->drop();
    }
    if (lowerName.find(".shader") >= 0) {
        CQ3LevelMesh* shaders = new CQ3LevelMesh(FileSystem, SceneManager);
        if (shaders->loadShaderScript(file->getFileName(), file->getFileName()))
            return shaders;
        shaders->drop();
    }
    return nullptr;
}

} // namespace scene
} // namespace tarn
