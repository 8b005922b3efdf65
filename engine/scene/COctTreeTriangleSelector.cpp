#include "engine/scene/COctTreeTriangleSelector.h"

#include "engine/scene/ISceneNode.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <utility>

namespace tarn {
namespace scene {

namespace {

bool contains(const core::aabbox3df& box, const core::vector3df& p)
{
    return p.X >= box.MinEdge.X && p.Y >= box.MinEdge.Y && p.Z >= box.MinEdge.Z && p.X <= box.MaxEdge.X
        && p.Y <= box.MaxEdge.Y && p.Z <= box.MaxEdge.Z;
}

bool contains(const core::aabbox3df& box, const core::triangle3df& t)
{
    return contains(box, t.pointA) && contains(box, t.pointB) && contains(box, t.pointC);
}

// Runs of blocks are halved down to this many blocks.
const u32 RUN_BLOCKS = 2;

// Every third bit from the lowest ten of v.
u32 spreadBits(u32 v)
{
    v &= 0x3FF;
    v = (v | (v << 16)) & 0x030000FF;
    v = (v | (v << 8)) & 0x0300F00F;
    v = (v | (v << 4)) & 0x030C30C3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

// Where the point lies along a curve that visits the box's corners of a 1024-step grid
// cell by cell, so that points close in the order lie close in space.
u32 mortonCode(const core::vector3df& p, const core::aabbox3df& box)
{
    const core::vector3df extent = box.MaxEdge - box.MinEdge;
    const f32 along[3] = {extent.X > 0 ? (p.X - box.MinEdge.X) / extent.X : 0.0f,
                          extent.Y > 0 ? (p.Y - box.MinEdge.Y) / extent.Y : 0.0f,
                          extent.Z > 0 ? (p.Z - box.MinEdge.Z) / extent.Z : 0.0f};
    u32 code = 0;
    for (u32 axis = 0; axis < 3; ++axis)
        code |= spreadBits(static_cast<u32>(core::clamp(along[axis], 0.0f, 1.0f) * 1023.0f)) << axis;
    return code;
}

void addBox(core::aabbox3df& box, bool& hasBox, const core::aabbox3df& other)
{
    if (hasBox) {
        box.addInternalBox(other);
    } else {
        box = other;
        hasBox = true;
    }
}

} // namespace

COctTreeTriangleSelector::SCell::SCell()
{
    for (SCell*& child : Child)
        child = nullptr;
}

COctTreeTriangleSelector::SCell::~SCell()
{
    for (SCell* child : Child)
        delete child;
}

COctTreeTriangleSelector::COctTreeTriangleSelector(const IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode)
    : CTriangleSelector(mesh, node), Root(nullptr), CellCount(0), MinimalPolysPerNode(minimalPolysPerNode)
{
    if (Triangles.empty())
        return;
    Root = new SCell();
    Root->Triangles = Triangles;
    split(Root);
}

COctTreeTriangleSelector::~COctTreeTriangleSelector()
{
    delete Root;
}

void COctTreeTriangleSelector::split(SCell* cell)
{
    ++CellCount;
    cell->Box.reset(cell->Triangles[0].pointA);
    for (u32 i = 0; i < cell->Triangles.size(); ++i) {
        const core::triangle3df& t = cell->Triangles[i];
        cell->Box.addInternalPoint(t.pointA);
        cell->Box.addInternalPoint(t.pointB);
        cell->Box.addInternalPoint(t.pointC);
    }
    if (cell->Box.isEmpty() || static_cast<s32>(cell->Triangles.size()) <= MinimalPolysPerNode)
        return;

    const core::vector3df middle = cell->Box.getCenter();
    core::vector3df corners[8];
    cell->Box.getEdges(corners);

    for (u32 ch = 0; ch < 8; ++ch) {
        core::aabbox3df childBox(middle);
        childBox.addInternalPoint(corners[ch]);

        core::array<core::triangle3df> kept;
        kept.reallocate(cell->Triangles.size());
        SCell* child = new SCell();
        for (u32 i = 0; i < cell->Triangles.size(); ++i) {
            const core::triangle3df& t = cell->Triangles[i];
            if (contains(childBox, t))
                child->Triangles.push_back(t);
            else
                kept.push_back(t);
        }
        if (child->Triangles.empty()) {
            delete child;
            continue;
        }
        cell->Triangles = kept;
        cell->Child[ch] = child;
        split(child);
    }
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::line3df& line, const core::matrix4* transform) const
{
    core::aabbox3df box(line.start);
    box.addInternalPoint(line.end);
    getTriangles(triangles, arraySize, outTriangleCount, box, transform);
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::aabbox3df& box, const core::matrix4* transform) const
{
    if (isNodeDeleted())
        return;

    SQuery query = makeQuery(box, transform);
    query.Target = triangles;
    query.ArraySize = arraySize;
    if (Root)
        collect(Root, query);
    outTriangleCount = query.Written;
}

COctTreeTriangleSelector::SQuery COctTreeTriangleSelector::makeQuery(const core::aabbox3df& box,
                                                                     const core::matrix4* transform) const
{
    SQuery query;
    query.Box = box;
    query.HasBox = true;
    if (SceneNode) {
        core::matrix4 toObject;
        query.HasBox = SceneNode->getAbsoluteTransformation().getInverse(toObject);
        toObject.transformBoxEx(query.Box);
    }
    query.Transform = getWorldTransform(transform);
    query.Target = nullptr;
    query.ArraySize = 0;
    query.Written = 0;
    return query;
}

void COctTreeTriangleSelector::collect(const SCell* cell, SQuery& query) const
{
    if (query.HasBox && !cell->Box.intersectsWithBox(query.Box))
        return;
    query.Written += copyTransformed(cell->Triangles.const_pointer(), static_cast<s32>(cell->Triangles.size()),
                                     query.Transform, query.Target + query.Written, query.ArraySize - query.Written);
    for (const SCell* child : cell->Child) {
        if (child)
            collect(child, query);
    }
}

// ---- picks ------------------------------------------------------------------------------------

bool COctTreeTriangleSelector::pick(CRayPick& pick, core::vector3df& outPoint, core::triangle3df& outTriangle) const
{
    if (isNodeDeleted() || !Root)
        return false;
    core::aabbox3df range(pick.getRay().start);
    range.addInternalPoint(pick.getRay().end);
    const SQuery query = makeQuery(range, nullptr);
    if (!Layout.Made || Layout.Transform != query.Transform)
        layOut(query.Transform);

    std::vector<CRayPick::SStep>& steps = pick.getScratch().Steps;
    queueCell(pick, 0, query);
    while (!steps.empty()) {
        if (pick.isSettled(steps.front().Entry))
            return pick.choose(steps.front().Entry, outPoint, outTriangle);
        std::pop_heap(steps.begin(), steps.end(), std::greater<CRayPick::SStep>());
        const u32 item = steps.back().Item;
        steps.pop_back();
        if (item & 1)
            stepInto(pick, item >> 1);
        else
            stepInto(pick, Layout.Cells[item >> 1], query);
    }
    return pick.choose(FLT_MAX, outPoint, outTriangle);
}

namespace {

void queue(std::vector<CRayPick::SStep>& steps, f32 entry, u32 item)
{
    steps.push_back(CRayPick::SStep{entry, item});
    std::push_heap(steps.begin(), steps.end(), std::greater<CRayPick::SStep>());
}

} // namespace

// Queues the cell where the line query lists it and the segment passes through it.
void COctTreeTriangleSelector::queueCell(CRayPick& pick, s32 index, const SQuery& query) const
{
    const SPickCell& cell = Layout.Cells[static_cast<u32>(index)];
    if (query.HasBox && !cell.ObjectBox.intersectsWithBox(query.Box))
        return;
    const f32 entry = pick.getEntry(cell.Box);
    if (entry >= 0.0f)
        queue(pick.getScratch().Steps, entry, static_cast<u32>(index) << 1);
}

namespace {

void queueRun(CRayPick& pick, const core::aabbox3df& box, u32 run)
{
    const f32 entry = pick.getEntry(box);
    if (entry >= 0.0f)
        queue(pick.getScratch().Steps, entry, (run << 1) | 1);
}

} // namespace

// Queues the run of the cell's triangles and its children.
void COctTreeTriangleSelector::stepInto(CRayPick& pick, const SPickCell& cell, const SQuery& query) const
{
    if (cell.Run >= 0)
        queueRun(pick, Layout.Runs[static_cast<u32>(cell.Run)].Box, static_cast<u32>(cell.Run));
    for (s32 child : cell.Child) {
        if (child >= 0)
            queueCell(pick, child, query);
    }
}

void COctTreeTriangleSelector::stepInto(CRayPick& pick, u32 run) const
{
    const SPickRun& laidOut = Layout.Runs[run];
    if (laidOut.BlockCount > RUN_BLOCKS) {
        queueRun(pick, Layout.Runs[run + 1].Box, run + 1);
        queueRun(pick, Layout.Runs[laidOut.Second].Box, laidOut.Second);
        return;
    }
    for (u32 b = laidOut.FirstBlock; b < laidOut.FirstBlock + laidOut.BlockCount; ++b) {
        if (pick.getEntry(Layout.Blocks[b].Box) >= 0.0f)
            pick.test(Layout.Blocks[b]);
    }
}

void COctTreeTriangleSelector::layOut(const core::matrix4& transform) const
{
    Layout.Transform = transform;
    Layout.Cells.clear();
    Layout.Runs.clear();
    Layout.Blocks.clear();
    s32 listIndex = 0;
    layOutCell(Root, transform, listIndex);
    Layout.Made = true;
}

s32 COctTreeTriangleSelector::layOutCell(const SCell* cell, const core::matrix4& transform, s32& listIndex) const
{
    const s32 index = static_cast<s32>(Layout.Cells.size());
    Layout.Cells.push_back(SPickCell());
    SPickCell laidOut;
    laidOut.ObjectBox = cell->Box;
    const s32 count = static_cast<s32>(cell->Triangles.size());
    core::array<core::triangle3df> world;
    world.set_used(cell->Triangles.size());
    copyTransformed(cell->Triangles.const_pointer(), count, transform, world.pointer(), count);
    laidOut.Run = layOutTriangles(world, listIndex);
    listIndex += count;

    bool hasBox = false;
    if (laidOut.Run >= 0)
        addBox(laidOut.Box, hasBox, Layout.Runs[static_cast<u32>(laidOut.Run)].Box);
    for (u32 ch = 0; ch < 8; ++ch) {
        laidOut.Child[ch] = cell->Child[ch] ? layOutCell(cell->Child[ch], transform, listIndex) : -1;
        if (laidOut.Child[ch] >= 0)
            addBox(laidOut.Box, hasBox, Layout.Cells[static_cast<u32>(laidOut.Child[ch])].Box);
    }
    Layout.Cells[static_cast<u32>(index)] = laidOut;
    return index;
}

// Blocks of neighbouring triangles, in the order of their centres along a space-filling curve.
s32 COctTreeTriangleSelector::layOutTriangles(const core::array<core::triangle3df>& world, s32 firstListIndex) const
{
    const u32 count = world.size();
    if (count == 0)
        return -1;
    core::aabbox3df centres(world[0].pointA);
    for (u32 i = 0; i < count; ++i)
        centres.addInternalPoint((world[i].pointA + world[i].pointB + world[i].pointC) / 3.0f);
    std::vector<std::pair<u32, u32>> order(count);
    for (u32 i = 0; i < count; ++i)
        order[i] = {mortonCode((world[i].pointA + world[i].pointB + world[i].pointC) / 3.0f, centres), i};
    std::sort(order.begin(), order.end());

    const u32 firstBlock = static_cast<u32>(Layout.Blocks.size());
    for (u32 b = 0; b < count; b += STriangleBlock::LANES) {
        STriangleBlock block;
        for (u32 k = b; k < core::min_(count, b + STriangleBlock::LANES); ++k)
            block.append(world[order[k].second], firstListIndex + static_cast<s32>(order[k].second));
        Layout.Blocks.push_back(block);
    }
    return static_cast<s32>(layOutRun(firstBlock, static_cast<u32>(Layout.Blocks.size()) - firstBlock));
}

u32 COctTreeTriangleSelector::layOutRun(u32 firstBlock, u32 blockCount) const
{
    const u32 index = static_cast<u32>(Layout.Runs.size());
    Layout.Runs.push_back(SPickRun{Layout.Blocks[firstBlock].Box, firstBlock, blockCount, 0});
    for (u32 b = firstBlock; b < firstBlock + blockCount; ++b)
        Layout.Runs[index].Box.addInternalBox(Layout.Blocks[b].Box);
    if (blockCount > RUN_BLOCKS) {
        const u32 half = blockCount / 2;
        layOutRun(firstBlock, half);
        Layout.Runs[index].Second = layOutRun(firstBlock + half, blockCount - half);
    }
    return index;
}

} // namespace scene
} // namespace tarn
