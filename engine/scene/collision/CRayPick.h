// The nearest triangle a ray segment meets, among triangles shown to it a block at a time,
// in the order of their selector's list or in any other order: every triangle the segment
// passes through is kept with its place in the list, and the pick is made from them as if
// they had come in list order, where a nearer hit replaces the last one only when a corner
// of its triangle is nearer than that hit too. A spatial walk shows the blocks nearest first
// and stops once the hits before a distance decide the pick. Selectors add their triangles
// one after another, each from its own place in the list on (a meta selector's members).
#ifndef TARN_SCENE_C_RAY_PICK_H
#define TARN_SCENE_C_RAY_PICK_H

#include <vector>

#include "engine/core/CMatrix4.h"
#include "engine/core/line3d.h"
#include "engine/core/tarnArray.h"
#include "engine/scene/collision/STriangleBlock.h"

namespace tarn {
namespace scene {

class ITriangleSelector;

class CRayPick
{
public:
    struct SHit
    {
        s32 ListIndex;
        // Squared distances from the ray's start: of the hit and of the triangle's nearest corner.
        f32 FromStart;
        f32 NearestCorner;
        core::triangle3df Triangle;
        core::vector3df Point;
    };

    // A step of a spatial walk: an item whose box the segment enters at the squared distance
    // Entry; the walk takes the nearest first.
    struct SStep
    {
        f32 Entry;
        u32 Item;
    };

    static constexpr u32 BOX_LANES = 4;

    // BOX_LANES boxes, a coordinate a row; a lane without a box holds a point no segment reaches.
    struct alignas(16) SBoxes
    {
        f32 Low[3][BOX_LANES];
        f32 High[3][BOX_LANES];
    };

    // The segment as a walk sees it in the space of its boxes, which may be another than the
    // pick's: entry distances still come out in the pick's own measure.
    struct SSegment
    {
        f32 Start[3];
        // 1 / (end - start) per axis, 0 where the segment keeps the axis.
        f32 InverseStep[3];
        // How far a hit may lie beside its triangle's box, in the boxes' units.
        f32 Margin;
    };

    // Storage that outlives the picks, so that a pick allocates nothing once it is large enough.
    struct SScratch
    {
        core::array<SHit> Hits;
        std::vector<SStep> Steps;
        // A selector's line query.
        core::array<core::triangle3df> Listed;
    };

    CRayPick(const core::line3df& ray, bool frontFacingOnly, SScratch& scratch);

    // Adds the pick among the selector's triangles along the ray, those of its list from
    // listBase on: by the selector's own way when it has one, else from its line query.
    void addSelector(const ITriangleSelector& selector, s32 listBase);
    // Adds the pick among the triangles that the selector's line query lists.
    void addLineQuery(const ITriangleSelector& selector, s32 listBase);

    // Keeps each triangle of the block that the segment passes through.
    void test(const STriangleBlock& block);

    // The segment in its own space, and as seen through toBoxSpace.
    SSegment getSegment() const;
    SSegment getSegment(const core::matrix4& toBoxSpace) const;

    // For each box, the squared distance from the start at which the segment enters it grown
    // by the margin a hit may lie beside its triangle, rounded down. The result has bit i set
    // when the segment meets box i.
    u32 getEntries(const SSegment& segment, const SBoxes& boxes, f32 (&entries)[BOX_LANES]) const;

    bool hasHits() const { return Scratch.Hits.size() > 0; }

    // Whether triangles met only at bound (a squared distance) or beyond can no longer
    // change the pick.
    bool isSettled(f32 bound) const;

    // Makes the pick go on over the hits nearer than bound, in list order, and forgets the
    // hits: a selector's share of the pick is done.
    void settle(f32 bound);

    // The pick so far; false when nothing was picked.
    bool getPick(core::vector3df& outPoint, core::triangle3df& outTriangle) const;

    const core::line3df& getRay() const { return Ray; }
    SScratch& getScratch() { return Scratch; }

private:
    // Whether the triangle lies wholly below or above the segment's range on some axis, so
    // that test would never keep it.
    bool isBeside(const core::triangle3df& t) const;
    // Whether the line passes through the triangle in lane, with the sides of its edges
    // worked out in double precision.
    bool passesThroughExactly(const STriangleBlock& block, u32 lane) const;

    const core::line3df Ray;
    const core::vector3df Direction;
    const f32 RayLengthSQ;
    const f32 RayLength;
    const core::vector3df Low;
    const core::vector3df High;
    const bool FrontFacingOnly;
    const f32 Margin;
    SScratch& Scratch;
    // The pick made so far: the squared distance of its hit, FLT_MAX before one.
    f32 Nearest;
    bool Picked;
    core::vector3df PickedPoint;
    core::triangle3df PickedTriangle;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_RAY_PICK_H
