#include "engine/scene/collision/CPickHierarchy.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/scene/prefetchSceneNode.h"

namespace tarn {
namespace scene {

namespace {

const f32 Infinity = std::numeric_limits<f32>::infinity();

f32 halfArea(const core::aabbox3df& box)
{
    const core::vector3df e = box.getExtent();
    return e.X * e.Y + e.Y * e.Z + e.Z * e.X;
}

f32 coordinate(const core::vector3df& v, u32 axis)
{
    return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z;
}

// Grows into to hold box, without branches; a coordinate that is not a number is passed over,
// so that a corner that is not a number leaves the boxes around its neighbours as they are.
void growToBox(core::aabbox3df& into, const core::aabbox3df& box)
{
    into.MinEdge.set(std::min(into.MinEdge.X, box.MinEdge.X), std::min(into.MinEdge.Y, box.MinEdge.Y),
                     std::min(into.MinEdge.Z, box.MinEdge.Z));
    into.MaxEdge.set(std::max(into.MaxEdge.X, box.MaxEdge.X), std::max(into.MaxEdge.Y, box.MaxEdge.Y),
                     std::max(into.MaxEdge.Z, box.MaxEdge.Z));
}

// Starts loading every line of an item, which arrive while the walk works on the items
// before it. Forced inline: the compiler drops a call whose only effect is a hint.
template <class TItem>
[[gnu::always_inline]] inline void prefetchWhole(const TItem& item)
{
    prefetchNodeLines(&item, 0, sizeof(TItem) / CacheLineBytes);
}

// The lowest lane whose bit is set in the mask of lanes.
u32 lowestLane(u32 lanes)
{
    u32 lane = 0;
    while (!(lanes >> lane & 1))
        ++lane;
    return lane;
}

void setLane(IRayPick::SBoxes& boxes, u32 lane, const core::aabbox3df& box)
{
    boxes.Low[0][lane] = box.MinEdge.X;
    boxes.Low[1][lane] = box.MinEdge.Y;
    boxes.Low[2][lane] = box.MinEdge.Z;
    boxes.High[0][lane] = box.MaxEdge.X;
    boxes.High[1][lane] = box.MaxEdge.Y;
    boxes.High[2][lane] = box.MaxEdge.Z;
}

} // namespace

// Without branches; a centre that is not a number goes to the first bin.
u32 CPickHierarchy::binOf(f32 centre, f32 low, f32 binsPerUnit)
{
    const f32 bin = std::max(0.0f, (centre - low) * binsPerUnit);
    return static_cast<u32>(std::min(bin, static_cast<f32>(Bins - 1)));
}

CPickHierarchy::SBin::SBin()
    : Box(Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity), Centres(Box)
{
}

void CPickHierarchy::SBin::add(const SItem& item)
{
    growToBox(Box, item.Box);
    growToBox(Centres, core::aabbox3df(item.Centre, item.Centre));
    ++Count;
}

void CPickHierarchy::SBin::add(const SBin& other)
{
    growToBox(Box, other.Box);
    growToBox(Centres, other.Centres);
    Count += other.Count;
}

f32 CPickHierarchy::SBin::cost() const
{
    return halfArea(Box) * static_cast<f32>((Count + STriangleBlock::LANES - 1) / STriangleBlock::LANES);
}

CPickHierarchy::SRange CPickHierarchy::SBin::range(u32 first) const
{
    return SRange{first, Count, Box, Centres};
}

void CPickHierarchy::build(const core::triangle3df* triangles, u32 count)
{
    Nodes.clear();
    Blocks.clear();
    MostQueued = 0;
    if (count == 0)
        return;
    std::vector<SItem> items(count);
    for (u32 i = 0; i < items.size(); ++i) {
        const core::triangle3df& t = triangles[i];
        SBin corners;
        for (const core::vector3df* corner : {&t.pointA, &t.pointB, &t.pointC})
            growToBox(corners.Box, core::aabbox3df(*corner, *corner));
        items[i].Box = corners.Box;
        items[i].Centre = corners.Box.getCenter();
        items[i].Index = i;
    }
    std::vector<SRange> leaves;
    buildNode(items, makeRange(items, 0, static_cast<u32>(items.size())), leaves, 1);
    Nodes.shrink_to_fit();
    Blocks.resize(leaves.size());
    for (u32 i = 0; i < leaves.size(); ++i) {
        for (u32 lane = 0; lane < leaves[i].Count; ++lane) {
            const u32 index = items[leaves[i].First + lane].Index;
            Blocks[i].set(lane, triangles[index], static_cast<s32>(index));
        }
    }
}

CPickHierarchy::SRange CPickHierarchy::makeRange(const std::vector<SItem>& items, u32 first, u32 count) const
{
    SBin all;
    for (u32 i = first; i < first + count; ++i)
        all.add(items[i]);
    return all.range(first);
}

// Binned by centre along the axis where the centres spread widest; the split with the least
// sum of half surface times blocks of triangles of its sides wins.
void CPickHierarchy::split(std::vector<SItem>& items, const SRange& range, SRange& below, SRange& above) const
{
    const u32 end = range.First + range.Count;
    const core::vector3df spread = range.Centres.getExtent();
    const u32 axis = spread.X >= spread.Y && spread.X >= spread.Z ? 0 : spread.Y >= spread.Z ? 1 : 2;
    const f32 low = coordinate(range.Centres.MinEdge, axis);
    const f32 extent = coordinate(spread, axis);
    const f32 binsPerUnit = extent > 0.0f ? static_cast<f32>(Bins) / extent : 0.0f;
    SBin bins[Bins];
    u32 bestBin = 0;
    if (extent > 0.0f) {
        for (u32 i = range.First; i < end; ++i)
            bins[binOf(coordinate(items[i].Centre, axis), low, binsPerUnit)].add(items[i]);
    }
    // No split leaves something on both sides (all centres in one point): halves in list order.
    if (!findCheapestSplit(bins, bestBin, below, above)) {
        splitAt(items, range, range.First + range.Count / 2, below, above);
        return;
    }
    const auto middle = std::partition(items.begin() + range.First, items.begin() + end, [&](const SItem& item) {
        return binOf(coordinate(item.Centre, axis), low, binsPerUnit) <= bestBin;
    });
    const u32 first = static_cast<u32>(middle - items.begin());
    below.First = range.First;
    above.First = first;
    // Where the bins counted in wider precision than the partition, the sides are counted again.
    if (first != range.First + below.Count)
        splitAt(items, range, first > range.First && first < end ? first : range.First + range.Count / 2, below,
                above);
}

void CPickHierarchy::splitAt(const std::vector<SItem>& items, const SRange& range, u32 middle, SRange& below,
                             SRange& above) const
{
    below = makeRange(items, range.First, middle - range.First);
    above = makeRange(items, middle, range.First + range.Count - middle);
}

bool CPickHierarchy::findCheapestSplit(const SBin (&bins)[Bins], u32& bestBin, SRange& below, SRange& above)
{
    // Everything above bin b, for b from the top down.
    SBin aboveBins[Bins];
    for (u32 b = Bins - 1; b > 0; --b) {
        aboveBins[b - 1] = aboveBins[b];
        aboveBins[b - 1].add(bins[b]);
    }
    f32 bestCost = Infinity;
    SBin belowBins;
    for (u32 b = 0; b + 1 < Bins; ++b) {
        belowBins.add(bins[b]);
        if (belowBins.Count == 0 || aboveBins[b].Count == 0)
            continue;
        const f32 cost = belowBins.cost() + aboveBins[b].cost();
        if (cost < bestCost) {
            bestCost = cost;
            bestBin = b;
            below = belowBins.range(0);
            above = aboveBins[b].range(0);
        }
    }
    return bestCost < Infinity;
}

// Splits the range into up to four, the side with the largest surface first, and lays out
// each as a node of its own or, when it fits in a block, as a leaf whose block is filled once
// the items stay where they are.
u32 CPickHierarchy::buildNode(std::vector<SItem>& items, const SRange& range, std::vector<SRange>& leaves,
                              u32 depth)
{
    const u32 index = static_cast<u32>(Nodes.size());
    Nodes.emplace_back();
    MostQueued = std::max(MostQueued, depth * (IRayPick::BOX_LANES - 1) + 1);
    SRange parts[IRayPick::BOX_LANES] = {range};
    u32 count = 1;
    while (count < IRayPick::BOX_LANES) {
        u32 widest = count;
        for (u32 i = 0; i < count; ++i) {
            if (parts[i].Count > STriangleBlock::LANES
                && (widest == count || halfArea(parts[i].Box) > halfArea(parts[widest].Box)))
                widest = i;
        }
        if (widest == count)
            break;
        const SRange whole = parts[widest];
        split(items, whole, parts[widest], parts[count++]);
    }
    SNode node;
    const core::aabbox3df nowhere(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX);
    for (u32 lane = 0; lane < IRayPick::BOX_LANES; ++lane) {
        setLane(node.Boxes, lane, lane < count ? parts[lane].Box : nowhere);
        node.Child[lane] = 0;
    }
    for (u32 lane = 0; lane < count; ++lane) {
        node.Child[lane] = parts[lane].Count <= STriangleBlock::LANES
                             ? 2 * addLeaf(parts[lane], leaves) + 1
                             : 2 * buildNode(items, parts[lane], leaves, depth + 1);
    }
    Nodes[index] = node;
    return index;
}

u32 CPickHierarchy::addLeaf(const SRange& range, std::vector<SRange>& leaves)
{
    leaves.push_back(range);
    return static_cast<u32>(leaves.size()) - 1;
}

// Hits found before a bound decide the pick once each of them has a corner before it too;
// a walk that finds that untrue goes again without cutting.
void CPickHierarchy::pick(IRayPick& pick, const SPlacement& placement, const FListed& listed) const
{
    if (Nodes.empty() || !pick.reserveSteps(MostQueued))
        return;
    const f32 cutoff = walk(pick, placement, listed, true);
    if (!pick.hasHits())
        return;
    if (pick.isSettled(cutoff)) {
        pick.settle(cutoff);
        return;
    }
    pick.getScratch().Hits.set_used(0);
    walk(pick, placement, listed, false);
    pick.settle(FLT_MAX);
}

// A node's nearest child is taken at once, its other children queued.
f32 CPickHierarchy::walk(IRayPick& pick, const SPlacement& placement, const FListed& listed, bool cut) const
{
    std::vector<IRayPick::SStep>& queued = pick.getScratch().Steps;
    f32 cutoff = Infinity;
    queued.clear();
    queued.push_back(IRayPick::SStep{0.0f, 0});
    while (!queued.empty()) {
        const IRayPick::SStep step = queued.back();
        queued.pop_back();
        if (!(step.Entry < cutoff))
            continue;
        u32 item = step.Item;
        while ((item & 1) == 0) {
            item = stepInto(placement.Segment, Nodes[item >> 1], cutoff, queued);
            if (item == NoChild)
                break;
        }
        if (item & 1)
            addBlock(pick, placement, listed, Blocks[item >> 1], cut ? &cutoff : nullptr);
    }
    return cutoff;
}

void CPickHierarchy::addBlock(IRayPick& pick, const SPlacement& placement, const FListed& listed,
                              const STriangleBlock& block, f32* cutoff) const
{
    core::array<IRayPick::SHit>& hits = pick.getScratch().Hits;
    const u32 first = hits.size();
    if (placement.ToPick)
        pick.test(block.transformed(*placement.ToPick));
    else
        pick.test(block);
    u32 kept = first;
    for (u32 i = first; i < hits.size(); ++i) {
        IRayPick::SHit hit = hits[i];
        if (!listed(hit))
            continue;
        if (cutoff)
            *cutoff = std::min(*cutoff, std::nextafter(std::max(hit.FromStart, hit.NearestCorner), Infinity));
        hit.ListIndex += placement.ListBase;
        hits[kept++] = hit;
    }
    hits.set_used(kept);
}

u32 CPickHierarchy::stepInto(const IRayPick::SSegment& segment, const SNode& node, f32 cutoff,
                             std::vector<IRayPick::SStep>& queued) const
{
    f32 entries[IRayPick::BOX_LANES];
    const u32 met = IRayPick::getEntries(segment, node.Boxes, cutoff, entries);
    if (met == 0)
        return NoChild;
    const u32 first = lowestLane(met);
    const u32 rest = met & (met - 1);
    if (rest == 0)
        return node.Child[first];
    // Of children entered at the same distance, the one in the later lane is taken first.
    if ((rest & (rest - 1)) == 0) {
        const u32 second = lowestLane(rest);
        const bool firstNearer = entries[first] < entries[second];
        const u32 farther = firstNearer ? second : first;
        queue(IRayPick::SStep{entries[farther], node.Child[farther]}, queued);
        return node.Child[firstNearer ? first : second];
    }
    // Farthest first.
    IRayPick::SStep order[IRayPick::BOX_LANES];
    u32 count = 0;
    for (u32 lane = first; lane < IRayPick::BOX_LANES; ++lane) {
        if (!(met >> lane & 1))
            continue;
        u32 place = count++;
        for (; place > 0 && order[place - 1].Entry < entries[lane]; --place)
            order[place] = order[place - 1];
        order[place] = IRayPick::SStep{entries[lane], node.Child[lane]};
    }
    for (u32 i = 0; i + 1 < count; ++i)
        queue(order[i], queued);
    return order[count - 1].Item;
}

void CPickHierarchy::queue(const IRayPick::SStep& step, std::vector<IRayPick::SStep>& queued) const
{
    if (step.Item & 1)
        prefetchWhole(Blocks[step.Item >> 1]);
    else
        prefetchWhole(Nodes[step.Item >> 1]);
    queued.push_back(step);
}

} // namespace scene
} // namespace tarn
