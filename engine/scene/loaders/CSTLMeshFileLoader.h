// Reads STL files, text ("solid ...") or binary (a file of exactly the size its triangle
// count gives, whatever its header), into a static mesh. Every triangle brings three
// vertices of its own with the facet's normal; a mesh that outgrows 16-bit indices continues
// in further buffers.
#ifndef TARN_SCENE_LOADERS_C_STL_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_STL_MESH_FILE_LOADER_H

#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace scene {

class CSTLMeshFileLoader : public IMeshLoader
{
public:
    bool acceptsFileName(const c8* fileName) const override;
    // Null for files under 6 bytes and for text files with an unexpected word.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_STL_MESH_FILE_LOADER_H
