// The mesh cache: an array of name and mesh entries, sorted by name lazily, when a lookup
// finds it unsorted.
#ifndef TARN_SCENE_C_MESH_CACHE_H
#define TARN_SCENE_C_MESH_CACHE_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/meshes/IMeshCache.h"

namespace tarn {
namespace scene {

class CMeshCache : public IMeshCache
{
public:
    ~CMeshCache() override;

    void addMesh(const c8* filename, IAnimatedMesh* mesh) override;
    void removeMesh(const IMesh* mesh) override;
    void removeMesh(const IAnimatedMesh* mesh) override;
    s32 getMeshCount() const override { return static_cast<s32>(Meshes.size()); }
    s32 indexOfMesh(const IMesh* mesh) const override;
    s32 indexOfMesh(const IAnimatedMesh* mesh) const override;
    IAnimatedMesh* getMeshAt(u32 index) const override;
    IAnimatedMesh* findMeshByName(const c8* filename) override;
    const c8* getMeshName(const IMesh* mesh) const override;
    const c8* getMeshName(const IAnimatedMesh* mesh) const override;
    const c8* getMeshName(u32 index) const override;
    bool renameMesh(const IMesh* mesh, const c8* filename) override;
    bool renameMesh(const IAnimatedMesh* mesh, const c8* filename) override;
    bool renameMesh(u32 index, const c8* filename) override;
    bool hasMesh(const c8* filename) override { return findMeshByName(filename) != nullptr; }
    void clear() override;
    void dropUnusedMeshes() override;

    struct MeshEntry
    {
        core::stringc Name;
        IAnimatedMesh* Mesh;

        bool operator<(const MeshEntry& other) const { return Name < other.Name; }
    };

private:
    // The first entry holding the mesh itself (or, with frameZero, as its frame 0); -1.
    s32 findEntry(const void* mesh, bool frameZero) const;
    static const IMesh* frameZeroMesh(IAnimatedMesh* mesh);
    void removeAt(u32 index);
    bool renameAt(s32 index, const c8* filename);

    core::array<MeshEntry> Meshes;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_MESH_CACHE_H
