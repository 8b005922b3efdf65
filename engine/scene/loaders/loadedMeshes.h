// Steps shared by the mesh loaders that build one still mesh.
#ifndef TARN_SCENE_LOADERS_LOADED_MESHES_H
#define TARN_SCENE_LOADERS_LOADED_MESHES_H

#include "engine/core/tarnArray.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"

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

// A polygon of cornerCount corners from base on as cornerCount - 2 triangles zig-zagging
// between its two ends: (n-1, 0, 1), (n-1, 1, n-2), (n-2, 1, 2), ...
inline void appendZigZagIndices(core::array<u16>& indices, u32 base, u32 cornerCount)
{
    u32 high = cornerCount - 1;
    u32 low = 0;
    for (u32 step = 0; step + 2 < cornerCount; ++step) {
        const bool even = step % 2 == 0;
        const u32 third = even ? low + 1 : high - 1;
        indices.push_back(static_cast<u16>(base + high));
        indices.push_back(static_cast<u16>(base + low));
        indices.push_back(static_cast<u16>(base + third));
        if (even)
            ++low;
        else
            --high;
    }
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_LOADED_MESHES_H
