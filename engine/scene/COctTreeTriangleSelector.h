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
    // neighbours, the blocks in runs halved down to a few blocks, every one with its box.
    struct SPickCell
    {
        core::aabbox3df ObjectBox;
        core::aabbox3df Box;
        s32 Child[8];
        // The run of all the cell's blocks, or -1.
        s32 Run;
    };

    // A run's first half follows it in the list of runs; its second half is Second.
    struct SPickRun
    {
        core::aabbox3df Box;
        u32 FirstBlock;
        u32 BlockCount;
        u32 Second;
    };

    struct SPickLayout
    {
        // The world transformation the layout was made for.
        core::matrix4 Transform;
        bool Made = false;
        std::vector<SPickCell> Cells;
        std::vector<SPickRun> Runs;
        std::vector<STriangleBlock> Blocks;
    };

    // Sets the cell's box, then moves the triangles that fit in a child box into it.
    void split(SCell* cell);
    // The query of the cells that the box (world coordinates) meets.
    SQuery makeQuery(const core::aabbox3df& box, const core::matrix4* transform) const;
    void collect(const SCell* cell, SQuery& query) const;

    void layOut(const core::matrix4& transform) const;
    // Lays out the cell and its subtree; listIndex counts the triangles before it in list order.
    s32 layOutCell(const SCell* cell, const core::matrix4& transform, s32& listIndex) const;
    // Lays out the blocks of the triangles and returns their run, or -1 without triangles.
    s32 layOutTriangles(const core::array<core::triangle3df>& world, s32 firstListIndex) const;
    u32 layOutRun(u32 firstBlock, u32 blockCount) const;
    // Tests a run that is not halved, else queues its halves.
    void stepInto(CRayPick& pick, u32 run) const;
    void queueCell(CRayPick& pick, s32 index, const SQuery& query) const;
    void stepInto(CRayPick& pick, const SPickCell& cell, const SQuery& query) const;

    SCell* Root;
    s32 CellCount;
    s32 MinimalPolysPerNode;
    // Made at the first pick, and again when the node has moved.
    mutable SPickLayout Layout;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
