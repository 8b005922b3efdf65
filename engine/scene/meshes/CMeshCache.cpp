#include "engine/scene/meshes/CMeshCache.h"

#include "engine/scene/meshes/CAnimatedMeshMD2.h"
#include "engine/scene/meshes/CAnimatedMeshMD3.h"

namespace tarn {
namespace scene {

CMeshCache::~CMeshCache()
{
    clear();
}

void CMeshCache::addMesh(const c8* filename, IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    MeshEntry entry;
    entry.Name = filename ? filename : "";
    entry.Name.makeLower();
    entry.Mesh = mesh;
    Meshes.push_back(entry);
}

// MD2 and MD3 meshes pose one shared set of buffers whenever they are asked for a frame,
// which would move what their nodes draw; the mesh they give for every frame is taken
// without asking.
const IMesh* CMeshCache::frameZeroMesh(IAnimatedMesh* mesh)
{
    if (const CAnimatedMeshMD2* md2 = dynamic_cast<const CAnimatedMeshMD2*>(mesh))
        return md2;
    if (const CAnimatedMeshMD3* md3 = dynamic_cast<const CAnimatedMeshMD3*>(mesh))
        return md3->getPosedMesh();
    return mesh->getMesh(0);
}

s32 CMeshCache::findEntry(const void* mesh, bool frameZero) const
{
    if (!mesh)
        return -1;
    for (u32 i = 0; i < Meshes.size(); ++i) {
        IAnimatedMesh* candidate = Meshes[i].Mesh;
        if (candidate == mesh || (frameZero && frameZeroMesh(candidate) == mesh))
            return static_cast<s32>(i);
    }
    return -1;
}

void CMeshCache::removeAt(u32 index)
{
    Meshes[index].Mesh->drop();
    Meshes.erase(index);
}

void CMeshCache::removeMesh(const IMesh* mesh)
{
    const s32 index = indexOfMesh(mesh);
    if (index >= 0)
        removeAt(static_cast<u32>(index));
}

void CMeshCache::removeMesh(const IAnimatedMesh* mesh)
{
    const s32 index = findEntry(mesh, false);
    if (index >= 0)
        removeAt(static_cast<u32>(index));
}

// Only the frame-0 mesh is compared here (an animated mesh is found by the other form).
s32 CMeshCache::indexOfMesh(const IMesh* mesh) const
{
    if (!mesh)
        return -1;
    for (u32 i = 0; i < Meshes.size(); ++i) {
        if (frameZeroMesh(Meshes[i].Mesh) == mesh)
            return static_cast<s32>(i);
    }
    return -1;
}

s32 CMeshCache::indexOfMesh(const IAnimatedMesh* mesh) const
{
    return findEntry(mesh, false);
}

IAnimatedMesh* CMeshCache::getMeshAt(u32 index) const
{
    return index < Meshes.size() ? Meshes[index].Mesh : nullptr;
}

IAnimatedMesh* CMeshCache::findMeshByName(const c8* filename)
{
    MeshEntry key;
    key.Name = filename ? filename : "";
    key.Name.makeLower();
    key.Mesh = nullptr;
    const s32 index = Meshes.binary_search(key);
    return index >= 0 ? Meshes[static_cast<u32>(index)].Mesh : nullptr;
}

const c8* CMeshCache::getMeshName(const IMesh* mesh) const
{
    return getMeshName(static_cast<u32>(findEntry(mesh, true)));
}

const c8* CMeshCache::getMeshName(const IAnimatedMesh* mesh) const
{
    return getMeshName(static_cast<u32>(findEntry(mesh, false)));
}

const c8* CMeshCache::getMeshName(u32 index) const
{
    return index < Meshes.size() ? Meshes[index].Name.c_str() : nullptr;
}

bool CMeshCache::renameAt(s32 index, const c8* filename)
{
    if (index < 0 || static_cast<u32>(index) >= Meshes.size())
        return false;
    Meshes[static_cast<u32>(index)].Name = filename ? filename : "";
    if (Meshes.size() > 1)
        core::heapsort(Meshes.pointer(), static_cast<s32>(Meshes.size()));
    return true;
}

bool CMeshCache::renameMesh(const IMesh* mesh, const c8* filename)
{
    return renameAt(indexOfMesh(mesh), filename);
}

bool CMeshCache::renameMesh(const IAnimatedMesh* mesh, const c8* filename)
{
    return renameAt(indexOfMesh(mesh), filename);
}

bool CMeshCache::renameMesh(u32 index, const c8* filename)
{
    return renameAt(static_cast<s32>(index), filename);
}

void CMeshCache::clear()
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i].Mesh->drop();
    Meshes.clear();
}

void CMeshCache::dropUnusedMeshes()
{
    u32 i = 0;
    while (i < Meshes.size()) {
        if (Meshes[i].Mesh->getReferenceCount() == 1)
            removeAt(i);
        else
            ++i;
    }
}

} // namespace scene
} // namespace tarn
