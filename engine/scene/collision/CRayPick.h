// The nearest triangle a ray segment meets, among triangles shown to it a block at a time,
// in the order of their selector's list or in any other order: every triangle the segment
// passes through is kept with its place in the list, and the pick is made from them as if
// they had come in list order, where a nearer hit replaces the last one only when a corner
// of its triangle is nearer than that hit too. A spatial walk shows the blocks nearest first
// and stops once the hits before a distance decide the pick. Selectors add their triangles
// one after another, each from its own place in the list on (a meta selector's members).
#ifndef TARN_SCENE_C_RAY_PICK_H
#define TARN_SCENE_C_RAY_PICK_H

#include <algorithm>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#define TARN_PICK_SSE 1
#else
#define TARN_PICK_SSE 0
#endif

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
    // when the segment meets box i before cutoff. Inline, as a walk asks it at every node.
    u32 getEntries(const SSegment& segment, const SBoxes& boxes, f32 cutoff, f32 (&entries)[BOX_LANES]) const;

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

    // Entry distances are rounded down by this share, so that no hit lies nearer than the entry
    // of its box.
    static constexpr f32 EntryRounding = 1e-5f;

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

#if TARN_PICK_SSE

inline u32 CRayPick::getEntries(const SSegment& segment, const SBoxes& boxes, f32 cutoff,
                                f32 (&entries)[BOX_LANES]) const
{
    const __m128 grow = _mm_set1_ps(2.0f * segment.Margin);
    __m128 enter = _mm_setzero_ps();
    __m128 leave = _mm_set1_ps(1.0f);
    __m128 missed = _mm_setzero_ps();
    for (u32 axis = 0; axis < 3; ++axis) {
        const __m128 low = _mm_sub_ps(_mm_load_ps(boxes.Low[axis]), grow);
        const __m128 high = _mm_add_ps(_mm_load_ps(boxes.High[axis]), grow);
        const __m128 from = _mm_set1_ps(segment.Start[axis]);
        if (segment.InverseStep[axis] == 0.0f) {
            missed = _mm_or_ps(missed, _mm_or_ps(_mm_cmplt_ps(from, low), _mm_cmpgt_ps(from, high)));
            continue;
        }
        const __m128 inverse = _mm_set1_ps(segment.InverseStep[axis]);
        const __m128 first = _mm_mul_ps(_mm_sub_ps(low, from), inverse);
        const __m128 second = _mm_mul_ps(_mm_sub_ps(high, from), inverse);
        enter = _mm_max_ps(enter, _mm_min_ps(first, second));
        leave = _mm_min_ps(leave, _mm_max_ps(first, second));
    }
    const __m128 distance = _mm_mul_ps(enter, _mm_set1_ps(RayLength * (1.0f - EntryRounding)));
    const __m128 entry = _mm_mul_ps(distance, distance);
    _mm_storeu_ps(entries, entry);
    const __m128 met = _mm_and_ps(_mm_cmple_ps(enter, leave), _mm_cmplt_ps(entry, _mm_set1_ps(cutoff)));
    return static_cast<u32>(_mm_movemask_ps(_mm_andnot_ps(missed, met)));
}

#else

inline u32 CRayPick::getEntries(const SSegment& segment, const SBoxes& boxes, f32 cutoff,
                                f32 (&entries)[BOX_LANES]) const
{
    const f32 grow = 2.0f * segment.Margin;
    f32 enter[BOX_LANES] = {};
    f32 leave[BOX_LANES];
    for (f32& l : leave)
        l = 1.0f;
    for (u32 axis = 0; axis < 3; ++axis) {
        const f32 from = segment.Start[axis];
        const f32 inverse = segment.InverseStep[axis];
        for (u32 i = 0; i < BOX_LANES; ++i) {
            const f32 low = boxes.Low[axis][i] - grow;
            const f32 high = boxes.High[axis][i] + grow;
            if (inverse == 0.0f) {
                leave[i] = (from < low) | (from > high) ? -1.0f : leave[i];
                continue;
            }
            const f32 first = (low - from) * inverse;
            const f32 second = (high - from) * inverse;
            enter[i] = std::max(enter[i], std::min(first, second));
            leave[i] = std::min(leave[i], std::max(first, second));
        }
    }
    const f32 scale = RayLength * (1.0f - EntryRounding);
    u32 met = 0;
    for (u32 i = 0; i < BOX_LANES; ++i) {
        const f32 distance = enter[i] * scale;
        entries[i] = distance * distance;
        met |= (enter[i] <= leave[i]) & (entries[i] < cutoff) ? 1u << i : 0u;
    }
    return met;
}

#endif

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_RAY_PICK_H
