// Reads the engine's own XML mesh format (".tarnmesh", and any ".xml" file): buffers of
// one of the three vertex types with their materials and 16-bit index lists.
#ifndef TARN_SCENE_LOADERS_C_TARN_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_TARN_MESH_FILE_LOADER_H

#include "engine/io/IFileSystem.h"
#include "engine/io/ITarnXMLReader.h"
#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace scene {

class ISceneManager;
class IMeshBuffer;

class CTarnMeshFileLoader : public IMeshLoader
{
public:
    // Neither is grabbed.
    CTarnMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);

    bool acceptsFileName(const c8* fileName) const override;
    // Null when the document has no top-level "mesh" element.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    IAnimatedMesh* readMesh(io::IXMLReader* reader);
    IMeshBuffer* readMeshBuffer(io::IXMLReader* reader);
    void skipSection(io::IXMLReader* reader);

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_TARN_MESH_FILE_LOADER_H
