#include "engine/scene/collision/CMeshTriangleReader.h"

#include "engine/scene/meshes/IMesh.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/meshes/vertexTypeTraits.h"

namespace tarn {
namespace scene {

CMeshTriangleReader::CMeshTriangleReader(const IMesh* mesh)
    : Mesh(mesh), BufferCount(mesh->getMeshBufferCount()), BufferIndex(0), Vertices(nullptr), Stride(0),
      Indices(nullptr), IndexCount(0), VertexCount(0), Index(0)
{
}

bool CMeshTriangleReader::nextBuffer()
{
    if (BufferIndex == BufferCount)
        return false;
    const IMeshBuffer* buffer = Mesh->getMeshBuffer(BufferIndex++);
    Vertices = static_cast<const u8*>(buffer->getVertices());
    Stride = vertexStride(buffer->getVertexType());
    Indices = buffer->getIndices();
    IndexCount = buffer->getIndexCount();
    // Vertices of a layout without a known size are never read.
    VertexCount = Stride > 0 ? buffer->getVertexCount() : 0;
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
