#include "engine/scene/loaders/CMD3MeshFileLoader.h"

#include <cstring>

#include "engine/scene/meshes/CAnimatedMeshMD3.h"

namespace tarn {
namespace scene {

bool CMD3MeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".md3");
}

IAnimatedMesh* CMD3MeshFileLoader::createMesh(io::IReadFile* file)
{
    CAnimatedMeshMD3* mesh = new CAnimatedMeshMD3;
    if (mesh->loadModelFile(0, file))
        return mesh;
    mesh->drop();
    return nullptr;
}

} // namespace scene
} // namespace tarn
