#include "engine/core/aabbox3d.h"
#include "engine/core/line3d.h"
#include "engine/core/plane3d.h"
#include "engine/core/rect.h"
#include "engine/core/tarnMath.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "tests/engine/core/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarn;
using namespace tarn::core;

namespace {

using tarn::test::expectNear;

TEST(TarnMath, TruncateToS32GivesTheX86ResultForEveryInput)
{
    const f64 nan = std::numeric_limits<f64>::quiet_NaN();
    const f64 inf = std::numeric_limits<f64>::infinity();
    const struct {
        f64 in;
        s32 out;
    } cases[] = {
        {0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {2147483647.9, 2147483647},
        {-2147483648.9, INT_MIN},
        {2147483648.0, INT_MIN},
        {-2147483649.0, INT_MIN},
        {1e20, INT_MIN},
        {-1e20, INT_MIN},
        {nan, INT_MIN},
        {inf, INT_MIN},
        {-inf, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, truncateToS32(c.in)) << c.in;
}

TEST(TarnMath, EqualsIncludesTheToleranceAndClampPrefersHigh)
{
    EXPECT_TRUE(core::equals(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(core::equals(1.0f, 0.5f, 0.5f));
    EXPECT_FALSE(core::equals(1.0f, 1.0f + 2e-6f));

    EXPECT_EQ(5, clamp(7, 0, 5));
    EXPECT_EQ(0, clamp(-3, 0, 5));
    EXPECT_EQ(2, clamp(9, 4, 2)); // low above high: high wins
    EXPECT_FLOAT_EQ(0.25f, clamp(0.25f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.0f, clamp(std::numeric_limits<f32>::quiet_NaN(), 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(2.5f, absoluteValue(-2.5f));
}

TEST(TarnMath, NextPowerOfTwoStartsAtOneAndStopsAtTwoToTheThirty)
{
    const struct {
        s32 in;
        s32 out;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {200, 256}, {256, 256}, {300, 512},
                 {(1 << 30) + 1, 1 << 30}, {INT_MAX, 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, nextPowerOfTwo(c.in)) << c.in;
}

TEST(Vector3d, NormalizeLeavesNearZeroVectorsAlone)
{
    const struct {
        vector3df in;
        vector3df out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0.0005f, 0}, {0, 0.0005f, 0}},
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -0.01f}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        vector3df v = c.in;
        expectNear(c.out, v.normalize());
    }

    vector3df v(0, 2, 0);
    expectNear(vector3df(0, 100, 0), v.setLength(100));
}

TEST(Vector3d, ArithmeticCrossProductAndInterpolation)
{
    const vector3df a(1, 2, 3);
    const vector3df b(4, 5, 6);
    EXPECT_EQ(vector3df(-3, 6, -3), a.crossProduct(b));
    EXPECT_EQ(vector3df(0, 0, 1), vector3df(1, 0, 0).crossProduct(vector3df(0, 1, 0)));
    EXPECT_FLOAT_EQ(32.0f, a.dotProduct(b));
    EXPECT_FLOAT_EQ(std::sqrt(27.0f), a.getDistanceTo(b));
    EXPECT_EQ(vector3df(2, 4, 6), a * 2.0f);

    vector3df mix;
    expectNear(vector3df(1.75f, 2.75f, 3.75f), mix.interpolate(a, b, 0.25f));
    EXPECT_TRUE(a.equals(vector3df(1.0000005f, 2, 3)));
    EXPECT_FALSE(a.equals(vector3df(1.00001f, 2, 3)));
}

TEST(Vector3d, RotationsTurnAboutTheCentreInTheNamedPlane)
{
    const vector3df centre(1, 1, 1);
    vector3df xz(2, 5, 1);
    xz.rotateXZByDegrees(90, centre);
    expectNear(vector3df(1, 5, 2), xz);

    vector3df xy(2, 1, 5);
    xy.rotateXYByDegrees(90, centre);
    expectNear(vector3df(1, 2, 5), xy);

    vector3df yz(5, 2, 1);
    yz.rotateYZByDegrees(90, centre);
    expectNear(vector3df(5, 1, 2), yz);
}

TEST(Vector3d, RotationTowardsKeepsAnglesInZeroTo360)
{
    const struct {
        vector3df direction;
        vector3df angles;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 0}},
        {{1, 0, 0}, {0, 90, 0}},
        {{0, 1, 0}, {270, 0, 0}},
        {{0, -1, 0}, {90, 0, 0}},
        {{-1, 0, 0}, {0, 270, 0}},
        {{0, 0, -1}, {0, 180, 0}},
        {{1, 0, 1}, {0, 45, 0}},
        // A tiny negative angle plus 360 rounds to 360 in float and must wrap to 0.
        {{-1e-7f, 0, 1}, {0, 0, 0}},
        {{0, 1e-7f, 1}, {0, 0, 0}},
    };
    for (const auto& c : cases)
        expectNear(c.angles, c.direction.getRotationTowards(), 1e-4f);
}

TEST(Vector2d, EqualsUsesTheRoundingTolerance)
{
    EXPECT_TRUE(vector2df(1, 2).equals(vector2df(1.0000005f, 2)));
    EXPECT_FALSE(vector2df(1, 2).equals(vector2df(1, 2.00001f)));
}

TEST(Rect, IsPointInsideIncludesBothCorners)
{
    const recti r(position2di(10, 20), dimension2di(30, 40));
    EXPECT_EQ(position2di(40, 60), r.LowerRightCorner);

    const struct {
        position2di point;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{40, 60}, true}, {{25, 30}, true},
        {{9, 30}, false}, {{41, 30}, false}, {{25, 19}, false}, {{25, 61}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, r.isPointInside(c.point)) << c.point.X << "," << c.point.Y;
}

TEST(Rect, ClipAgainstNeverInverts)
{
    const struct {
        recti clipped;
        recti other;
        recti result;
    } cases[] = {
        {{0, 0, 100, 100}, {50, -10, 150, 60}, {50, 0, 100, 60}},
        {{0, 0, 10, 10}, {20, 30, 40, 50}, {10, 10, 10, 10}},
        {{20, 30, 40, 50}, {0, 0, 10, 10}, {10, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        recti r = c.clipped;
        r.clipAgainst(c.other);
        EXPECT_EQ(c.result, r);
    }
}

TEST(Rect, ConstrainToShiftsInsideOrRefuses)
{
    const recti area(0, 0, 100, 80);
    const struct {
        recti in;
        bool fits;
        recti out;
    } cases[] = {
        {{90, 70, 120, 90}, true, {70, 60, 100, 80}},
        {{-10, -5, 20, 15}, true, {0, 0, 30, 20}},
        {{10, 10, 20, 20}, true, {10, 10, 20, 20}},
        {{-10, 0, 101, 10}, false, {-10, 0, 101, 10}},
        {{0, 0, 10, 81}, false, {0, 0, 10, 81}},
    };
    for (const auto& c : cases) {
        recti r = c.in;
        EXPECT_EQ(c.fits, r.constrainTo(area));
        EXPECT_EQ(c.out, r);
    }
}

TEST(Aabbox3d, GrowsByPointsAndBoxes)
{
    aabbox3df box;
    EXPECT_EQ(aabbox3df(-1, -1, -1, 1, 1, 1), box);

    box.reset(vector3df(2, 3, 4));
    EXPECT_TRUE(box.isEmpty());
    box.addInternalPoint(-1, 5, 4);
    EXPECT_EQ(aabbox3df(-1, 3, 4, 2, 5, 4), box);
    box.addInternalBox(aabbox3df(0, 0, 0, 1, 1, 10));
    EXPECT_EQ(aabbox3df(-1, 0, 0, 2, 5, 10), box);
    EXPECT_FALSE(box.isEmpty());
}

TEST(Aabbox3d, EdgesFollowTheBitOrder)
{
    const aabbox3df box(1, 2, 3, 4, 5, 6);
    vector3df edges[8];
    box.getEdges(edges);
    for (int i = 0; i < 8; ++i) {
        const vector3df expected((i & 4) ? 4.0f : 1.0f, (i & 1) ? 5.0f : 2.0f, (i & 2) ? 6.0f : 3.0f);
        EXPECT_EQ(expected, edges[i]) << "corner " << i;
    }
}

TEST(Aabbox3d, BoxesThatTouchIntersect)
{
    const aabbox3df box(0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(box.intersectsWithBox(aabbox3df(1, 1, 1, 2, 2, 2)));
    EXPECT_TRUE(box.intersectsWithBox(aabbox3df(0.2f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3f)));
    EXPECT_FALSE(box.intersectsWithBox(aabbox3df(1.01f, 0, 0, 2, 1, 1)));
    EXPECT_FALSE(box.intersectsWithBox(aabbox3df(0, 0, -2, 1, 1, -0.5f)));
}

TEST(Aabbox3d, SegmentTest)
{
    const aabbox3df box(-1, -1, -1, 1, 1, 1);
    const struct {
        line3df line;
        bool hits;
    } cases[] = {
        {{-5, 0, 0, 5, 0, 0}, true},     // straight through
        {{0, 0, 0, 0.5f, 0, 0}, true},   // inside the box
        {{-5, 1, 0, 5, 1, 0}, true},     // grazes the top face
        {{-5, 1.1f, 0, 5, 1.1f, 0}, false},
        {{-5, 0, 0, -2, 0, 0}, false},   // stops short of the box
        {{-3, 0, -0.5f, 1, 0, 3.5f}, false}, // passes beside an edge: only a cross axis separates
        {{-3, -3, -3, 3, 3, 3}, true},   // along the diagonal
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hits, box.intersectsWithLine(c.line))
            << c.line.start.X << "," << c.line.start.Y << "," << c.line.start.Z;
    }
}

TEST(Line3d, LengthAndMiddle)
{
    const line3df line(1, 2, 3, 4, 6, 3);
    EXPECT_FLOAT_EQ(5.0f, line.getLength());
    EXPECT_EQ(vector3df(2.5f, 4, 3), line.getMiddle());
    EXPECT_EQ(line3df(0, 0, 0, 1, 1, 1), line3df());
}

TEST(Plane3d, DefaultsAndSetPlane)
{
    const plane3df defaultPlane;
    EXPECT_EQ(vector3df(0, 1, 0), defaultPlane.Normal);
    EXPECT_EQ(0.0f, defaultPlane.D);
    EXPECT_TRUE(std::signbit(defaultPlane.D));

    const plane3df p(vector3df(0, 2, 0), vector3df(0, 2, 1), vector3df(1, 2, 0));
    expectNear(vector3df(0, 1, 0), p.Normal);
    EXPECT_FLOAT_EQ(-2.0f, p.D);
}

TEST(Plane3d, IntersectionsWithLinesAndPlanes)
{
    const plane3df floor(vector3df(0, 1, 0), -2);
    vector3df hit;
    EXPECT_TRUE(floor.getIntersectionWithLine(vector3df(1, 5, 1), vector3df(0, -2, 0), hit));
    expectNear(vector3df(1, 2, 1), hit);
    EXPECT_FALSE(floor.getIntersectionWithLine(vector3df(1, 5, 1), vector3df(1, 0, 0), hit));

    const plane3df wallX(vector3df(1, 0, 0), -1);
    const plane3df wallZ(vector3df(0, 0, -1), 3);
    vector3df corner;
    EXPECT_TRUE(floor.getIntersectionWithPlanes(wallX, wallZ, corner));
    expectNear(vector3df(1, 2, 3), corner);

    const plane3df ceiling(vector3df(0, 1, 0), -7);
    corner.set(9, 9, 9);
    EXPECT_FALSE(floor.getIntersectionWithPlanes(ceiling, wallX, corner));
    EXPECT_FALSE(wallX.getIntersectionWithPlanes(wallZ, plane3df(vector3df(1, 0, 0), 4), corner));
}

TEST(Triangle3d, NormalIsNotNormalised)
{
    const triangle3df t(vector3df(0, 0, 0), vector3df(0, 0, 2), vector3df(3, 0, 0));
    EXPECT_EQ(vector3df(0, 6, 0), t.getNormal());
    EXPECT_EQ(triangle3df(vector3df(), vector3df(), vector3df()), triangle3df());
}

} // namespace
