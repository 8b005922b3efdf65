#include "engine/scene/collision/CMeshTriangleReader.h"

#include "engine/scene/IMesh.h"
#include "engine/scene/IMeshBuffer.h"

namespace tarn {
namespace scene {

CMeshTriangleReader::CMeshTriangleReader(const IMesh* mesh)
    : Mesh(mesh), BufferCount(mesh->getMeshBufferCount()), BufferIndex(0), Buffer(nullptr), Indices(nullptr),
      IndexCount(0), VertexCount(0), Index(0)
{
}

bool CMeshTriangleReader::next(core::triangle3df& triangle)
{
    for (;;) {
        while (Index + 2 < IndexCount) {
            const u16* corner = Indices + Index;
            Index += 3;
            if (corner[0] < VertexCount && corner[1] < VertexCount && corner[2] < VertexCount) {
                triangle.set(Buffer->getPosition(corner[0]), Buffer->getPosition(corner[1]),
                             Buffer->getPosition(corner[2]));
                return true;
            }
        }
        if (!nextBuffer())
            return false;
    }
}

bool CMeshTriangleReader::nextBuffer()
{
    if (BufferIndex == BufferCount)
        return false;
    Buffer = Mesh->getMeshBuffer(BufferIndex++);
    Indices = Buffer->getIndices();
    IndexCount = Buffer->getIndexCount();
    VertexCount = Buffer->getVertexCount();
    Index = 0;
    return true;
}

u32 CMeshTriangleReader::countIndexedTriangles(const IMesh* mesh)
{
    u32 indexTotal = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        indexTotal += mesh->getMeshBuffer(b)->getIndexCount();
    return indexTotal / 3;
}

} // namespace scene
} // namespace tarn
