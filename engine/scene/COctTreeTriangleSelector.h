// A mesh's triangles sorted into an octree, so that box and line queries hand out only
// the triangles of the cells their box meets.
#ifndef TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
#define TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H

#include "engine/scene/CTriangleSelector.h"

namespace tarn {
namespace scene {

class COctTreeTriangleSelector : public CTriangleSelector
{
public:
    // A cell splits while it holds more than minimalPolysPerNode triangles.
    COctTreeTriangleSelector(const IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode);
    ~COctTreeTriangleSelector() override;

    // The cells that the box spanning the line's ends meets.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform = nullptr) const override;
    // The cells that the box (world coordinates) meets.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
    using CTriangleSelector::getTriangles;

    s32 getCellCount() const { return CellCount; }

private:
    struct SCell
    {
        SCell();
        ~SCell();

        // Object space; the triangles that fit in no child.
        core::array<core::triangle3df> Triangles;
        SCell* Child[8];
        core::aabbox3df Box;
    };

    struct SQuery
    {
        core::aabbox3df Box;
        // False when the node's transformation cannot be inverted: every cell counts.
        bool HasBox;
        core::matrix4 Transform;
        core::triangle3df* Target;
        s32 ArraySize;
        s32 Written;
    };

    // Sets the cell's box, then moves the triangles that fit in a child box into it.
    void split(SCell* cell);
    void collect(const SCell* cell, SQuery& query) const;

    SCell* Root;
    s32 CellCount;
    s32 MinimalPolysPerNode;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
