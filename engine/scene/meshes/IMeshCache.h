// Named animated meshes, loaded once and shared by every scene manager made from the same
// one. Returned meshes and names carry no reference; names stay valid until the entry
// changes. The frame-0 mesh of an entry is its getMesh(0).
#ifndef TARN_SCENE_I_MESH_CACHE_H
#define TARN_SCENE_I_MESH_CACHE_H

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/meshes/IAnimatedMesh.h"

namespace tarn {
namespace scene {

class IMeshCache : public virtual IReferenceCounted
{
public:
    // Grabs the mesh; the name is stored lower-cased. Equal names are not checked.
    virtual void addMesh(const c8* filename, IAnimatedMesh* mesh) = 0;
    virtual void removeMesh(const IMesh* mesh) = 0;
    virtual void removeMesh(const IAnimatedMesh* mesh) = 0;
    virtual s32 getMeshCount() const = 0;
    virtual s32 indexOfMesh(const IMesh* mesh) const = 0;
    virtual s32 indexOfMesh(const IAnimatedMesh* mesh) const = 0;
    virtual IAnimatedMesh* getMeshAt(u32 index) const = 0;
    virtual IAnimatedMesh* findMeshByName(const c8* filename) = 0;
    virtual const c8* getMeshName(const IMesh* mesh) const = 0;
    virtual const c8* getMeshName(const IAnimatedMesh* mesh) const = 0;
    virtual const c8* getMeshName(u32 index) const = 0;
    // The new name is stored as given, not lower-cased.
    virtual bool renameMesh(const IMesh* mesh, const c8* filename) = 0;
    virtual bool renameMesh(const IAnimatedMesh* mesh, const c8* filename) = 0;
    virtual bool renameMesh(u32 index, const c8* filename) = 0;
    virtual bool hasMesh(const c8* filename) = 0;
    virtual void clear() = 0;
    // Removes every mesh that only the cache holds.
    virtual void dropUnusedMeshes() = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_MESH_CACHE_H
