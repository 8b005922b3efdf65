#include "engine/scene/collision/COctTreeTriangleSelector.h"

#include <algorithm>
#include <numeric>

#include "engine/scene/ISceneNode.h"

namespace tarn {
namespace scene {

namespace {

// The boxes of a cell's children, each spanned by the centre and one corner of the cell's
// box. On each axis a child's box takes one of two ranges: the upper one on X when bit 2 of
// its number is set, on Y for bit 0 and on Z for bit 1, as the corners are numbered.
class CChildBoxes
{
public:
    explicit CChildBoxes(const core::aabbox3df& box)
    {
        const core::vector3df middle = box.getCenter();
        core::vector3df corners[8];
        box.getEdges(corners);
        const core::aabbox3df sides[2] = {spanned(middle, corners[0]), spanned(middle, corners[7])};
        for (u32 side = 0; side < 2; ++side) {
            const core::vector3df& low = sides[side].MinEdge;
            const core::vector3df& high = sides[side].MaxEdge;
            const f32 lows[3] = {low.X, low.Y, low.Z};
            const f32 highs[3] = {high.X, high.Y, high.Z};
            for (u32 axis = 0; axis < 3; ++axis) {
                Low[axis][side] = lows[axis];
                High[axis][side] = highs[axis];
            }
        }
    }

    // 1 + the first child whose box holds the triangle, 0 when none does. A corner with a
    // coordinate that is not a number fails every comparison, so no box holds it.
    u8 getPart(const core::triangle3df& t) const
    {
        const f32 corners[3][3] = {{t.pointA.X, t.pointB.X, t.pointC.X},
                                   {t.pointA.Y, t.pointB.Y, t.pointC.Y},
                                   {t.pointA.Z, t.pointB.Z, t.pointC.Z}};
        u32 holding = 0xFF;
        for (u32 axis = 0; axis < 3; ++axis) {
            const f32(&p)[3] = corners[axis];
            u32 onAxis = 0;
            for (u32 side = 0; side < 2; ++side) {
                const f32 low = Low[axis][side];
                const f32 high = High[axis][side];
                const bool holds = (p[0] >= low) & (p[1] >= low) & (p[2] >= low) & (p[0] <= high) & (p[1] <= high)
                                 & (p[2] <= high);
                onAxis |= holds ? Children[axis][side] : 0u;
            }
            holding &= onAxis;
        }
        if (holding == 0)
            return 0;
        u8 child = 0;
        while (!(holding >> child & 1))
            ++child;
        return static_cast<u8>(child + 1);
    }

private:
    static core::aabbox3df spanned(const core::vector3df& middle, const core::vector3df& corner)
    {
        core::aabbox3df box(middle);
        box.addInternalPoint(corner);
        return box;
    }

    // The children on the lower and on the upper side of each axis, a bit each.
    static constexpr u8 Children[3][2] = {{0x0F, 0xF0}, {0x55, 0xAA}, {0x33, 0xCC}};

    f32 Low[3][2];
    f32 High[3][2];
};

void grow(core::aabbox3df& box, const core::triangle3df& t)
{
    box.addInternalPoint(t.pointA);
    box.addInternalPoint(t.pointB);
    box.addInternalPoint(t.pointC);
}

bool isExactlyIdentity(const core::matrix4& m)
{
    for (u32 i = 0; i < 16; ++i) {
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    }
    return true;
}

} // namespace

COctTreeTriangleSelector::COctTreeTriangleSelector(const IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode)
    : CTriangleSelector(mesh, node), MinimalPolysPerNode(minimalPolysPerNode)
{
    RayPickSource = this;
    const u32 count = Triangles.size();
    if (count == 0)
        return;
    SBuild build;
    build.Other.resize(count);
    for (std::vector<u32>& places : build.MeshIndex)
        places.resize(count);
    std::iota(build.MeshIndex[0].begin(), build.MeshIndex[0].end(), 0u);
    build.Part.resize(count);
    core::aabbox3df box(Triangles[0].pointA);
    for (u32 i = 0; i < count; ++i)
        grow(box, Triangles[i]);
    split(0, count, box, 0, build);
    MeshOrder.resize(count);
    for (u32 place = 0; place < count; ++place)
        MeshOrder[build.MeshIndex[0][place]] = place;
}

// A cell splits while it holds more than the minimum and its box is not empty.
void COctTreeTriangleSelector::split(u32 first, u32 count, const core::aabbox3df& box, u32 store, SBuild& build)
{
    const u32 index = static_cast<u32>(Cells.size());
    Cells.push_back(SCell{box, first, count, 0});
    if (box.isEmpty() || static_cast<s32>(count) <= MinimalPolysPerNode) {
        keep(first, count, store, build);
    } else {
        SParts parts;
        partition(first, count, box, store, build, parts);
        Cells[index].Count = parts.Count[0];
        keep(first, parts.Count[0], 1 - store, build);
        u32 next = first + parts.Count[0];
        for (u32 part = 1; part < 9; ++part) {
            if (parts.Count[part] > 0)
                split(next, parts.Count[part], parts.Box[part], 1 - store, build);
            next += parts.Count[part];
        }
    }
    Cells[index].SubtreeEnd = static_cast<u32>(Cells.size());
}

// A triangle goes to the first child (in child order) whose box holds all its corners; the
// others stay. The box of a child's triangles grows as the child's own split would grow
// it: from the first triangle's first corner, by every corner in order.
void COctTreeTriangleSelector::partition(u32 first, u32 count, const core::aabbox3df& box, u32 store,
                                         SBuild& build, SParts& parts)
{
    const CChildBoxes children(box);
    const core::triangle3df* from = getStore(store, build);
    const u32 end = first + count;
    std::fill(std::begin(parts.Count), std::end(parts.Count), 0u);
    for (u32 i = first; i < end; ++i) {
        const u8 part = children.getPart(from[i]);
        build.Part[i] = part;
        if (part > 0) {
            if (parts.Count[part] == 0)
                parts.Box[part].reset(from[i].pointA);
            grow(parts.Box[part], from[i]);
        }
        ++parts.Count[part];
    }
    u32 place[9];
    place[0] = first;
    for (u32 part = 1; part < 9; ++part)
        place[part] = place[part - 1] + parts.Count[part - 1];
    core::triangle3df* to = getStore(1 - store, build);
    const std::vector<u32>& fromMesh = build.MeshIndex[store];
    std::vector<u32>& toMesh = build.MeshIndex[1 - store];
    for (u32 i = first; i < end; ++i) {
        const u32 at = place[build.Part[i]]++;
        to[at] = from[i];
        toMesh[at] = fromMesh[i];
    }
}

void COctTreeTriangleSelector::keep(u32 first, u32 count, u32 store, SBuild& build)
{
    if (store == 0)
        return;
    std::copy(build.Other.begin() + first, build.Other.begin() + first + count, Triangles.pointer() + first);
    std::copy(build.MeshIndex[1].begin() + first, build.MeshIndex[1].begin() + first + count,
              build.MeshIndex[0].begin() + first);
}

core::triangle3df* COctTreeTriangleSelector::getStore(u32 store, SBuild& build)
{
    return store == 0 ? Triangles.pointer() : build.Other.data();
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::line3df& line, const core::matrix4* transform) const
{
    core::aabbox3df box(line.start);
    box.addInternalPoint(line.end);
    getTriangles(triangles, arraySize, outTriangleCount, box, transform);
}

// A cell whose box misses the query's is passed over with its subtree.
void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::aabbox3df& box, const core::matrix4* transform) const
{
    if (isNodeDeleted())
        return;
    const SQuery query = makeQuery(box, transform, getPlace());
    s32 written = 0;
    for (u32 k = 0; k < Cells.size();) {
        const SCell& cell = Cells[k];
        if (query.HasBox && !cell.Box.intersectsWithBox(query.Box)) {
            k = cell.SubtreeEnd;
            continue;
        }
        written += copyTransformed(Triangles.const_pointer() + cell.First, static_cast<s32>(cell.Count),
                                   query.Transform, triangles + written, arraySize - written);
        ++k;
    }
    outTriangleCount = written;
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::matrix4* transform) const
{
    if (isNodeDeleted())
        return;
    const core::matrix4 m = getWorldTransform(transform);
    const s32 count = std::min(static_cast<s32>(MeshOrder.size()), arraySize);
    for (s32 i = 0; i < count; ++i)
        copyTransformed(&Triangles[MeshOrder[static_cast<size_t>(i)]], 1, m, triangles + i, 1);
    outTriangleCount = std::max(count, 0);
}

COctTreeTriangleSelector::SPlace COctTreeTriangleSelector::getPlace() const
{
    SPlace place;
    if (SceneNode) {
        place.Transform = SceneNode->getAbsoluteTransformation();
        place.Invertible = place.Transform.getInverse(place.ToObject);
    }
    return place;
}

const COctTreeTriangleSelector::SPlace& COctTreeTriangleSelector::getPickPlace() const
{
    if (!SceneNode || SceneNode->getAbsoluteTransformation() != PickPlace.Transform)
        PickPlace = getPlace();
    return PickPlace;
}

COctTreeTriangleSelector::SQuery COctTreeTriangleSelector::makeQuery(const core::aabbox3df& box,
                                                                     const core::matrix4* transform,
                                                                     const SPlace& place) const
{
    SQuery query;
    query.Box = box;
    query.HasBox = place.Invertible;
    if (SceneNode)
        place.ToObject.transformBoxEx(query.Box);
    query.Transform = getWorldTransform(transform);
    return query;
}

// ---- picks ------------------------------------------------------------------------------------

// The pick sees the triangles of the layout through the node's transformation, unless that
// changes nothing, and the segment in the node's space.
void COctTreeTriangleSelector::addToPick(CRayPick& pick, s32 listBase) const
{
    if (isNodeDeleted() || Cells.empty())
        return;
    const SPlace& place = getPickPlace();
    // A node squeezed flat has no space to show the ray in.
    if (!place.Invertible) {
        pick.addLineQuery(*this, listBase);
        return;
    }
    core::aabbox3df range(pick.getRay().start);
    range.addInternalPoint(pick.getRay().end);
    const SQuery query = makeQuery(range, nullptr, place);
    if (Layout.isEmpty())
        Layout.build(Triangles.const_pointer(), Triangles.size());
    const bool inPlace = isExactlyIdentity(query.Transform);
    const CPickHierarchy::SPlacement placement = {inPlace ? pick.getSegment() : pick.getSegment(place.ToObject),
                                                  inPlace ? nullptr : &query.Transform, listBase};
    Layout.pick(pick, placement, [&](s32 at) { return lists(query, at); });
}

bool COctTreeTriangleSelector::lists(const SQuery& query, s32 place) const
{
    const core::triangle3df& t = Triangles[static_cast<u32>(place)];
    core::aabbox3df around(t.pointA);
    around.addInternalPoint(t.pointB);
    around.addInternalPoint(t.pointC);
    if (around.intersectsWithBox(query.Box))
        return true;
    const auto after = std::upper_bound(Cells.begin(), Cells.end(), static_cast<u32>(place),
                                        [](u32 p, const SCell& cell) { return p < cell.First; });
    return (after - 1)->Box.intersectsWithBox(query.Box);
}

} // namespace scene
} // namespace tarn
