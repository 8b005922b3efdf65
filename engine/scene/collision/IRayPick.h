// A ray pick as a selector's own way of picking sees it: the ray, the segment it walks its
// boxes with, and the blocks of triangles it shows the pick, each triangle with its place in
// the selector's list. The pick keeps the hits and makes the pick from them as if they had
// come in list order.
#ifndef TARN_SCENE_I_RAY_PICK_H
#define TARN_SCENE_I_RAY_PICK_H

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

class IRayPick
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
        // The pick's ray length, a little less so that no hit lies nearer than the entry of
        // its box.
        f32 EntryScale;
    };

    // Storage that outlives the picks, so that a pick allocates nothing once it is large enough.
    struct SScratch
    {
        core::array<SHit> Hits;
        std::vector<SStep> Steps;
        // A selector's line query.
        core::array<core::triangle3df> Listed;
    };

    // Adds the pick among the selector's triangles along the ray, those of its list from
    // listBase on: by the selector's own way when it has one, else from its line query.
    virtual void addSelector(const ITriangleSelector& selector, s32 listBase) = 0;
    // Adds the pick among the triangles that the selector's line query lists.
    virtual void addLineQuery(const ITriangleSelector& selector, s32 listBase) = 0;

    // Keeps each triangle of the block that the segment passes through.
    virtual void test(const STriangleBlock& block) = 0;

    // The segment in the pick's own space, and as seen through toBoxSpace.
    virtual SSegment getSegment() const = 0;
    virtual SSegment getSegment(const core::matrix4& toBoxSpace) const = 0;

    // For each box, the squared distance from the start at which the segment enters it grown
    // by the margin a hit may lie beside its triangle, rounded down. The result has bit i set
    // when the segment meets box i before cutoff. Inline, as a walk asks it at every node.
    static u32 getEntries(const SSegment& segment, const SBoxes& boxes, f32 cutoff, f32 (&entries)[BOX_LANES]);

    virtual bool hasHits() const = 0;

    // Whether triangles met only at bound (a squared distance) or beyond can no longer
    // change the pick.
    virtual bool isSettled(f32 bound) const = 0;

    // Makes the pick go on over the hits nearer than bound, in list order, and forgets the
    // hits: a selector's share of the pick is done.
    virtual void settle(f32 bound) = 0;

    virtual const core::line3df& getRay() const = 0;
    virtual SScratch& getScratch() = 0;
    // Gives the scratch's steps room for count, so that a walk queuing no more allocates
    // nothing; false, and the pick picks nothing, when the owner of the calling thread's
    // allocations has no room for them.
    virtual bool reserveSteps(u32 count) = 0;

protected:
    ~IRayPick() = default;
};

#if TARN_PICK_SSE

inline u32 IRayPick::getEntries(const SSegment& segment, const SBoxes& boxes, f32 cutoff,
                                f32 (&entries)[BOX_LANES])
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
    const __m128 distance = _mm_mul_ps(enter, _mm_set1_ps(segment.EntryScale));
    const __m128 entry = _mm_mul_ps(distance, distance);
    _mm_storeu_ps(entries, entry);
    const __m128 met = _mm_and_ps(_mm_cmple_ps(enter, leave), _mm_cmplt_ps(entry, _mm_set1_ps(cutoff)));
    return static_cast<u32>(_mm_movemask_ps(_mm_andnot_ps(missed, met)));
}

#else

inline u32 IRayPick::getEntries(const SSegment& segment, const SBoxes& boxes, f32 cutoff,
                                f32 (&entries)[BOX_LANES])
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
    u32 met = 0;
    for (u32 i = 0; i < BOX_LANES; ++i) {
        const f32 distance = enter[i] * segment.EntryScale;
        entries[i] = distance * distance;
        met |= (enter[i] <= leave[i]) & (entries[i] < cutoff) ? 1u << i : 0u;
    }
    return met;
}

#endif

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_RAY_PICK_H
