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

// The kinds of pick items.
const u32 PICK_CELL = 0;
const u32 PICK_NODE = 1;
const u32 PICK_BLOCK = 2;

u32 pickItem(u32 index, u32 kind)
{
    return (index << 2) | kind;
}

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

bool COctTreeTriangleSelector::isReadyToPick() const
{
    if (isNodeDeleted() || !Root)
        return true;
    const core::matrix4 transform = getWorldTransform(nullptr);
    if (Layout.Made && Layout.Transform == transform)
        return true;
    const bool standsStill = LastAsked == transform;
    LastAsked = transform;
    if (standsStill)
        layOut(transform);
    return standsStill;
}

bool COctTreeTriangleSelector::pick(CRayPick& pick, core::vector3df& outPoint, core::triangle3df& outTriangle) const
{
    if (isNodeDeleted() || !Root)
        return false;
    core::aabbox3df range(pick.getRay().start);
    range.addInternalPoint(pick.getRay().end);
    const SQuery query = makeQuery(range, nullptr);
    if (!Layout.Made || Layout.Transform != query.Transform)
        layOut(query.Transform);

    // Depth first, the nearer items of a node first; whatever is left unvisited lies in the
    // queued items, so none of it lies nearer than the nearest of them.
    std::vector<CRayPick::SStep>& queued = pick.getScratch().Steps;
    stepInto(pick, Layout.Top, query);
    while (!queued.empty()) {
        if (pick.hasHits()) {
            const f32 bound = std::min_element(queued.begin(), queued.end())->Entry;
            if (pick.isSettled(bound))
                return pick.choose(bound, outPoint, outTriangle);
        }
        const u32 item = queued.back().Item;
        queued.pop_back();
        const u32 index = item >> 2;
        if ((item & 3) == PICK_BLOCK)
            pick.test(Layout.Blocks[index]);
        else
            stepInto(pick, Layout.Nodes[(item & 3) == PICK_CELL ? Layout.Cells[index].Node : index], query);
    }
    return pick.choose(FLT_MAX, outPoint, outTriangle);
}

void COctTreeTriangleSelector::stepInto(CRayPick& pick, const SPickNode& node, const SQuery& query) const
{
    f32 entries[CRayPick::BOX_LANES];
    pick.getEntries(node.Boxes, node.Count, entries);
    std::vector<CRayPick::SStep>& queued = pick.getScratch().Steps;
    const size_t first = queued.size();
    for (u32 i = 0; i < node.Count; ++i) {
        if (entries[i] < 0.0f)
            continue;
        const u32 item = node.Item[i];
        if ((item & 3) == PICK_CELL && query.HasBox && !Layout.Cells[item >> 2].ObjectBox.intersectsWithBox(query.Box))
            continue;
        queued.push_back(CRayPick::SStep{entries[i], item});
    }
    // The nearest comes off first.
    std::sort(queued.begin() + static_cast<std::ptrdiff_t>(first), queued.end(), std::greater<CRayPick::SStep>());
}

void COctTreeTriangleSelector::SPickNode::add(const core::aabbox3df& box, u32 item)
{
    Boxes.Low[0][Count] = box.MinEdge.X;
    Boxes.Low[1][Count] = box.MinEdge.Y;
    Boxes.Low[2][Count] = box.MinEdge.Z;
    Boxes.High[0][Count] = box.MaxEdge.X;
    Boxes.High[1][Count] = box.MaxEdge.Y;
    Boxes.High[2][Count] = box.MaxEdge.Z;
    Item[Count++] = item;
}

core::aabbox3df COctTreeTriangleSelector::SPickNode::getBox() const
{
    core::aabbox3df box(Boxes.Low[0][0], Boxes.Low[1][0], Boxes.Low[2][0], Boxes.High[0][0], Boxes.High[1][0],
                        Boxes.High[2][0]);
    for (u32 i = 1; i < Count; ++i) {
        box.addInternalPoint(Boxes.Low[0][i], Boxes.Low[1][i], Boxes.Low[2][i]);
        box.addInternalPoint(Boxes.High[0][i], Boxes.High[1][i], Boxes.High[2][i]);
    }
    return box;
}

void COctTreeTriangleSelector::layOut(const core::matrix4& transform) const
{
    Layout.Transform = transform;
    Layout.Cells.clear();
    Layout.Nodes.clear();
    Layout.Blocks.clear();
    s32 listIndex = 0;
    const u32 root = layOutCell(Root, transform, listIndex);
    Layout.Top = SPickNode();
    Layout.Top.add(Layout.Cells[root].Box, pickItem(root, PICK_CELL));
    Layout.Made = true;
}

u32 COctTreeTriangleSelector::layOutCell(const SCell* cell, const core::matrix4& transform, s32& listIndex) const
{
    const u32 index = static_cast<u32>(Layout.Cells.size());
    Layout.Cells.push_back(SPickCell());
    const s32 count = static_cast<s32>(cell->Triangles.size());
    core::array<core::triangle3df> world;
    world.set_used(cell->Triangles.size());
    copyTransformed(cell->Triangles.const_pointer(), count, transform, world.pointer(), count);
    SPickNode node;
    layOutTriangles(world, listIndex, node);
    listIndex += count;
    for (const SCell* child : cell->Child) {
        if (!child)
            continue;
        const u32 laidOut = layOutCell(child, transform, listIndex);
        node.add(Layout.Cells[laidOut].Box, pickItem(laidOut, PICK_CELL));
    }
    Layout.Cells[index] = SPickCell{cell->Box, node.getBox(), static_cast<u32>(Layout.Nodes.size())};
    Layout.Nodes.push_back(node);
    return index;
}

// Blocks of neighbouring triangles, in the order of their centres along a space-filling curve.
void COctTreeTriangleSelector::layOutTriangles(const core::array<core::triangle3df>& world, s32 firstListIndex,
                                               SPickNode& node) const
{
    const u32 count = world.size();
    if (count == 0)
        return;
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
    core::aabbox3df box;
    const u32 item = layOutBlocks(firstBlock, static_cast<u32>(Layout.Blocks.size()) - firstBlock, box);
    // A top node that leaves room for the cell's children goes into the cell's node.
    if ((item & 3) == PICK_NODE && Layout.Nodes.back().Count + 8 <= CRayPick::BOX_LANES) {
        node = Layout.Nodes.back();
        Layout.Nodes.pop_back();
    } else {
        node.add(box, item);
    }
}

// A block alone, else a node over up to BOX_LANES runs of the blocks, each as long as a full
// tree below it holds.
u32 COctTreeTriangleSelector::layOutBlocks(u32 first, u32 count, core::aabbox3df& box) const
{
    if (count == 1) {
        box = Layout.Blocks[first].Box;
        return pickItem(first, PICK_BLOCK);
    }
    SPickNode node;
    u32 run = 1;
    while (run * CRayPick::BOX_LANES < count)
        run *= CRayPick::BOX_LANES;
    for (u32 b = first; b < first + count; b += run) {
        core::aabbox3df runBox;
        const u32 item = layOutBlocks(b, core::min_(run, first + count - b), runBox);
        node.add(runBox, item);
    }
    box = node.getBox();
    Layout.Nodes.push_back(node);
    return pickItem(static_cast<u32>(Layout.Nodes.size()) - 1, PICK_NODE);
}

} // namespace scene
} // namespace tarn
