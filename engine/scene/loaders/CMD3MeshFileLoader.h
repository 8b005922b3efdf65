// Hands files whose name contains ".md3" to the MD3 animated mesh.
#ifndef TARN_SCENE_LOADERS_C_MD3_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_MD3_MESH_FILE_LOADER_H

#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace scene {

class CMD3MeshFileLoader : public IMeshLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    // The loaded mesh, or null when the file is not a readable MD3 model.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_MD3_MESH_FILE_LOADER_H
