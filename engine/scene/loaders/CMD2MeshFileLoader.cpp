#include "engine/scene/loaders/CMD2MeshFileLoader.h"

#include <cstring>

#include "engine/scene/meshes/CAnimatedMeshMD2.h"

namespace tarn {
namespace scene {

bool CMD2MeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".md2");
}

IAnimatedMesh* CMD2MeshFileLoader::createMesh(io::IReadFile* file)
{
    CAnimatedMeshMD2* mesh = new CAnimatedMeshMD2;
    if (mesh->loadFile(file))
        return mesh;
    mesh->drop();
    return nullptr;
}

} // namespace scene
} // namespace tarn
