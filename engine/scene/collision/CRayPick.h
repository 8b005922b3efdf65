// The nearest triangle a ray segment meets, among triangles shown to it a block at a time,
// in the order of their selector's list or in any other order: every triangle the segment
// passes through is kept with its place in the list, and the pick is made from them as if
// they had come in list order, where a nearer hit replaces the last one only when a corner
// of its triangle is nearer than that hit too. A spatial walk shows the blocks nearest first
// and stops once the hits before a distance decide the pick. Selectors add their triangles
// one after another, each from its own place in the list on (a meta selector's members).
#ifndef TARN_SCENE_C_RAY_PICK_H
#define TARN_SCENE_C_RAY_PICK_H

#include "engine/scene/collision/IRayPick.h"

namespace tarn {
namespace scene {

class CRayPick final : public IRayPick
{
public:
    CRayPick(const core::line3df& ray, bool frontFacingOnly, SScratch& scratch);

    void addSelector(const ITriangleSelector& selector, s32 listBase) override;
    void addLineQuery(const ITriangleSelector& selector, s32 listBase) override;

    void test(const STriangleBlock& block) override;

    SSegment getSegment() const override;
    SSegment getSegment(const core::matrix4& toBoxSpace) const override;

    bool hasHits() const override { return Scratch.Hits.size() > 0; }
    bool isSettled(f32 bound) const override;
    void settle(f32 bound) override;

    // The pick so far; false when nothing was picked, or when the owner of the calling
    // thread's allocations had no room for the triangles or hits the pick needed.
    bool getPick(core::vector3df& outPoint, core::triangle3df& outTriangle) const;

    const core::line3df& getRay() const override { return Ray; }
    SScratch& getScratch() override { return Scratch; }
    bool reserveSteps(u32 count) override;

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
    // The ray's length less the rounding of entry distances.
    const f32 EntryScale;
    const core::vector3df Low;
    const core::vector3df High;
    const bool FrontFacingOnly;
    const f32 Margin;
    SScratch& Scratch;
    // The pick made so far: the squared distance of its hit, FLT_MAX before one.
    f32 Nearest;
    bool Picked;
    bool Refused;
    core::vector3df PickedPoint;
    core::triangle3df PickedTriangle;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_RAY_PICK_H
