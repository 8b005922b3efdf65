// The last step of the mesh loaders that build one still mesh.
#ifndef TARN_SCENE_LOADERS_LOADED_MESHES_H
#define TARN_SCENE_LOADERS_LOADED_MESHES_H

#include "engine/scene/SAnimatedMesh.h"
#include "engine/scene/SMesh.h"

namespace tarn {
namespace scene {

// Recalculates every buffer's box and the mesh's, and hands the mesh over as the only
// frame of a new animated mesh of that type (count 1 for the caller).
inline IAnimatedMesh* wrapAsAnimatedMesh(SMesh* mesh, E_ANIMATED_MESH_TYPE type)
{
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
        mesh->getMeshBuffer(i)->recalculateBoundingBox();
    mesh->recalculateBoundingBox();
    SAnimatedMesh* animatedMesh = new SAnimatedMesh(nullptr, type);
    animatedMesh->addMesh(mesh);
    animatedMesh->recalculateBoundingBox();
    mesh->drop();
    return animatedMesh;
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_LOADED_MESHES_H
