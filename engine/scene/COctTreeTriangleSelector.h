// A mesh's triangles sorted into an octree, so that box and line queries hand out only
// the triangles of the cells their box meets.
#ifndef TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
#define TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H

#include <vector>

#include "engine/scene/CRayPick.h"
#include "engine/scene/CTriangleSelector.h"
#include "engine/scene/STriangleBlock.h"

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

    // The pick among the triangles that the line query for the pick's ray lists, exactly as
    // CRayPick makes it from that list; the cells and runs of triangles are shown to it
    // nearest first, and only those the segment passes through.
    bool pick(CRayPick& pick, core::vector3df& outPoint, core::triangle3df& outTriangle) const;

    // Whether pick is ready for the node where it is now. The layout it needs is made when
    // the node stands where it stood at the last question, so that a node that moves between
    // picks costs no new layout each time: its picks take the line query's list instead.
    bool isReadyToPick() const;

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

    // The cells again for picking, in world coordinates: each cell's triangles in blocks of
    // neighbours under a tree of nodes; a cell's own node holds the top of that tree and the
    // cell's children.
    struct SPickCell
    {
        core::aabbox3df ObjectBox;
        core::aabbox3df Box;
        u32 Node;
    };

    // Up to BOX_LANES items (a cell, a node or a block: PICK_CELL, PICK_NODE or PICK_BLOCK in
    // the lowest two bits, the index above them) with their boxes, a coordinate a row.
    struct SPickNode
    {
        CRayPick::SBoxes Boxes;
        u32 Item[CRayPick::BOX_LANES];
        u32 Count = 0;

        void add(const core::aabbox3df& box, u32 item);
        core::aabbox3df getBox() const;
    };

    struct SPickLayout
    {
        // The world transformation the layout was made for.
        core::matrix4 Transform;
        bool Made = false;
        // Holds the root cell alone.
        SPickNode Top;
        std::vector<SPickCell> Cells;
        std::vector<SPickNode> Nodes;
        std::vector<STriangleBlock> Blocks;
    };

    // Sets the cell's box, then moves the triangles that fit in a child box into it.
    void split(SCell* cell);
    // The query of the cells that the box (world coordinates) meets.
    SQuery makeQuery(const core::aabbox3df& box, const core::matrix4* transform) const;
    void collect(const SCell* cell, SQuery& query) const;

    void layOut(const core::matrix4& transform) const;
    // Lays out the cell and its subtree and returns its index; listIndex counts the
    // triangles before it in list order.
    u32 layOutCell(const SCell* cell, const core::matrix4& transform, s32& listIndex) const;
    // Adds the blocks of the triangles and their tree to the node.
    void layOutTriangles(const core::array<core::triangle3df>& world, s32 firstListIndex, SPickNode& node) const;
    // The item of the tree over count blocks from first, and its box.
    u32 layOutBlocks(u32 first, u32 count, core::aabbox3df& box) const;
    // Queues the node's items that the segment passes through and the line query lists.
    void stepInto(CRayPick& pick, const SPickNode& node, const SQuery& query) const;

    SCell* Root;
    s32 CellCount;
    s32 MinimalPolysPerNode;
    mutable SPickLayout Layout;
    // The world transformation at the last isReadyToPick.
    mutable core::matrix4 LastAsked;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
