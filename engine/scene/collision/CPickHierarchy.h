// Triangles in blocks of neighbours under a tree of boxes, four to a node, for showing a ray
// pick the triangles its segment passes through nearest first. The triangles may stand in a
// space of their own, such as a node's: the pick sees them moved into its own. The tree is split where the
// boxes of its two sides have the least surface for the triangles they hold.
#ifndef TARN_SCENE_C_PICK_HIERARCHY_H
#define TARN_SCENE_C_PICK_HIERARCHY_H

#include <functional>
#include <vector>

#include "engine/core/aabbox3d.h"
#include "engine/scene/collision/IRayPick.h"
#include "engine/scene/collision/STriangleBlock.h"

namespace tarn {
namespace scene {

class CPickHierarchy
{
public:
    // Where the hierarchy's triangles stand for a pick.
    struct SPlacement
    {
        // The pick's segment in the triangles' space.
        IRayPick::SSegment Segment;
        // Takes the triangles into the pick's space; null when they are there already.
        const core::matrix4* ToPick;
        // The place in the pick's list of the first triangle.
        s32 ListBase;
    };

    // A triangle's place is its index in triangles.
    void build(const core::triangle3df* triangles, u32 count);

    bool isEmpty() const { return Nodes.empty(); }

    // Adds to the pick the triangles whose hits listed accepts (a hit's ListIndex is the
    // triangle's place), as a ray pick makes the pick from them in the order of their places;
    // the walk stops where the hits found decide it.
    using FListed = std::function<bool(const IRayPick::SHit&)>;
    void pick(IRayPick& pick, const SPlacement& placement, const FListed& listed) const;

private:
    // Two cache lines.
    struct alignas(64) SNode
    {
        IRayPick::SBoxes Boxes;
        // A node's index times two, or a block's index times two plus one.
        u32 Child[IRayPick::BOX_LANES];
    };

    // What the build knows of a triangle.
    struct SItem
    {
        core::aabbox3df Box;
        core::vector3df Centre;
        u32 Index;
    };

    // A run of items from First, with the box around them and the one around their centres.
    struct SRange
    {
        u32 First;
        u32 Count;
        core::aabbox3df Box;
        core::aabbox3df Centres;
    };

    // No node has the root (node 0) as its child.
    static constexpr u32 NoChild = 0;

    // Splits are tried between this many slices of a range's centres.
    static constexpr u32 Bins = 16;

    // Items whose centres fall in a slice.
    struct SBin
    {
        u32 Count = 0;
        core::aabbox3df Box;
        core::aabbox3df Centres;

        SBin();
        void add(const SItem& item);
        void add(const SBin& other);
        // What testing the items costs a ray that enters the box.
        f32 cost() const;
        SRange range(u32 first) const;
    };

    static u32 binOf(f32 centre, f32 low, f32 binsPerUnit);
    SRange makeRange(const std::vector<SItem>& items, u32 first, u32 count) const;
    // Reorders the range's items into its two sides.
    void split(std::vector<SItem>& items, const SRange& range, SRange& below, SRange& above) const;
    // The sides before and from middle.
    void splitAt(const std::vector<SItem>& items, const SRange& range, u32 middle, SRange& below,
                 SRange& above) const;
    // The cheapest split between the bins, false when every split leaves a side empty; the
    // sides' First is left for the caller.
    static bool findCheapestSplit(const SBin (&bins)[Bins], u32& bestBin, SRange& below, SRange& above);
    // Returns the node's index; leaves receive the ranges of the blocks in block order. The
    // node's depth counts the root as 1.
    u32 buildNode(std::vector<SItem>& items, const SRange& range, std::vector<SRange>& leaves, u32 depth);
    static u32 addLeaf(const SRange& range, std::vector<SRange>& leaves);

    // Walks the tree and returns the squared distance before which the hits found decide the
    // pick; with cut false it walks wherever the segment passes and returns infinity.
    f32 walk(IRayPick& pick, const SPlacement& placement, const FListed& listed, bool cut) const;
    // Tests the block's triangles, keeps the hits that listed accepts and, when cutoff is
    // given, brings it before the hits found.
    void addBlock(IRayPick& pick, const SPlacement& placement, const FListed& listed, const STriangleBlock& block,
                  f32* cutoff) const;
    // Returns the nearest child of the node that the segment enters before cutoff, or NoChild,
    // and queues the others, nearest on top.
    u32 stepInto(const IRayPick::SSegment& segment, const SNode& node, f32 cutoff,
                 std::vector<IRayPick::SStep>& queued) const;
    // Queues the step and starts loading its item's lines, which the walk comes to later.
    void queue(const IRayPick::SStep& step, std::vector<IRayPick::SStep>& queued) const;

    std::vector<SNode> Nodes;
    std::vector<STriangleBlock> Blocks;
    // The most steps a walk queues at once: all but one child of each node on its way down.
    u32 MostQueued = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PICK_HIERARCHY_H
