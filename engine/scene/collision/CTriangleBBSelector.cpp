#include "engine/scene/collision/CTriangleBBSelector.h"

#include "engine/scene/nodes/ISceneNode.h"

namespace tarn {
namespace scene {

namespace {

const u32 BoxTriangleCount = 12;

// Corners of each triangle by corner index (bit 2: max X, bit 0: max Y, bit 1: max Z);
// every face's normal points out of the box.
const u8 BoxTriangleCorners[BoxTriangleCount][3] = {
    {3, 0, 2}, {3, 1, 0}, {3, 2, 7}, {7, 2, 6}, {7, 6, 4}, {5, 7, 4},
    {5, 4, 0}, {5, 0, 1}, {1, 3, 7}, {1, 7, 5}, {0, 6, 2}, {0, 4, 6},
};

} // namespace

CTriangleBBSelector::CTriangleBBSelector(ISceneNode* node) : CTriangleSelector(node)
{
    Triangles.set_used(BoxTriangleCount);
}

void CTriangleBBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                       const core::matrix4* transform) const
{
    if (!SceneNode || isNodeDeleted())
        return;
    core::vector3df corners[8];
    SceneNode->getBoundingBox().getEdges(corners);
    core::triangle3df box[BoxTriangleCount];
    for (u32 i = 0; i < BoxTriangleCount; ++i) {
        const u8* c = BoxTriangleCorners[i];
        box[i].set(corners[c[0]], corners[c[1]], corners[c[2]]);
    }
    outTriangleCount = copyTransformed(box, BoxTriangleCount, getWorldTransform(transform), triangles, arraySize);
}

} // namespace scene
} // namespace tarn
