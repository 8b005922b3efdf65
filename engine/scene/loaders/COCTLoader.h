// Reads OCT levels: shared vertices, polygon faces that each name a texture and a stored
// 128 x 128 lightmap. Faces are sorted into one buffer per (texture, lightmap) pair, kept
// under 16-bit indices, and every lightmap becomes a driver texture.
#ifndef TARN_SCENE_LOADERS_C_OCT_LOADER_H
#define TARN_SCENE_LOADERS_C_OCT_LOADER_H

#include "engine/io/IFileSystem.h"
#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace scene {

class ISceneManager;

class COCTLoader : public IMeshLoader
{
public:
    // Grabs the file system only.
    COCTLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);
    ~COCTLoader() override;

    bool acceptsFileName(const c8* fileName) const override;
    // Null for a null file and for a file shorter than its header's counts need.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_OCT_LOADER_H
