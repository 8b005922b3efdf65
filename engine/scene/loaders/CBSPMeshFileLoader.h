// Hands Quake 3 levels (".bsp") and shader scripts (".shader") to the Quake 3 level mesh.
#ifndef TARN_SCENE_LOADERS_C_BSP_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_BSP_MESH_FILE_LOADER_H

#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;

class CBSPMeshFileLoader : public IMeshLoader
{
public:
    // Grabs the file system; the scene manager is kept without a reference.
    CBSPMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);
    ~CBSPMeshFileLoader() override;
    CBSPMeshFileLoader(const CBSPMeshFileLoader&) = delete;
    CBSPMeshFileLoader& operator=(const CBSPMeshFileLoader&) = delete;

    bool acceptsFileName(const c8* fileName) const override;
    // A loaded level; for a shader script a level mesh without meshes that holds its
    // shaders. Null when the file is neither, or cannot be read.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_BSP_MESH_FILE_LOADER_H
