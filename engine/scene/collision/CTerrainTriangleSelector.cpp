#include "engine/scene/collision/CTerrainTriangleSelector.h"

#include "engine/scene/meshes/IDynamicMeshBuffer.h"
#include "engine/scene/nodes/ITerrainSceneNode.h"
#include "engine/scene/collision/CTriangleSelector.h"

namespace tarn {
namespace scene {

CTerrainTriangleSelector::CTerrainTriangleSelector(ITerrainSceneNode* node, s32 lod)
    : TerrainNode(node), PatchCount(0), TotalTriangles(0), NodeDeleted(false)
{
    rebuildFromTerrain(node, lod);
}

void CTerrainTriangleSelector::rebuildFromTerrain(ITerrainSceneNode* node, s32 lod)
{
    TrianglePatches.clear();
    PatchCount = 0;
    TotalTriangles = 0;
    if (!node || NodeDeleted)
        return;

    IDynamicMeshBuffer* buffer = node->getRenderBuffer();
    const s32 perSide = node->getPatchCountPerSide();
    PatchCount = perSide * perSide;
    TrianglePatches.set_used(static_cast<u32>(PatchCount));
    for (s32 x = 0; x < perSide; ++x) {
        for (s32 z = 0; z < perSide; ++z) {
            SGeoMipMapTrianglePatch& patch = TrianglePatches[static_cast<u32>(x * perSide + z)];
            patch.Box = node->getPatchBoundingBox(x, z);
            // A bad or invisible patch (a negative count) stays empty.
            const s32 count = node->getPatchIndices(PatchIndices, x, z, lod);
            for (s32 i = 0; i + 2 < count; i += 3) {
                const u32* corner = &PatchIndices[static_cast<u32>(i)];
                patch.Triangles.push_back(core::triangle3df(buffer->getPosition(corner[0]),
                                                            buffer->getPosition(corner[1]),
                                                            buffer->getPosition(corner[2])));
            }
            patch.NumTriangles = static_cast<s32>(patch.Triangles.size());
            TotalTriangles += patch.NumTriangles;
        }
    }
}

s32 CTerrainTriangleSelector::getTriangleCount() const
{
    return NodeDeleted ? 0 : TotalTriangles;
}

ISceneNode* CTerrainTriangleSelector::getSceneNode() const
{
    return NodeDeleted ? nullptr : TerrainNode;
}

void CTerrainTriangleSelector::setSceneNodeDeleted(bool deleted)
{
    // Once gone, the node does not come back.
    if (!deleted)
        return;
    NodeDeleted = true;
    TerrainNode = nullptr;
    TrianglePatches.clear();
    TotalTriangles = 0;
}

template <class TTest>
void CTerrainTriangleSelector::copyPatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                           const core::matrix4* transform, TTest passes) const
{
    if (NodeDeleted)
        return;
    const s32 limit = core::min_(arraySize, TotalTriangles);
    const core::matrix4 m = transform ? *transform : core::matrix4();
    s32 written = 0;
    for (u32 p = 0; p < TrianglePatches.size(); ++p) {
        const SGeoMipMapTrianglePatch& patch = TrianglePatches[p];
        if (patch.NumTriangles <= 0 || written + patch.NumTriangles > limit || !passes(patch.Box))
            continue;
        written += CTriangleSelector::copyTransformed(patch.Triangles.const_pointer(), patch.NumTriangles, m,
                                                      triangles + written, limit - written);
    }
    outTriangleCount = written;
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::line3df& line, const core::matrix4* transform) const
{
    copyPatches(triangles, arraySize, outTriangleCount, transform,
                [&line](const core::aabbox3df& box) { return box.intersectsWithLine(line); });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::aabbox3df& box, const core::matrix4* transform) const
{
    copyPatches(triangles, arraySize, outTriangleCount, transform,
                [&box](const core::aabbox3df& patchBox) { return patchBox.intersectsWithBox(box); });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::matrix4* transform) const
{
    copyPatches(triangles, arraySize, outTriangleCount, transform, [](const core::aabbox3df&) { return true; });
}

} // namespace scene
} // namespace tarn
