// The meshes of the documents that the published-play tests write.
#ifndef TARN_TESTS_PLAYER_TOOLS_QUAD_MESH_H
#define TARN_TESTS_PLAYER_TOOLS_QUAD_MESH_H

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"

namespace tarn {
namespace playertest {

// An unlit quad of one colour over the four corners, seen from both sides.
inline scene::SMesh* quad(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c,
                          const core::vector3df& d, video::SColor colour)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    for (const core::vector3df& corner : {a, b, c, d})
        buffer->Vertices.push_back(video::S3DVertex(corner.X, corner.Y, corner.Z, 0, 1, 0, colour, 0, 0));
    for (u16 index : {0, 1, 2, 0, 2, 3})
        buffer->Indices.push_back(index);
    buffer->Material.Lighting = false;
    buffer->Material.BackfaceCulling = false;
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    mesh->recalculateBoundingBox();
    buffer->drop();
    return mesh;
}

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_QUAD_MESH_H
