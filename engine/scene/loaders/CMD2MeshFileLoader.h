// Hands files whose name contains ".md2" to the MD2 animated mesh.
#ifndef TARN_SCENE_LOADERS_C_MD2_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_MD2_MESH_FILE_LOADER_H

#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace scene {

class CMD2MeshFileLoader : public IMeshLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    // The loaded mesh, or null when the file is not a readable MD2 model.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_MD2_MESH_FILE_LOADER_H
