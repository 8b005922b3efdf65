// Reads CSM level files (groups, visgroups, lightmaps, meshes of textured surfaces,
// entities and a camera) into a single-frame mesh with one lightmapped buffer per surface.
// Lightmaps become driver textures named after the file: "<file>LMAP_1", "<file>LMAP_2", ...
#ifndef TARN_SCENE_LOADERS_C_CSM_LOADER_H
#define TARN_SCENE_LOADERS_C_CSM_LOADER_H

#include "engine/io/IFileSystem.h"
#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace scene {

class ISceneManager;

class CCSMLoader : public IMeshLoader
{
public:
    // Keeps the scene manager without grabbing it; the file system is not needed.
    CCSMLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);

    bool acceptsFileName(const c8* fileName) const override;
    // Null for a null file and for counts or lightmap sizes the file cannot hold.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_CSM_LOADER_H
