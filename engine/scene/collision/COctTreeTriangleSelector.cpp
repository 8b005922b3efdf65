#include "engine/scene/collision/COctTreeTriangleSelector.h"

#include "engine/scene/ISceneNode.h"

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

bool COctTreeTriangleSelector::tryPick(CRayPick& pick, core::vector3df& outPoint, core::triangle3df& outTriangle,
                                       bool& outHit) const
{
    outHit = false;
    if (isNodeDeleted() || !Root)
        return true;
    const core::matrix4 transform = getWorldTransform(nullptr);
    if (!Layout.Made || Layout.Transform != transform) {
        const bool standsStill = LastAsked == transform;
        LastAsked = transform;
        if (!standsStill)
            return false;
        layOut(transform);
    }
    core::aabbox3df range(pick.getRay().start);
    range.addInternalPoint(pick.getRay().end);
    if (SceneNode)
        Layout.ToObject.transformBoxEx(range);
    const bool hasBox = !SceneNode || Layout.HasInverse;
    outHit = Layout.Hierarchy.pick(
        pick, [&](s32 listIndex) { return !hasBox || lists(range, listIndex); }, outPoint, outTriangle);
    return true;
}

bool COctTreeTriangleSelector::lists(const core::aabbox3df& box, s32 listIndex) const
{
    return Layout.CellBox[Layout.CellOf[static_cast<size_t>(listIndex)]].intersectsWithBox(box);
}

void COctTreeTriangleSelector::layOut(const core::matrix4& transform) const
{
    Layout.Transform = transform;
    Layout.HasInverse = transform.getInverse(Layout.ToObject);
    Layout.CellOf.clear();
    Layout.CellBox.clear();
    std::vector<core::triangle3df> world;
    world.reserve(Triangles.size());
    Layout.CellOf.reserve(Triangles.size());
    layOutCell(Root, transform, world);
    Layout.Hierarchy.build(world);
    Layout.Made = true;
}

void COctTreeTriangleSelector::layOutCell(const SCell* cell, const core::matrix4& transform,
                                          std::vector<core::triangle3df>& world) const
{
    const size_t first = world.size();
    const s32 count = static_cast<s32>(cell->Triangles.size());
    Layout.CellOf.resize(first + cell->Triangles.size(), static_cast<u32>(Layout.CellBox.size()));
    Layout.CellBox.push_back(cell->Box);
    world.resize(first + cell->Triangles.size());
    copyTransformed(cell->Triangles.const_pointer(), count, transform, world.data() + first, count);
    for (const SCell* child : cell->Child) {
        if (child)
            layOutCell(child, transform, world);
    }
}

} // namespace scene
} // namespace tarn
