#include "engine/scene/collision/COctTreeTriangleSelector.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "engine/core/tarnMath.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/collision/CMeshTriangleReader.h"
#include "engine/scene/collision/IRayPick.h"

namespace tarn {
namespace scene {

namespace {

void grow(core::aabbox3df& box, const core::triangle3df& t)
{
    box.addInternalPoint(t.pointA);
    box.addInternalPoint(t.pointB);
    box.addInternalPoint(t.pointC);
}

// The lesser and the greater of two values as a and b compare, worked out without a branch.
f32 lesser(f32 a, f32 b)
{
    return a < b ? a : b;
}

f32 greater(f32 a, f32 b)
{
    return b < a ? a : b;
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

// The least and greatest coordinate of a triangle's corners on each axis.
struct COctTreeTriangleSelector::SSpan
{
    explicit SSpan(const core::triangle3df& t)
    {
        cover(X, t.pointA.X, t.pointB.X, t.pointC.X);
        cover(Y, t.pointA.Y, t.pointB.Y, t.pointC.Y);
        cover(Z, t.pointA.Z, t.pointB.Z, t.pointC.Z);
    }

    // Whether every coordinate of the triangle is a number.
    static bool isNumbers(const core::triangle3df& t)
    {
        return isNumbers(t.pointA) & isNumbers(t.pointB) & isNumbers(t.pointC);
    }

    enum E_AXIS
    {
        X,
        Y,
        Z
    };

    f32 Least[3];
    f32 Greatest[3];

private:
    static bool isNumbers(const core::vector3df& p) { return (p.X == p.X) & (p.Y == p.Y) & (p.Z == p.Z); }

    void cover(E_AXIS axis, f32 a, f32 b, f32 c)
    {
        Least[axis] = lesser(lesser(a, b), c);
        Greatest[axis] = greater(greater(a, b), c);
    }
};

// The boxes of a cell's children, each spanned by the centre and one corner of the cell's
// box. On each axis a child's box takes one of two sides: the upper one on X when bit 2 of
// its number is set, on Y for bit 0 and on Z for bit 1, as the corners are numbered.
class COctTreeTriangleSelector::CChildBoxes
{
public:
    CChildBoxes() = default;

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

    // 1 + the first child whose box holds the triangle, 0 when none does: the first takes
    // the lower side on every axis where that holds the triangle.
    u8 getPart(const SSpan& span) const
    {
        u32 child = 0;
        const bool held = side(span, SSpan::X, 4, child) & side(span, SSpan::Y, 1, child)
                          & side(span, SSpan::Z, 2, child);
        return static_cast<u8>(static_cast<u32>(held) * (child + 1));
    }

private:
    // Whether a side of the axis holds the span; sets upperBit in child unless the lower
    // one does.
    bool side(const SSpan& span, SSpan::E_AXIS axis, u32 upperBit, u32& child) const
    {
        const bool lower = (span.Least[axis] >= Low[axis][0]) & (span.Greatest[axis] <= High[axis][0]);
        const bool upper = (span.Least[axis] >= Low[axis][1]) & (span.Greatest[axis] <= High[axis][1]);
        child |= lower ? 0 : upperBit;
        return lower | upper;
    }

    static core::aabbox3df spanned(const core::vector3df& middle, const core::vector3df& corner)
    {
        core::aabbox3df box(middle);
        box.addInternalPoint(corner);
        return box;
    }

    f32 Low[3][2] = {};
    f32 High[3][2] = {};
};

COctTreeTriangleSelector::SParts::SParts()
{
    const f32 inf = std::numeric_limits<f32>::infinity();
    for (core::aabbox3df& box : Box)
        box = core::aabbox3df(inf, inf, inf, -inf, -inf, -inf);
}

COctTreeTriangleSelector::COctTreeTriangleSelector(const IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode)
    : CTriangleSelector(node), MinimalPolysPerNode(minimalPolysPerNode)
{
    u32 count = 0;
    const core::aabbox3df box = boxAround(mesh, count);
    if (count == 0)
        return;
    MeshOrder.set_used(count);
    if (!splits(box, count)) {
        Triangles.reallocate(count);
        readTriangles(mesh);
        Cells.push_back(SCell{box, 0, count, 1});
        std::iota(MeshOrder.pointer(), MeshOrder.pointer() + count, 0u);
    } else {
        Triangles.set_used(count);
        SBuild build;
        splitRoot(mesh, box, build);
        for (u32 place = 0; place < count; ++place)
            MeshOrder[build.MeshIndex[0][place]] = place;
    }
    // Laid out here, so that a first pick waits no longer than any other.
    Layout.build(Triangles.const_pointer(), Triangles.size());
}

u64 COctTreeTriangleSelector::getTriangleLevels() const
{
    u64 levels = 0;
    // The subtree ends of the cells above the current one.
    std::vector<u32> above;
    for (u32 i = 0; i < Cells.size(); ++i) {
        while (!above.empty() && i >= above.back())
            above.pop_back();
        levels += static_cast<u64>(Cells[i].Count) * (above.size() + 1);
        above.push_back(Cells[i].SubtreeEnd);
    }
    return levels;
}

core::aabbox3df COctTreeTriangleSelector::boxAround(const IMesh* mesh, u32& count)
{
    CMeshTriangleReader reader(mesh);
    core::triangle3df triangle;
    if (!reader.next(triangle))
        return core::aabbox3df();
    core::aabbox3df box(triangle.pointA);
    do {
        grow(box, triangle);
        ++count;
    } while (reader.next(triangle));
    return box;
}

bool COctTreeTriangleSelector::splits(const core::aabbox3df& box, u32 count) const
{
    return !box.isEmpty() && static_cast<s32>(count) > MinimalPolysPerNode;
}

u8 COctTreeTriangleSelector::note(const CChildBoxes& children, const core::triangle3df& t, bool numbers,
                                  SParts& parts)
{
    const SSpan span(t);
    const u8 part = static_cast<u8>(static_cast<u32>(numbers) * children.getPart(span));
    core::aabbox3df& box = parts.Box[part];
    box.MinEdge.set(lesser(box.MinEdge.X, span.Least[0]), lesser(box.MinEdge.Y, span.Least[1]),
                    lesser(box.MinEdge.Z, span.Least[2]));
    box.MaxEdge.set(greater(box.MaxEdge.X, span.Greatest[0]), greater(box.MaxEdge.Y, span.Greatest[1]),
                    greater(box.MaxEdge.Z, span.Greatest[2]));
    ++parts.Count[part];
    return part;
}

// The mesh's triangles are read for their parts, then once more into their parts in
// Triangles, so that no store of every triangle in mesh order is needed.
void COctTreeTriangleSelector::splitRoot(const IMesh* mesh, const core::aabbox3df& box, SBuild& build)
{
    const u32 count = Triangles.size();
    const CChildBoxes children(box);
    core::array<u8> rootPart;
    rootPart.set_used(count);
    SParts parts;
    CMeshTriangleReader reader(mesh);
    core::triangle3df triangle;
    for (u32 i = 0; reader.next(triangle); ++i)
        rootPart[i] = note(children, triangle, SSpan::isNumbers(triangle), parts);
    build.MeshIndex[0].set_used(count);
    build.Part[0].set_used(count);
    // No cell that sorts into the scratch is larger than the root's largest child.
    const u32 largestChild = *std::max_element(parts.Count + 1, parts.Count + 9);
    build.Scratch.resize(largestChild);
    build.MeshIndex[1].set_used(largestChild);
    build.Part[1].set_used(largestChild);

    Cells.push_back(SCell{box, 0, parts.Count[0], 0});
    SParts childParts[9];
    reader = CMeshTriangleReader(mesh);
    u32 meshIndex = 0;
    const SWhere to = {0, 0};
    sortIntoParts(0, count, parts, to, build, childParts, [&](u32& index, u8& part) -> const core::triangle3df& {
        reader.next(triangle);
        index = meshIndex;
        part = rootPart[meshIndex++];
        return triangle;
    });
    splitChildren(0, parts, childParts, to, build);
    Cells[0].SubtreeEnd = static_cast<u32>(Cells.size());
}

// The triangles' parts were noted when they came to the cell.
void COctTreeTriangleSelector::split(u32 first, u32 count, const core::aabbox3df& box, SWhere where,
                                     const SParts& parts, SBuild& build)
{
    const u32 index = static_cast<u32>(Cells.size());
    Cells.push_back(SCell{box, first, count, 0});
    if (!splits(box, count)) {
        keep(first, count, where, build);
    } else {
        const SWhere to = where.Store == 0 ? SWhere{1, first} : SWhere{0, 0};
        const SArrays from = getArrays(where.Store, build);
        u32 k = first - where.Base;
        SParts childParts[9];
        const auto next = [&](u32& meshIndex, u8& part) -> const core::triangle3df& {
            meshIndex = from.MeshIndex[k];
            part = from.Part[k];
            return from.Triangles[k++];
        };
        sortIntoParts(first, count, parts, to, build, childParts, next);
        Cells[index].Count = parts.Count[0];
        keep(first, parts.Count[0], to, build);
        splitChildren(first, parts, childParts, to, build);
    }
    Cells[index].SubtreeEnd = static_cast<u32>(Cells.size());
}

void COctTreeTriangleSelector::splitChildren(u32 first, const SParts& parts, const SParts (&childParts)[9],
                                             SWhere where, SBuild& build)
{
    u32 next = first + parts.Count[0];
    for (u32 part = 1; part < 9; ++part) {
        if (parts.Count[part] > 0)
            split(next, parts.Count[part], parts.Box[part], where, childParts[part], build);
        next += parts.Count[part];
    }
}

// Puts each triangle in its part in order, and notes its part in the child it goes to when
// that child splits.
template <typename FNext>
void COctTreeTriangleSelector::sortIntoParts(u32 first, u32 count, const SParts& parts, SWhere to, SBuild& build,
                                             SParts (&childParts)[9], FNext&& next)
{
    u32 place[9];
    CChildBoxes children[9];
    bool childSplits[9] = {};
    place[0] = first - to.Base;
    for (u32 part = 1; part < 9; ++part) {
        place[part] = place[part - 1] + parts.Count[part - 1];
        childSplits[part] = parts.Count[part] > 0 && splits(parts.Box[part], parts.Count[part]);
        if (childSplits[part])
            children[part] = CChildBoxes(parts.Box[part]);
    }
    const SArrays target = getArrays(to.Store, build);
    for (u32 k = 0; k < count; ++k) {
        u32 meshIndex;
        u8 part;
        const core::triangle3df& t = next(meshIndex, part);
        const u32 at = place[part]++;
        target.Triangles[at] = t;
        target.MeshIndex[at] = meshIndex;
        if (childSplits[part])
            target.Part[at] = note(children[part], t, true, childParts[part]);
    }
}

void COctTreeTriangleSelector::keep(u32 first, u32 count, SWhere where, SBuild& build)
{
    if (where.Store == 0)
        return;
    const u32 from = first - where.Base;
    std::copy_n(build.Scratch.begin() + from, count, Triangles.pointer() + first);
    std::copy_n(build.MeshIndex[1].pointer() + from, count, build.MeshIndex[0].pointer() + first);
}

COctTreeTriangleSelector::SArrays COctTreeTriangleSelector::getArrays(u32 store, SBuild& build)
{
    return {store == 0 ? Triangles.pointer() : build.Scratch.data(), build.MeshIndex[store].pointer(),
            build.Part[store].pointer()};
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
        copyTransformed(&Triangles[MeshOrder[static_cast<u32>(i)]], 1, m, triangles + i, 1);
    outTriangleCount = std::max(count, 0);
}

COctTreeTriangleSelector::SPlace COctTreeTriangleSelector::getPlace() const
{
    SPlace place;
    if (SceneNode) {
        place.Transform = SceneNode->getAbsoluteTransformation();
        place.Invertible = place.Transform.getInverse(place.ToObject);
        place.InPlace = isExactlyIdentity(place.Transform);
    }
    return place;
}

// Kept while the node's transformation stays the same bit for bit.
const COctTreeTriangleSelector::SPlace& COctTreeTriangleSelector::getPickPlace() const
{
    if (!SceneNode
        || std::memcmp(SceneNode->getAbsoluteTransformation().pointer(), PickPlace.Transform.pointer(),
                       16 * sizeof(f32))
               != 0)
        PickPlace = getPlace();
    return PickPlace;
}

COctTreeTriangleSelector::SQuery COctTreeTriangleSelector::makeQuery(const core::aabbox3df& box,
                                                                     const core::matrix4* transform,
                                                                     const SPlace& place) const
{
    SQuery query;
    query.Box = toObjectSpace(box, place);
    query.HasBox = place.Invertible;
    query.Transform = getWorldTransform(transform);
    return query;
}

core::aabbox3df COctTreeTriangleSelector::toObjectSpace(const core::aabbox3df& box, const SPlace& place) const
{
    core::aabbox3df inObjectSpace = box;
    if (SceneNode)
        place.ToObject.transformBoxEx(inObjectSpace);
    return inObjectSpace;
}

// ---- picks ------------------------------------------------------------------------------------

// The pick sees the triangles of the layout through the node's transformation, unless that
// changes nothing, and the segment in the node's space. The listing asks for the triangles
// that the line query for the pick's ray lists.
void COctTreeTriangleSelector::addToPick(IRayPick& pick, s32 listBase) const
{
    if (isNodeDeleted() || Cells.empty())
        return;
    const SPlace& place = getPickPlace();
    // A node squeezed flat has no space to show the ray in.
    if (!place.Invertible) {
        pick.addLineQuery(*this, listBase);
        return;
    }
    core::aabbox3df queryBox(pick.getRay().start);
    queryBox.addInternalPoint(pick.getRay().end);
    // Where the node changes nothing, the box stays as it is: the listing is only asked about
    // hits, and a ray with an end that is not finite makes none.
    if (!place.InPlace)
        queryBox = toObjectSpace(queryBox, place);
    const CPickHierarchy::SPlacement placement = {place.InPlace ? pick.getSegment() : pick.getSegment(place.ToObject),
                                                  place.InPlace ? nullptr : &place.Transform, listBase};
    // Two pointers, which the listing holds without allocating.
    Layout.pick(pick, placement, [this, &queryBox](const IRayPick::SHit& hit) {
        return lists(queryBox, hit.ListIndex,
                     PickPlace.InPlace ? hit.Triangle : Triangles[static_cast<u32>(hit.ListIndex)]);
    });
}

// A triangle whose own box meets the query's is in a cell whose box does; corners that are
// not numbers never make a hit.
bool COctTreeTriangleSelector::lists(const core::aabbox3df& queryBox, s32 place,
                                     const core::triangle3df& inObjectSpace) const
{
    core::aabbox3df around(inObjectSpace.pointA);
    around.addInternalPoint(inObjectSpace.pointB);
    around.addInternalPoint(inObjectSpace.pointC);
    if (around.intersectsWithBox(queryBox))
        return true;
    const auto after = std::upper_bound(Cells.begin(), Cells.end(), static_cast<u32>(place),
                                        [](u32 p, const SCell& cell) { return p < cell.First; });
    return (after - 1)->Box.intersectsWithBox(queryBox);
}

} // namespace scene
} // namespace tarn
