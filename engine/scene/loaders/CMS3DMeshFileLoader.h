// Reads MS3D models (versions 3 and 4) into a skinned mesh: one buffer per material, equal
// corners welded, joints with rest pose and keys, and weights from each vertex's bone or
// from the version 4 extra weights. Z is negated and the winding reversed.
#ifndef TARN_SCENE_LOADERS_C_MS3D_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_MS3D_MESH_FILE_LOADER_H

#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

class CMS3DMeshFileLoader : public IMeshLoader
{
public:
    // The driver is not grabbed.
    explicit CMS3DMeshFileLoader(video::IVideoDriver* driver);

    bool acceptsFileName(const c8* fileName) const override;
    // Null for a null file and for a file that is not a whole version 3 or 4 model.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    video::IVideoDriver* Driver;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_MS3D_MESH_FILE_LOADER_H
