// Reads map files of the "DeleD Map File" text format: materials (texture file or solid
// colour, optional lightmap, blend mode) and objects of polygons. Every material becomes a
// lightmapped buffer holding its polygons as triangles; water objects are left out, the
// scene's ambient light comes from the file, and textures of files before version 1.1 are
// flipped vertically. Scene parameters: "DMF_TexturePath", "DMF_MaterialsDir",
// "DMF_AlphaRef", "DMF_FlipAlpha".
#ifndef TARN_SCENE_LOADERS_C_DMF_LOADER_H
#define TARN_SCENE_LOADERS_C_DMF_LOADER_H

#include "engine/io/IFileSystem.h"
#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace scene {

class ISceneManager;

class CDMFLoader : public IMeshLoader
{
public:
    // Keeps both pointers without grabbing them.
    CDMFLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);

    bool acceptsFileName(const c8* fileName) const override;
    // Null for a null or empty file, a wrong first line, a version below 0.91 and a file
    // whose counts name lines it does not have.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_DMF_LOADER_H
