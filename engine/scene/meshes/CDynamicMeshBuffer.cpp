#include "engine/scene/meshes/CDynamicMeshBuffer.h"

#include "engine/scene/meshes/CIndexBuffer.h"
#include "engine/scene/meshes/CVertexBuffer.h"

namespace tarn {
namespace scene {

namespace {

template <class TStore>
void replaceStore(TStore*& held, TStore* replacement)
{
    if (!replacement)
        return;
    replacement->grab();
    held->drop();
    held = replacement;
}

} // namespace

CDynamicMeshBuffer::CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType)
    : VertexStore(new CVertexBuffer(vertexType)), IndexStore(new CIndexBuffer(indexType))
{
}

CDynamicMeshBuffer::~CDynamicMeshBuffer()
{
    VertexStore->drop();
    IndexStore->drop();
}

void CDynamicMeshBuffer::recalculateBoundingBox()
{
    const u32 count = getVertexCount();
    if (count == 0) {
        Box.reset(0, 0, 0);
        return;
    }
    Box.reset(getPosition(0));
    for (u32 i = 1; i < count; ++i)
        Box.addInternalPoint(getPosition(i));
}

void CDynamicMeshBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
    if (selectsVertices(buffer))
        VertexStore->setHardwareMappingHint(hint);
    if (selectsIndices(buffer))
        IndexStore->setHardwareMappingHint(hint);
}

void CDynamicMeshBuffer::setDirty(E_BUFFER_TYPE buffer)
{
    if (selectsVertices(buffer))
        VertexStore->setDirty();
    if (selectsIndices(buffer))
        IndexStore->setDirty();
}

void CDynamicMeshBuffer::setVertexBuffer(IVertexBuffer* vertexBuffer)
{
    replaceStore(VertexStore, vertexBuffer);
}

void CDynamicMeshBuffer::setIndexBuffer(IIndexBuffer* indexBuffer)
{
    replaceStore(IndexStore, indexBuffer);
}

} // namespace scene
} // namespace tarn
