// The twelve triangles of a node's bounding box, rebuilt from the node's current box on
// every query.
#ifndef TARN_SCENE_C_TRIANGLE_BB_SELECTOR_H
#define TARN_SCENE_C_TRIANGLE_BB_SELECTOR_H

#include "engine/scene/collision/CTriangleSelector.h"

namespace tarn {
namespace scene {

class CTriangleBBSelector : public CTriangleSelector
{
public:
    explicit CTriangleBBSelector(ISceneNode* node);

    // The line and box forms of the base come here too: every form gives all twelve.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = nullptr) const override;
    using CTriangleSelector::getTriangles;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_TRIANGLE_BB_SELECTOR_H
