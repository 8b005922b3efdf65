// Turns a mesh file of one format into an animated mesh.
#ifndef TARN_SCENE_I_MESH_LOADER_H
#define TARN_SCENE_I_MESH_LOADER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/IAnimatedMesh.h"

namespace tarn {
namespace scene {

class IMeshLoader : public virtual IReferenceCounted
{
public:
    // fileName is lower-cased by the caller.
    virtual bool acceptsFileName(const c8* fileName) const = 0;
    // The file is positioned at 0; a new mesh with one reference for the caller, or null.
    virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_MESH_LOADER_H
