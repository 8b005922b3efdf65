// The rolling ground of the benchmarks: a square of quadsPerSide x quadsPerSide quads
// centred on the origin, two triangles each, with heights from the given function.
#ifndef TARN_BENCH_LANDSCAPE_MESH_H
#define TARN_BENCH_LANDSCAPE_MESH_H

#include "engine/core/tarnMath.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"

namespace benchsupport {

using namespace tarn;

// Up to this many quads per side fit one buffer's 16-bit indices.
const u32 LandscapeTileQuads = 254;

// The buffer of the tile whose first quad is (firstI, firstJ), quads x quads in size or less
// at the landscape's far sides.
inline scene::SMeshBuffer* landscapeTile(u32 quadsPerSide, f32 quadSize, f32 (*height)(f32 x, f32 z), u32 firstI,
                                         u32 firstJ)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    const u32 quadsI = core::min_(LandscapeTileQuads, quadsPerSide - firstI);
    const u32 quadsJ = core::min_(LandscapeTileQuads, quadsPerSide - firstJ);
    const f32 halfExtent = 0.5f * quadSize * static_cast<f32>(quadsPerSide);
    for (u32 i = firstI; i <= firstI + quadsI; ++i) {
        for (u32 j = firstJ; j <= firstJ + quadsJ; ++j) {
            const f32 x = static_cast<f32>(i) * quadSize - halfExtent;
            const f32 z = static_cast<f32>(j) * quadSize - halfExtent;
            buffer->Vertices.push_back(video::S3DVertex(x, height(x, z), z, 0, 1, 0, video::SColor(0xFFFFFFFF), 0, 0));
        }
    }
    const u32 side = quadsJ + 1;
    for (u32 i = 0; i < quadsI; ++i) {
        for (u32 j = 0; j < quadsJ; ++j) {
            const u16 a = static_cast<u16>(i * side + j);
            const u16 b = static_cast<u16>(a + 1);
            const u16 c = static_cast<u16>(a + side);
            const u16 d = static_cast<u16>(c + 1);
            const u16 quad[6] = {a, b, d, a, d, c};
            for (u16 index : quad)
                buffer->Indices.push_back(index);
        }
    }
    return buffer;
}

// The caller owns the mesh: one buffer up to LandscapeTileQuads quads per side, else tiles
// of that size.
inline scene::SMesh* landscapeMesh(u32 quadsPerSide, f32 quadSize, f32 (*height)(f32 x, f32 z))
{
    scene::SMesh* mesh = new scene::SMesh;
    for (u32 i = 0; i < quadsPerSide; i += LandscapeTileQuads) {
        for (u32 j = 0; j < quadsPerSide; j += LandscapeTileQuads) {
            scene::SMeshBuffer* buffer = landscapeTile(quadsPerSide, quadSize, height, i, j);
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
    }
    return mesh;
}

} // namespace benchsupport

#endif // TARN_BENCH_LANDSCAPE_MESH_H
