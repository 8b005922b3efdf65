#include "engine/scene/collision/CRayPick.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/scratchRoom.h"
#include "engine/core/tarnMath.h"
#include "engine/scene/collision/IRayPickSource.h"
#include "engine/scene/ITriangleSelector.h"

namespace tarn {
namespace scene {

namespace {

// A hit lies no farther than this beside its triangle's box, relative to the distances of
// the ray's ends from the origin: far more than rounding, far less than anything visible.
const f32 HitMargin = 1e-5f;

// The side of an edge in single precision is trusted when its square exceeds this share of
// the product of the corners' squared distances from the start (an error bound with room to
// spare); nearer the edge the sides are worked out in double precision.
const f32 TrustedSideSQ = 4e-12f;

// In double precision only rounding is left, far below this share.
const f64 ExactSlack = 1e-12;

// A plane the ray runs along within this sine is not met.
const f32 GrazingSineSQ = core::ROUNDING_ERROR * core::ROUNDING_ERROR;

core::vector3df unitVector(const core::vector3df& v)
{
    const f32 length = v.getLength();
    return length > 0.0f ? v / length : v;
}

// How far a hit may lie beside its triangle's box for a segment between these ends.
f32 getMarginAround(const core::line3df& segment)
{
    return HitMargin * (segment.start.getLength() + segment.end.getLength() + 1.0f);
}

// A bound on how much m stretches a vector: the largest sum of a row of its 3 x 3 part.
f32 getStretch(const core::matrix4& m)
{
    f32 most = 0.0f;
    for (u32 row = 0; row < 3; ++row)
        most = std::max(most, std::fabs(m[row]) + std::fabs(m[4 + row]) + std::fabs(m[8 + row]));
    return most;
}

CRayPick::SSegment makeSegment(const core::line3df& segment, f32 margin, f32 entryScale)
{
    const core::vector3df step = segment.getVector();
    const f32 steps[3] = {step.X, step.Y, step.Z};
    CRayPick::SSegment result = {{segment.start.X, segment.start.Y, segment.start.Z}, {}, margin, entryScale};
    for (u32 axis = 0; axis < 3; ++axis)
        result.InverseStep[axis] = steps[axis] != 0.0f ? 1.0f / steps[axis] : 0.0f;
    return result;
}

f32 min3(f32 a, f32 b, f32 c)
{
    return std::min(a, std::min(b, c));
}

f32 max3(f32 a, f32 b, f32 c)
{
    return std::max(a, std::max(b, c));
}

} // namespace

CRayPick::CRayPick(const core::line3df& ray, bool frontFacingOnly, SScratch& scratch)
    : Ray(ray), Direction(unitVector(ray.getVector())), RayLengthSQ(ray.getVector().getLengthSQ()),
      EntryScale(std::sqrt(RayLengthSQ) * (1.0f - EntryRounding)),
      Low(core::min_(ray.start.X, ray.end.X), core::min_(ray.start.Y, ray.end.Y), core::min_(ray.start.Z, ray.end.Z)),
      High(core::max_(ray.start.X, ray.end.X), core::max_(ray.start.Y, ray.end.Y), core::max_(ray.start.Z, ray.end.Z)),
      FrontFacingOnly(frontFacingOnly), Margin(getMarginAround(ray)), Scratch(scratch), Nearest(FLT_MAX),
      Picked(false), Refused(false)
{
    Scratch.Hits.set_used(0);
    Scratch.Steps.clear();
}

void CRayPick::addSelector(const ITriangleSelector& selector, s32 listBase)
{
    if (const IRayPickSource* source = selector.getRayPickSource())
        source->addToPick(*this, listBase);
    else
        addLineQuery(selector, listBase);
}

// Blocks of the listed triangles within the segment's range, each with its place in the list.
void CRayPick::addLineQuery(const ITriangleSelector& selector, s32 listBase)
{
    core::array<core::triangle3df>& listed = Scratch.Listed;
    const s32 room = core::max_(selector.getTriangleCount(), 0);
    if (!core::growScratch(listed, static_cast<u32>(room))) {
        Refused = true;
        return;
    }
    s32 count = 0;
    selector.getTriangles(listed.pointer(), room, count, Ray);
    STriangleBlock block;
    u32 filled = 0;
    for (s32 i = 0; i < count; ++i) {
        const core::triangle3df& triangle = listed[static_cast<u32>(i)];
        if (isBeside(triangle))
            continue;
        block.set(filled++, triangle, listBase + i);
        if (filled == STriangleBlock::LANES) {
            test(block);
            block = STriangleBlock();
            filled = 0;
        }
    }
    if (filled > 0)
        test(block);
    settle(FLT_MAX);
}

// All lanes at once, without branches, so that the compiler can keep them in vector
// registers: first where the line meets each triangle's plane, and only for a block with a
// meeting point near a triangle the sides of its edges. These are volumes spanned by the
// direction and two corners as seen from the start: swapping the corners negates them
// exactly, so triangles sharing an edge judge it alike and no ray slips between them.
void CRayPick::test(const STriangleBlock& block)
{
    constexpr u32 LANES = STriangleBlock::LANES;
    const f32(&c)[9][LANES] = block.Corners;
    const f32 sx = Ray.start.X, sy = Ray.start.Y, sz = Ray.start.Z;
    const f32 dx = Direction.X, dy = Direction.Y, dz = Direction.Z;
    f32 fromStart[LANES], hitX[LANES], hitY[LANES], hitZ[LANES];
    s32 candidate[LANES];
    s32 anyCandidate = 0;
    for (u32 i = 0; i < LANES; ++i) {
        const f32 minX = min3(c[0][i], c[3][i], c[6][i]), maxX = max3(c[0][i], c[3][i], c[6][i]);
        const f32 minY = min3(c[1][i], c[4][i], c[7][i]), maxY = max3(c[1][i], c[4][i], c[7][i]);
        const f32 minZ = min3(c[2][i], c[5][i], c[8][i]), maxZ = max3(c[2][i], c[5][i], c[8][i]);
        const bool beside = (maxX < Low.X) | (minX > High.X) | (maxY < Low.Y) | (minY > High.Y) | (maxZ < Low.Z)
                          | (minZ > High.Z);
        // (B - A) x (C - A)
        const f32 ux = c[3][i] - c[0][i], uy = c[4][i] - c[1][i], uz = c[5][i] - c[2][i];
        const f32 vx = c[6][i] - c[0][i], vy = c[7][i] - c[1][i], vz = c[8][i] - c[2][i];
        const f32 nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const f32 facing = nx * dx + ny * dy + nz * dz;
        const bool meets = (facing * facing > GrazingSineSQ * (nx * nx + ny * ny + nz * nz))
                         & !(FrontFacingOnly & (facing > 0.0f));
        const f32 along = (nx * (c[0][i] - sx) + ny * (c[1][i] - sy) + nz * (c[2][i] - sz)) / facing;
        const f32 px = sx + dx * along, py = sy + dy * along, pz = sz + dz * along;
        const bool nearBox = (px >= minX - Margin) & (px <= maxX + Margin) & (py >= minY - Margin)
                           & (py <= maxY + Margin) & (pz >= minZ - Margin) & (pz <= maxZ + Margin);
        const f32 qx = px - sx, qy = py - sy, qz = pz - sz;
        const f32 rx = px - Ray.end.X, ry = py - Ray.end.Y, rz = pz - Ray.end.Z;
        const f32 fs = qx * qx + qy * qy + qz * qz;
        const f32 fe = rx * rx + ry * ry + rz * rz;
        const bool between = (fs < RayLengthSQ) & (fe < RayLengthSQ);
        candidate[i] = (block.ListIndex[i] >= 0) & !beside & meets & nearBox & between;
        anyCandidate |= candidate[i];
        fromStart[i] = fs;
        hitX[i] = px;
        hitY[i] = py;
        hitZ[i] = pz;
    }
    if (!anyCandidate)
        return;

    f32 nearestCorner[LANES];
    s32 inside[LANES], unsure[LANES];
    for (u32 i = 0; i < LANES; ++i) {
        const f32 ax = c[0][i] - sx, ay = c[1][i] - sy, az = c[2][i] - sz;
        const f32 bx = c[3][i] - sx, by = c[4][i] - sy, bz = c[5][i] - sz;
        const f32 cx = c[6][i] - sx, cy = c[7][i] - sy, cz = c[8][i] - sz;
        const f32 da = ax * ax + ay * ay + az * az;
        const f32 db = bx * bx + by * by + bz * bz;
        const f32 dc = cx * cx + cy * cy + cz * cz;
        nearestCorner[i] = min3(da, db, dc);

        const f32 ab = dx * (ay * bz - az * by) + dy * (az * bx - ax * bz) + dz * (ax * by - ay * bx);
        const f32 bc = dx * (by * cz - bz * cy) + dy * (bz * cx - bx * cz) + dz * (bx * cy - by * cx);
        const f32 ca = dx * (cy * az - cz * ay) + dy * (cz * ax - cx * az) + dz * (cx * ay - cy * ax);
        const bool abAbove = (ab > 0.0f) & (ab * ab > TrustedSideSQ * da * db);
        const bool abBelow = (ab < 0.0f) & (ab * ab > TrustedSideSQ * da * db);
        const bool bcAbove = (bc > 0.0f) & (bc * bc > TrustedSideSQ * db * dc);
        const bool bcBelow = (bc < 0.0f) & (bc * bc > TrustedSideSQ * db * dc);
        const bool caAbove = (ca > 0.0f) & (ca * ca > TrustedSideSQ * dc * da);
        const bool caBelow = (ca < 0.0f) & (ca * ca > TrustedSideSQ * dc * da);
        const bool surelyInside = (abAbove & bcAbove & caAbove) | (abBelow & bcBelow & caBelow);
        const bool surelyOutside = (abAbove | bcAbove | caAbove) & (abBelow | bcBelow | caBelow);
        inside[i] = candidate[i] & surelyInside;
        unsure[i] = candidate[i] & !surelyInside & !surelyOutside;
    }
    for (u32 i = 0; i < LANES; ++i) {
        if (!(inside[i] || (unsure[i] && passesThroughExactly(block, i))))
            continue;
        if (!core::mayAppend(Scratch.Hits)) {
            Refused = true;
            continue;
        }
        Scratch.Hits.push_back(SHit{block.ListIndex[i], fromStart[i], nearestCorner[i], block.triangle(i),
                                    core::vector3df(hitX[i], hitY[i], hitZ[i])});
    }
}

bool CRayPick::reserveSteps(u32 count)
{
    std::vector<SStep>& steps = Scratch.Steps;
    if (steps.capacity() >= count)
        return true;
    if (!core::CAllocationOwner::allows(static_cast<u64>(count) * sizeof(SStep))) {
        Refused = true;
        return false;
    }
    steps.reserve(count);
    return true;
}

bool CRayPick::isBeside(const core::triangle3df& t) const
{
    const core::vector3df& a = t.pointA;
    const core::vector3df& b = t.pointB;
    const core::vector3df& c = t.pointC;
    return max3(a.X, b.X, c.X) < Low.X || min3(a.X, b.X, c.X) > High.X || max3(a.Y, b.Y, c.Y) < Low.Y
        || min3(a.Y, b.Y, c.Y) > High.Y || max3(a.Z, b.Z, c.Z) < Low.Z || min3(a.Z, b.Z, c.Z) > High.Z;
}

bool CRayPick::passesThroughExactly(const STriangleBlock& block, u32 lane) const
{
    f64 corner[3][3];
    f64 length[3];
    for (u32 c = 0; c < 3; ++c) {
        corner[c][0] = static_cast<f64>(block.Corners[3 * c][lane]) - Ray.start.X;
        corner[c][1] = static_cast<f64>(block.Corners[3 * c + 1][lane]) - Ray.start.Y;
        corner[c][2] = static_cast<f64>(block.Corners[3 * c + 2][lane]) - Ray.start.Z;
        length[c] = std::sqrt(corner[c][0] * corner[c][0] + corner[c][1] * corner[c][1] + corner[c][2] * corner[c][2]);
    }
    const f64 d[3] = {Direction.X, Direction.Y, Direction.Z};
    bool allAbove = true;
    bool allBelow = true;
    for (u32 e = 0; e < 3; ++e) {
        const f64* u = corner[e];
        const f64* w = corner[(e + 1) % 3];
        const f64 side = d[0] * (u[1] * w[2] - u[2] * w[1]) + d[1] * (u[2] * w[0] - u[0] * w[2])
                       + d[2] * (u[0] * w[1] - u[1] * w[0]);
        const f64 slack = ExactSlack * length[e] * length[(e + 1) % 3];
        allAbove = allAbove && side >= -slack;
        allBelow = allBelow && side <= slack;
    }
    return allAbove || allBelow;
}

CRayPick::SSegment CRayPick::getSegment() const
{
    return makeSegment(Ray, Margin, EntryScale);
}

// A hit lies beside its triangle's box by Margin at most in the pick's space, which
// toBoxSpace stretches; the boxes' own coordinates bring their own rounding.
CRayPick::SSegment CRayPick::getSegment(const core::matrix4& toBoxSpace) const
{
    core::line3df seen;
    toBoxSpace.transformVector(seen.start, Ray.start);
    toBoxSpace.transformVector(seen.end, Ray.end);
    return makeSegment(seen, getMarginAround(seen) + getStretch(toBoxSpace) * Margin, EntryScale);
}

// Once some hit lies before bound and every hit before it has a corner before it as well,
// the first of them in list order is taken whatever came before it, and nothing at bound or
// beyond can replace the picks after it.
bool CRayPick::isSettled(f32 bound) const
{
    bool any = false;
    for (u32 i = 0; i < Scratch.Hits.size(); ++i) {
        const SHit& hit = Scratch.Hits[i];
        if (!(hit.FromStart < bound))
            continue;
        if (!(hit.NearestCorner < bound))
            return false;
        any = true;
    }
    return any;
}

void CRayPick::settle(f32 bound)
{
    core::array<SHit>& hits = Scratch.Hits;
    if (hits.size() > 1)
        std::sort(hits.pointer(), hits.pointer() + hits.size(),
                  [](const SHit& a, const SHit& b) { return a.ListIndex < b.ListIndex; });
    for (u32 i = 0; i < hits.size(); ++i) {
        const SHit& hit = hits[i];
        if (hit.FromStart < bound && !(hit.NearestCorner >= Nearest) && hit.FromStart < Nearest) {
            Nearest = hit.FromStart;
            Picked = true;
            PickedPoint = hit.Point;
            PickedTriangle = hit.Triangle;
        }
    }
    hits.set_used(0);
}

bool CRayPick::getPick(core::vector3df& outPoint, core::triangle3df& outTriangle) const
{
    if (!Picked || Refused)
        return false;
    outPoint = PickedPoint;
    outTriangle = PickedTriangle;
    return true;
}

} // namespace scene
} // namespace tarn
