// Reads the whole triangles of a mesh one by one, in buffer and index order. Indices come
// from loaded files: a triangle naming a vertex its buffer does not have is passed over.
#ifndef TARN_SCENE_C_MESH_TRIANGLE_READER_H
#define TARN_SCENE_C_MESH_TRIANGLE_READER_H

#include "engine/core/triangle3d.h"

namespace tarn {
namespace scene {

class IMesh;

class CMeshTriangleReader
{
public:
    explicit CMeshTriangleReader(const IMesh* mesh);

    // False once every triangle was read.
    bool next(core::triangle3df& triangle);

    // The number of triangles that the mesh's indices make, whole or not: at least as many
    // as the reader hands out.
    static u32 countIndexedTriangles(const IMesh* mesh);

private:
    // Moves on to the next buffer; false when there is none.
    bool nextBuffer();
    const core::vector3df& position(u16 vertex) const;

    const IMesh* Mesh;
    u32 BufferCount;
    u32 BufferIndex;
    // The buffer's vertices, each starting with its position.
    const u8* Vertices;
    u32 Stride;
    const u16* Indices;
    u32 IndexCount;
    u32 VertexCount;
    u32 Index;
};

inline const core::vector3df& CMeshTriangleReader::position(u16 vertex) const
{
    return *reinterpret_cast<const core::vector3df*>(Vertices + static_cast<size_t>(vertex) * Stride);
}

inline bool CMeshTriangleReader::next(core::triangle3df& triangle)
{
    for (;;) {
        while (Index + 2 < IndexCount) {
            const u16* corner = Indices + Index;
            Index += 3;
            if (corner[0] < VertexCount && corner[1] < VertexCount && corner[2] < VertexCount) {
                triangle.set(position(corner[0]), position(corner[1]), position(corner[2]));
                return true;
            }
        }
        if (!nextBuffer())
            return false;
    }
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_MESH_TRIANGLE_READER_H
