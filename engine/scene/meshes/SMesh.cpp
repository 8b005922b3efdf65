#include "engine/scene/meshes/SMesh.h"

namespace tarn {
namespace scene {

SMesh::~SMesh()
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->drop();
}

IMeshBuffer* SMesh::getMeshBuffer(const video::SMaterial& material) const
{
    for (u32 i = MeshBuffers.size(); i > 0; --i) {
        if (MeshBuffers[i - 1]->getMaterial() == material)
            return MeshBuffers[i - 1];
    }
    return nullptr;
}

IMeshBuffer* SMesh::findMeshBufferForAppend(const video::SMaterial& material, video::E_VERTEX_TYPE type,
                                            u32 maxVertexCount) const
{
    for (u32 i = MeshBuffers.size(); i > 0; --i) {
        IMeshBuffer* buffer = MeshBuffers[i - 1];
        if (buffer->getMaterial() == material && buffer->getVertexType() == type
            && buffer->getVertexCount() < maxVertexCount)
            return buffer;
    }
    return nullptr;
}

void SMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->getMaterial().setFlag(flag, value);
}

void SMesh::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->setHardwareMappingHint(hint, buffer);
}

void SMesh::setDirty(E_BUFFER_TYPE buffer)
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->setDirty(buffer);
}

void SMesh::addMeshBuffer(IMeshBuffer* buffer)
{
    if (!buffer)
        return;
    MeshBuffers.push_back(buffer);
    buffer->grab();
}

void SMesh::removeMeshBuffer(u32 index)
{
    if (index >= MeshBuffers.size())
        return;
    if (MeshBuffers[index])
        MeshBuffers[index]->drop();
    MeshBuffers.erase(index);
}

void SMesh::recalculateBoundingBox()
{
    if (MeshBuffers.empty()) {
        BoundingBox.reset(0, 0, 0);
        return;
    }
    BoundingBox = MeshBuffers[0]->getBoundingBox();
    for (u32 i = 1; i < MeshBuffers.size(); ++i)
        BoundingBox.addInternalBox(MeshBuffers[i]->getBoundingBox());
}

} // namespace scene
} // namespace tarn
