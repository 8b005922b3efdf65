#include "engine/scene/meshes/SAnimatedMesh.h"

namespace tarn {
namespace scene {

SAnimatedMesh::SAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) : Type(type)
{
    if (mesh)
        addMesh(mesh);
    recalculateBoundingBox();
}

SAnimatedMesh::~SAnimatedMesh()
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i]->drop();
}

void SAnimatedMesh::addMesh(IMesh* mesh)
{
    mesh->grab();
    Meshes.push_back(mesh);
}

void SAnimatedMesh::recalculateBoundingBox()
{
    if (Meshes.empty()) {
        Box.reset(0, 0, 0);
        return;
    }
    Box = Meshes[0]->getBoundingBox();
    for (u32 i = 1; i < Meshes.size(); ++i)
        Box.addInternalBox(Meshes[i]->getBoundingBox());
}

IMesh* SAnimatedMesh::getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
    (void)detailLevel;
    (void)startFrameLoop;
    (void)endFrameLoop;
    if (Meshes.empty())
        return nullptr;
    return Meshes[static_cast<u32>(frame)];
}

u32 SAnimatedMesh::getMeshBufferCount() const
{
    return Meshes.empty() ? 0 : Meshes[0]->getMeshBufferCount();
}

IMeshBuffer* SAnimatedMesh::getMeshBuffer(const video::SMaterial& material) const
{
    return Meshes.empty() ? nullptr : Meshes[0]->getMeshBuffer(material);
}

IMeshBuffer* SAnimatedMesh::getMeshBuffer(u32 index) const
{
    return Meshes.empty() ? nullptr : Meshes[0]->getMeshBuffer(index);
}

void SAnimatedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i]->setMaterialFlag(flag, value);
}

void SAnimatedMesh::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i]->setHardwareMappingHint(hint, buffer);
}

void SAnimatedMesh::setDirty(E_BUFFER_TYPE buffer)
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i]->setDirty(buffer);
}

} // namespace scene
} // namespace tarn
