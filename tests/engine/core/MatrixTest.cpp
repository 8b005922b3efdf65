#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "tests/engine/core/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarn;
using namespace tarn::core;

namespace {

using tarn::test::expectNear;

void expectNear(const matrix4& expected, const matrix4& actual, f32 tolerance = 1e-5f)
{
    for (u32 i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

void expectNear(const quaternion& expected, const quaternion& actual, f32 tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
    EXPECT_NEAR(expected.W, actual.W, tolerance);
}

matrix4 translation(const vector3df& t)
{
    matrix4 m;
    m.setTranslation(t);
    return m;
}

matrix4 scaling(const vector3df& s)
{
    matrix4 m;
    m.setScale(s);
    return m;
}

matrix4 rotationDegrees(const vector3df& r)
{
    matrix4 m;
    m.setEulerRotationDegrees(r);
    return m;
}

// Translation * rotation * non-uniform scale: a point is scaled first.
matrix4 generalAffine()
{
    return translation(vector3df(1, -2, 3)) * rotationDegrees(vector3df(30, 45, 60))
        * scaling(vector3df(2, 0.5f, 3));
}

matrix4 perspective()
{
    matrix4 m;
    m.buildProjectionMatrixPerspectiveFovLH(PI / 2, 2.0f, 1.0f, 11.0f);
    return m;
}

TEST(Matrix4, IdentityFlagFollowsWritesAndChecks)
{
    matrix4 m;
    EXPECT_TRUE(m.getIdentityFlag());

    m[1] = 5e-7f;
    EXPECT_FALSE(m.getIdentityFlag());
    EXPECT_TRUE(m.isIdentity());
    EXPECT_TRUE(m.getIdentityFlag());

    m[1] = 2e-6f;
    EXPECT_FALSE(m.isIdentity());
    m[1] = 0;
    m[15] = 1.000002f;
    EXPECT_FALSE(m.isIdentity());
}

TEST(Matrix4, EqualityTrustsTheFlagOnlyWhenBothAreSet)
{
    matrix4 numericIdentity;
    numericIdentity[0] = 1;
    EXPECT_EQ(matrix4(), numericIdentity);

    const matrix4 moved = translation(vector3df(0, 0, 1));
    EXPECT_NE(matrix4(), moved);
    EXPECT_EQ(translation(vector3df(0, 0, 1)), moved);
}

TEST(Matrix4, ProductAppliesTheRightFactorFirst)
{
    const matrix4 t = translation(vector3df(1, 2, 3));
    const matrix4 s = scaling(vector3df(2, 2, 2));

    vector3df p(1, 1, 1);
    (t * s).transformVector(p);
    EXPECT_EQ(vector3df(3, 4, 5), p);

    p.set(1, 1, 1);
    (s * t).transformVector(p);
    EXPECT_EQ(vector3df(4, 6, 8), p);

    // The full 4x4 product, checked on a homogeneous point through two general matrices.
    const matrix4 a = perspective();
    const matrix4 b = generalAffine();
    f32 viaProduct[4] = {0.5f, -1, 2, 1};
    f32 stepwise[4] = {0.5f, -1, 2, 1};
    matrix4 product;
    product.setByProduct(a, b);
    product.transformVector4(viaProduct);
    b.transformVector4(stepwise);
    a.transformVector4(stepwise);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(stepwise[i], viaProduct[i], 1e-4f);
    expectNear(product, a * b, 0);

    matrix4 accumulated = a;
    accumulated *= b;
    expectNear(product, accumulated, 0);
}

TEST(Matrix4, MultiplyingByAnIdentityReturnsTheOtherFactor)
{
    const matrix4 a = generalAffine();
    matrix4 numericIdentity;
    numericIdentity[5] = 1; // clears the flag, keeps the values

    const matrix4 identities[] = {matrix4(), numericIdentity};
    for (const matrix4& identity : identities) {
        expectNear(a, identity * a, 0);
        expectNear(a, a * identity, 0);
        matrix4 product = a;
        product *= identity;
        expectNear(a, product, 0);
    }

    matrix4 flagged;
    flagged *= a;
    expectNear(a, flagged, 0);
    EXPECT_FALSE(flagged.getIdentityFlag());
    EXPECT_TRUE((matrix4() * matrix4()).getIdentityFlag());
}

TEST(Matrix4, EulerAnglesRoundTripIntoZeroTo360)
{
    const struct {
        vector3df in;
        vector3df out;
    } cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{200, -60, 10}, {200, 300, 10}},
        {{0, 90, 0}, {0, 90, 0}},
    };
    for (const auto& c : cases)
        expectNear(c.out, rotationDegrees(c.in).getRotationDegrees(), 2e-3f);

    // In gimbal lock X folds into Z, but the angles still describe the same rotation.
    const matrix4 locked = rotationDegrees(vector3df(10, 90, 0));
    expectNear(locked, rotationDegrees(locked.getRotationDegrees()));

    // A sine rounded just past -1 still reads as a quarter turn, not NaN.
    matrix4 overshoot = rotationDegrees(vector3df(0, 90, 0));
    overshoot[2] = -1.0000001f;
    expectNear(vector3df(0, 90, 0), overshoot.getRotationDegrees(), 2e-3f);
}

TEST(Matrix4, SetEulerRotationWritesOnlyTheRotationPart)
{
    matrix4 m = translation(vector3df(7, 8, 9));
    m[3] = 0.5f;
    m.setEulerRotationRadians(vector3df(0, PI / 2, 0));
    EXPECT_EQ(vector3df(7, 8, 9), m.getTranslation());
    EXPECT_EQ(0.5f, m[3]);

    // Turning +Z by 90 degrees about Y gives +X (left-handed).
    vector3df forward(0, 0, 1);
    m.rotateVector(forward);
    expectNear(vector3df(1, 0, 0), forward);
    m.inverseRotateVector(forward);
    expectNear(vector3df(0, 0, 1), forward);
}

TEST(Matrix4, InverseOfGeneralMatrices)
{
    const matrix4 matrices[] = {generalAffine(), perspective(), translation(vector3df(4, 5, 6))};
    for (const matrix4& m : matrices) {
        matrix4 inverse;
        ASSERT_TRUE(m.getInverse(inverse));
        EXPECT_FALSE(inverse.getIdentityFlag());
        expectNear(matrix4(), m * inverse, 1e-5f);
        expectNear(matrix4(), inverse * m, 1e-5f);

        matrix4 inPlace = m;
        EXPECT_TRUE(inPlace.makeInverse());
        expectNear(inverse, inPlace, 0);
    }
}

TEST(Matrix4, SingularMatricesLeaveTheOutputUntouched)
{
    matrix4 zeroRow = generalAffine();
    zeroRow[1] = zeroRow[5] = zeroRow[9] = zeroRow[13] = 0;
    matrix4 zeroColumn = generalAffine();
    zeroColumn[8] = zeroColumn[9] = zeroColumn[10] = zeroColumn[11] = 0;
    // Determinant 1e-9: at or below the tolerance counts as singular.
    const matrix4 tiny = scaling(vector3df(0.001f, 0.001f, 0.001f));

    const matrix4 marker = translation(vector3df(9, 9, 9));
    for (const matrix4& m : {zeroRow, zeroColumn, tiny}) {
        matrix4 out = marker;
        EXPECT_FALSE(m.getInverse(out));
        EXPECT_EQ(marker, out);

        matrix4 inPlace = m;
        EXPECT_FALSE(inPlace.makeInverse());
        expectNear(m, inPlace, 0);
    }

    matrix4 identity;
    matrix4 out = marker;
    EXPECT_TRUE(identity.makeInverse());
    EXPECT_TRUE(identity.getInverse(out));
    EXPECT_TRUE(out.getIdentityFlag());
}

TEST(Matrix4, TransposeKeepsTheFlag)
{
    const matrix4 m = generalAffine();
    matrix4 t;
    m.getTransposed(t);
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            EXPECT_EQ(m[c * 4 + r], t[r * 4 + c]);
    }
    EXPECT_FALSE(t.getIdentityFlag());
    matrix4().getTransposed(t);
    EXPECT_TRUE(t.getIdentityFlag());
}

TEST(Matrix4, TransformBoxExMatchesTheTransformedCorners)
{
    const aabbox3df box(-1, 2, 0, 3, 4, 5);
    const matrix4 m = generalAffine();

    vector3df corners[8];
    box.getEdges(corners);
    aabbox3df expected;
    for (int i = 0; i < 8; ++i) {
        vector3df corner = corners[i];
        m.transformVector(corner);
        if (i == 0)
            expected.reset(corner);
        else
            expected.addInternalPoint(corner);
    }

    aabbox3df transformed = box;
    m.transformBoxEx(transformed);
    expectNear(expected.MinEdge, transformed.MinEdge, 1e-4f);
    expectNear(expected.MaxEdge, transformed.MaxEdge, 1e-4f);
}

// Three points of the plane, a unit-normal plane assumed.
void pointsOnPlane(const plane3df& plane, vector3df points[3])
{
    const vector3df base = plane.Normal * -plane.D;
    vector3df u = plane.Normal.crossProduct(vector3df(0.3f, 0.5f, 0.7f));
    u.normalize();
    const vector3df v = plane.Normal.crossProduct(u);
    points[0] = base;
    points[1] = base + u * 4.0f;
    points[2] = base + v * -3.0f;
}

TEST(Matrix4, TransformPlaneKeepsItsPointsOnIt)
{
    vector3df normal(1, 1, 0);
    normal.normalize();
    const plane3df plane(normal, -1);
    vector3df mirroredSide(3, 0, 0);

    const matrix4 matrices[] = {
        rotationDegrees(vector3df(0, 45, 0)),
        generalAffine(),
        scaling(vector3df(-1, 1, 1)) * translation(vector3df(0, 2, 0)),
        // The inverse of a world that scales a sky box around the camera.
        scaling(vector3df(1, 1, 1) / 1500.0f) * translation(vector3df(0, -15, 55)),
    };
    for (const matrix4& m : matrices) {
        plane3df moved = plane;
        m.transformPlane(moved);
        EXPECT_NEAR(1.0f, moved.Normal.getLength(), 1e-6f);

        vector3df points[3];
        pointsOnPlane(plane, points);
        for (vector3df& p : points) {
            m.transformVector(p);
            EXPECT_NEAR(0.0f, moved.Normal.dotProduct(p) + moved.D, 1e-4f);
        }

        // The side a point lies on survives the move, mirrors included.
        vector3df outside = mirroredSide;
        m.transformVector(outside);
        EXPECT_GT(moved.Normal.dotProduct(outside) + moved.D, 0.0f);
    }

    // A rotation turns the normal like any direction.
    plane3df turned = plane;
    const matrix4 rotation = rotationDegrees(vector3df(0, 45, 0));
    rotation.transformPlane(turned);
    vector3df expectedNormal = normal;
    rotation.rotateVector(expectedNormal);
    expectNear(expectedNormal, turned.Normal);
    EXPECT_NEAR(-1.0f, turned.D, 1e-6f);
}

TEST(Matrix4, TransformPlaneUnderScaleDividesTheNormalByTheScale)
{
    const plane3df plane(vector3df(0.6f, 0.8f, 0), -5);
    plane3df scaled = plane;
    scaling(vector3df(2, 4, 1)).transformPlane(scaled);

    vector3df expectedNormal(0.3f, 0.2f, 0);
    expectedNormal.normalize();
    expectNear(expectedNormal, scaled.Normal);
    EXPECT_NEAR(-vector3df(6, 16, 0).dotProduct(expectedNormal), scaled.D, 1e-5f);

    plane3df same = plane;
    matrix4().transformPlane(same);
    expectNear(plane.Normal, same.Normal, 1e-7f);
    EXPECT_NEAR(plane.D, same.D, 1e-6f);
}

TEST(Matrix4, LookAtAndPerspective)
{
    matrix4 view;
    view.buildCameraLookAtMatrixLH(vector3df(0, 0, 0), vector3df(0, 0, 100), vector3df(0, 1, 0));
    EXPECT_FALSE(view.getIdentityFlag());
    EXPECT_TRUE(view.isIdentity());

    view.buildCameraLookAtMatrixLH(vector3df(5, 0, 0), vector3df(5, 0, -1), vector3df(0, 1, 0));
    vector3df ahead(5, 0, -3);
    view.transformVector(ahead);
    expectNear(vector3df(0, 0, 3), ahead);
    vector3df right(4, 0, 0); // looking down -Z, +X of the view is world -X
    view.transformVector(right);
    expectNear(vector3df(1, 0, 0), right);

    const matrix4 projection = perspective();
    const f32 expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0};
    for (u32 i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], projection[i], 1e-6f) << "element " << i;

    // Depth maps the near plane to 0 and the far plane to 1.
    for (const f32 z : {1.0f, 11.0f}) {
        f32 v[4] = {0, 0, z, 1};
        projection.transformVector4(v);
        EXPECT_NEAR(z == 1.0f ? 0.0f : 1.0f, v[2] / v[3], 1e-6f);
    }
}

TEST(Quaternion, DefaultIsTheIdentityRotation)
{
    const quaternion q;
    EXPECT_EQ(quaternion(0, 0, 0, 1), q);
    const matrix4 m = q.getMatrix();
    EXPECT_FALSE(m.getIdentityFlag());
    EXPECT_TRUE(m.isIdentity());
}

TEST(Quaternion, EulerRoundTrip)
{
    const vector3df angles[] = {{0.3f, -0.7f, 1.1f}, {0, 0, 0}, {-2.5f, 0.2f, 3.0f}, {1, 1.5f, -1}};
    for (const vector3df& a : angles) {
        const quaternion q(a.X, a.Y, a.Z);
        EXPECT_NEAR(1.0f, q.dotProduct(q), 1e-6f);
        vector3df back;
        q.toEulerRadians(back);
        expectNear(a, back, 1e-5f);
    }
}

TEST(Quaternion, MatrixRoundTripInEveryBranch)
{
    // Half turns about each axis reach the branches for a trace that is not positive.
    const vector3df angles[] = {{0.3f, -0.7f, 1.1f}, {PI, 0, 0}, {0, PI, 0}, {0, 0, PI}, {2.0f, 0.1f, 2.5f}};
    for (const vector3df& a : angles) {
        const quaternion q(a.X, a.Y, a.Z);
        quaternion back(q.getMatrix());
        if (back.dotProduct(q) < 0)
            back = back * -1.0f; // q and -q are the same rotation
        expectNear(q, back);

        const matrix4 rotation = rotationDegrees(a * f32(RADTODEG64));
        expectNear(rotation, quaternion(rotation).getMatrix());
    }
}

TEST(Quaternion, MatrixIsTheTransposeOfTheEulerMatrix)
{
    const vector3df a(0.4f, 0.9f, -0.3f);
    matrix4 euler;
    euler.setEulerRotationRadians(a);
    matrix4 transposed;
    euler.getTransposed(transposed);
    expectNear(transposed, quaternion(a.X, a.Y, a.Z).getMatrix());
}

TEST(Quaternion, ProductAndNormalize)
{
    const quaternion i(1, 0, 0, 0);
    const quaternion j(0, 1, 0, 0);
    EXPECT_EQ(quaternion(0, 0, -1, 0), i * j);
    EXPECT_EQ(quaternion(0, 0, 1, 0), j * i);

    // z * x turns by x first, then by z, like the matrix product.
    const quaternion z(0, 0, 0.5f);
    const quaternion x(0.8f, 0, 0);
    const matrix4 composed = z.getMatrix() * x.getMatrix();
    expectNear(composed, (z * x).getMatrix());

    quaternion q(0, 3, 0, 4);
    expectNear(quaternion(0, 0.6f, 0, 0.8f), q.normalize());
}

TEST(Quaternion, SlerpEndsAndMiddle)
{
    const quaternion q1(0, 0.2f, 0);
    const quaternion q2(0, 1.4f, 0);
    quaternion r;
    expectNear(q1, r.slerp(q1, q2, 0));
    expectNear(q2, r.slerp(q1, q2, 1));
    expectNear(quaternion(0, 0.8f, 0), r.slerp(q1, q2, 0.5f));

    // Opposite hemispheres: q1 is negated first.
    const quaternion negated = q1 * -1.0f;
    expectNear(negated, r.slerp(q1, q2 * -1.0f, 0));

    // Nearly equal rotations blend linearly, without normalising.
    const quaternion near1(0, 0, 0, 1);
    const quaternion near2(0, 0.01f, 0, 1);
    expectNear(quaternion(0, 0.0025f, 0, 1), r.slerp(near1, near2, 0.25f));
}

} // namespace
