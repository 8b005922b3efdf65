// The triangles of a terrain node, kept per patch in world space as the node's draw buffer
// holds them. A query takes whole patches only: a patch that does not fit into the rest of
// the caller's array is skipped, and a later, smaller one may still be taken. The node is
// not held; once it is reported gone the selector returns nothing.
#ifndef TARN_SCENE_C_TERRAIN_TRIANGLE_SELECTOR_H
#define TARN_SCENE_C_TERRAIN_TRIANGLE_SELECTOR_H

#include "engine/core/tarnArray.h"
#include "engine/scene/ITriangleSelector.h"

namespace tarn {
namespace scene {

class ITerrainSceneNode;

class CTerrainTriangleSelector : public ITriangleSelector
{
public:
    // Reads the terrain at the level of detail (-1: each patch's current level).
    CTerrainTriangleSelector(ITerrainSceneNode* node, s32 lod);

    s32 getTriangleCount() const override;
    // Patches whose box meets the line.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform = nullptr) const override;
    // Patches whose box meets the box.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = nullptr) const override;
    ISceneNode* getSceneNode() const override;
    void setIgnoredSceneNode(ISceneNode*) override {}
    void setSceneNodeDeleted(bool deleted) override;

    // Reads the triangles again; patches the node reports invalid or invisible stay empty.
    virtual void rebuildFromTerrain(ITerrainSceneNode* node, s32 lod);

private:
    struct SGeoMipMapTrianglePatch
    {
        core::array<core::triangle3df> Triangles;
        s32 NumTriangles = 0;
        core::aabbox3df Box;
    };

    // Copies every patch that passes the test and fits whole.
    template <class TTest>
    void copyPatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                     const core::matrix4* transform, TTest passes) const;

    ITerrainSceneNode* TerrainNode;
    core::array<SGeoMipMapTrianglePatch> TrianglePatches;
    s32 PatchCount;
    s32 TotalTriangles;
    bool NodeDeleted;
    // Reused between rebuilds.
    core::array<u32> PatchIndices;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_TERRAIN_TRIANGLE_SELECTOR_H
