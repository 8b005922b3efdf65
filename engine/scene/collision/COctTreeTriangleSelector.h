// A mesh's triangles sorted into an octree, so that box and line queries hand out only
// the triangles of the cells their box meets.
#ifndef TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
#define TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H

#include <vector>

#include "engine/scene/collision/CPickHierarchy.h"
#include "engine/scene/collision/CRayPick.h"
#include "engine/scene/collision/CTriangleSelector.h"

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

    // Picks from the layout made for the node's place, exactly as CRayPick picks from the
    // triangles that the line query for the pick's ray lists, and returns true with outHit
    // telling whether a triangle was hit. The layout is made when the node stands where it
    // stood at the last pick, so that a node that moves between picks costs no new layout
    // each time: then this returns false, picking nothing, and the pick takes the line
    // query's list instead.
    bool tryPick(CRayPick& pick, core::vector3df& outPoint, core::triangle3df& outTriangle, bool& outHit) const;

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

    // The triangles again for picking, in world coordinates and in list order, under a
    // hierarchy of their own.
    struct SPickLayout
    {
        // The world transformation the layout was made for, and its inverse.
        core::matrix4 Transform;
        core::matrix4 ToObject;
        bool HasInverse = false;
        bool Made = false;
        // The boxes of the cells in list order, and the cell of each triangle in the list.
        std::vector<core::aabbox3df> CellBox;
        std::vector<u32> CellOf;
        CPickHierarchy Hierarchy;
    };

    // Sets the cell's box, then moves the triangles that fit in a child box into it.
    void split(SCell* cell);
    // The query of the cells that the box (world coordinates) meets.
    SQuery makeQuery(const core::aabbox3df& box, const core::matrix4* transform) const;
    void collect(const SCell* cell, SQuery& query) const;

    void layOut(const core::matrix4& transform) const;
    // Appends the cell's triangles and those of its subtree in list order.
    void layOutCell(const SCell* cell, const core::matrix4& transform, std::vector<core::triangle3df>& world) const;
    // Whether the line query with the box (object space) lists the triangle at the place.
    bool lists(const core::aabbox3df& box, s32 listIndex) const;

    SCell* Root;
    s32 CellCount;
    s32 MinimalPolysPerNode;
    mutable SPickLayout Layout;
    // The world transformation at the last tryPick.
    mutable core::matrix4 LastAsked;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
