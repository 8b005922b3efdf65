#include "engine/scene/COctTreeTriangleSelector.h"

#include "engine/scene/ISceneNode.h"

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

// Whether the segment passes through the box grown by the margin.
bool segmentMeetsBox(const core::line3df& segment, const core::aabbox3df& box, f32 margin)
{
    const f32 start[3] = {segment.start.X, segment.start.Y, segment.start.Z};
    const f32 end[3] = {segment.end.X, segment.end.Y, segment.end.Z};
    const f32 low[3] = {box.MinEdge.X - margin, box.MinEdge.Y - margin, box.MinEdge.Z - margin};
    const f32 high[3] = {box.MaxEdge.X + margin, box.MaxEdge.Y + margin, box.MaxEdge.Z + margin};
    f32 enter = 0.0f;
    f32 leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const f32 step = end[axis] - start[axis];
        if (step == 0.0f) {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return false;
            continue;
        }
        f32 first = (low[axis] - start[axis]) / step;
        f32 second = (high[axis] - start[axis]) / step;
        if (first > second)
            std::swap(first, second);
        enter = first > enter ? first : enter;
        leave = second < leave ? second : leave;
        if (!(enter <= leave))
            return false;
    }
    return true;
}

// Transforming by such a matrix gives every coordinate back unchanged.
bool isExactIdentity(const core::matrix4& m)
{
    for (u32 i = 0; i < 16; ++i)
        if (m[i] != ((i % 5) == 0 ? 1.0f : 0.0f))
            return false;
    return true;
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
    if (cell->Box.isEmpty() || static_cast<s32>(cell->Triangles.size()) <= MinimalPolysPerNode) {
        boxChunks(cell);
        return;
    }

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
    boxChunks(cell);
}

void COctTreeTriangleSelector::boxChunks(SCell* cell)
{
    const u32 count = cell->Triangles.size();
    cell->ChunkBoxes.reallocate((count + CHUNK_TRIANGLES - 1) / CHUNK_TRIANGLES);
    for (u32 first = 0; first < count; first += CHUNK_TRIANGLES) {
        core::aabbox3df box(cell->Triangles[first].pointA);
        for (u32 i = first; i < first + CHUNK_TRIANGLES && i < count; ++i) {
            box.addInternalPoint(cell->Triangles[i].pointA);
            box.addInternalPoint(cell->Triangles[i].pointB);
            box.addInternalPoint(cell->Triangles[i].pointC);
        }
        cell->ChunkBoxes.push_back(box);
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

void COctTreeTriangleSelector::visitTrianglesOfLine(const core::line3df& line, ITriangleVisitor& visitor) const
{
    if (isNodeDeleted() || !Root)
        return;
    SLineVisit query;
    core::aabbox3df range(line.start);
    range.addInternalPoint(line.end);
    query.Cells = makeQuery(range, nullptr);
    query.InPlace = isExactIdentity(query.Cells.Transform);
    query.Line = line;
    // Twice the visitor's margin covers rounding in the box test as well.
    query.Margin = 2.0f * visitor.getMargin();
    query.Visitor = &visitor;
    visit(Root, query);
}

// Cells beside the line's box never reach the visitor; where the triangles stay where they
// are, neither do boxes the line passes beside or the visitor passes over.
bool COctTreeTriangleSelector::skips(const core::aabbox3df& box, const SLineVisit& query) const
{
    if (!query.InPlace)
        return false;
    return !segmentMeetsBox(query.Line, box, query.Margin) || query.Visitor->passesOver(box);
}

void COctTreeTriangleSelector::visit(const SCell* cell, const SLineVisit& query) const
{
    if ((query.Cells.HasBox && !cell->Box.intersectsWithBox(query.Cells.Box)) || skips(cell->Box, query))
        return;
    const u32 count = cell->Triangles.size();
    for (u32 first = 0, chunk = 0; first < count; first += CHUNK_TRIANGLES, ++chunk) {
        const u32 end = core::min_(count, first + CHUNK_TRIANGLES);
        if (!query.InPlace) {
            for (u32 i = first; i < end; ++i) {
                core::triangle3df world;
                copyTransformed(&cell->Triangles[i], 1, query.Cells.Transform, &world, 1);
                query.Visitor->visit(world);
            }
        } else if (!skips(cell->ChunkBoxes[chunk], query)) {
            for (u32 i = first; i < end; ++i)
                query.Visitor->visit(cell->Triangles[i]);
        }
    }
    for (const SCell* child : cell->Child) {
        if (child)
            visit(child, query);
    }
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

} // namespace scene
} // namespace tarn
