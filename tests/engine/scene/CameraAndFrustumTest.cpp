// The camera's view and projection, its corrections and binding, and the view frustum.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/nodes/CCameraSceneNode.h"
#include "engine/scene/nodes/SViewFrustum.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

typedef scene::SViewFrustum Frustum;

f32 signedDistance(const core::plane3df& plane, const core::vector3df& point)
{
    return plane.Normal.dotProduct(point) + plane.D;
}

// The view matrix's three axes, as the look-at stores them in its columns.
core::vector3df viewAxis(const core::matrix4& view, int axis)
{
    return core::vector3df(view[axis], view[4 + axis], view[8 + axis]);
}

class CameraTest : public SceneFixture
{
protected:
    scene::ICameraSceneNode* camera(const core::vector3df& position, const core::vector3df& target)
    {
        scene::ICameraSceneNode* c = Manager->addCameraSceneNode(nullptr, position, target);
        c->onRegisterSceneNode();
        return c;
    }
};

TEST_F(CameraTest, LooksAlongZWithTheDefaultProjection)
{
    scene::ICameraSceneNode* c = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));

    EXPECT_TRUE(c->getViewMatrix().isIdentity());
    EXPECT_FLOAT_EQ(c->getFOV(), 1.2566371f);
    EXPECT_FLOAT_EQ(c->getAspectRatio(), 1.3333334f);

    const core::matrix4& projection = c->getProjectionMatrix();
    const f32 h = 1.0f / std::tan(1.2566371f / 2);
    EXPECT_FLOAT_EQ(projection[0], h / 1.3333334f);
    EXPECT_FLOAT_EQ(projection[5], h);
    EXPECT_FLOAT_EQ(projection[10], 3000.0f / 2999.0f);
    EXPECT_FLOAT_EQ(projection[11], 1.0f);
    EXPECT_FLOAT_EQ(projection[14], -3000.0f / 2999.0f);
    EXPECT_EQ(projection[15], 0.0f);

    const Frustum* frustum = c->getViewFrustum();
    expectVectorNear(frustum->Planes[Frustum::VF_FAR_PLANE].Normal, core::vector3df(0, 0, 1));
    // The far plane comes from a small difference of projection elements: float precision.
    EXPECT_NEAR(frustum->Planes[Frustum::VF_FAR_PLANE].D, -3000.0f, 0.25f);
    expectVectorNear(frustum->Planes[Frustum::VF_NEAR_PLANE].Normal, core::vector3df(0, 0, -1));
    EXPECT_NEAR(frustum->Planes[Frustum::VF_NEAR_PLANE].D, 1.0f, 1e-4f);
    EXPECT_NEAR(frustum->getBoundingBox().MinEdge.Z, 0.0f, 1e-3f);
    EXPECT_NEAR(frustum->getBoundingBox().MaxEdge.Z, 3000.0f, 0.25f);
    EXPECT_NEAR(frustum->getBoundingBox().MaxEdge.Y, 3000.0f / h, 0.25f);

    const core::vector3df inside(10, -20, 500);
    for (const core::plane3df& plane : frustum->Planes)
        EXPECT_LT(signedDistance(plane, inside), 0.0f);
    EXPECT_GT(signedDistance(frustum->Planes[Frustum::VF_NEAR_PLANE], core::vector3df(0, 0, 0.5f)), 0.0f);
}

TEST_F(CameraTest, TargetOnThePositionLooksAlongX)
{
    scene::ICameraSceneNode* c = camera(core::vector3df(2, 3, 4), core::vector3df(2, 3, 4));
    expectVectorNear(viewAxis(c->getViewMatrix(), 2), core::vector3df(1, 0, 0));
    EXPECT_EQ(c->getTarget(), core::vector3df(2, 3, 4));
}

TEST_F(CameraTest, UpVectorAlongTheViewIsTilted)
{
    scene::ICameraSceneNode* c = camera(core::vector3df(0, 0, 0), core::vector3df(0, 100, 0));
    // With up (0.5, 1, 0) and z (0, 1, 0) the sideways axis is +Z.
    expectVectorNear(viewAxis(c->getViewMatrix(), 0), core::vector3df(0, 0, 1));
    expectVectorNear(viewAxis(c->getViewMatrix(), 2), core::vector3df(0, 1, 0));
}

TEST_F(CameraTest, AspectFollowsTheRenderTargetAndKeepsItsValueForAZeroHeight)
{
    scene::CCameraSceneNode unmanaged(nullptr, nullptr, -1);
    EXPECT_FLOAT_EQ(unmanaged.getAspectRatio(), 4.0f / 3.0f);

    Driver->TargetSize = core::dimension2d<s32>(1000, 500);
    EXPECT_FLOAT_EQ(camera(core::vector3df(), core::vector3df(0, 0, 1))->getAspectRatio(), 2.0f);

    Driver->TargetSize = core::dimension2d<s32>(800, 0);
    scene::ICameraSceneNode* minimised = camera(core::vector3df(), core::vector3df(0, 0, 1));
    EXPECT_FLOAT_EQ(minimised->getAspectRatio(), 4.0f / 3.0f);
    EXPECT_TRUE(std::isfinite(minimised->getProjectionMatrix()[0]));
}

TEST_F(CameraTest, ProjectionChangesAtOnceAndTheFrustumAtTheNextRegistration)
{
    scene::ICameraSceneNode* c = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    const f32 farD = c->getViewFrustum()->Planes[Frustum::VF_FAR_PLANE].D;
    const f32 oldProjection = c->getProjectionMatrix()[5];

    c->setFOV(0.5f);
    c->setFarValue(100.0f);
    EXPECT_NE(c->getProjectionMatrix()[5], oldProjection);
    EXPECT_EQ(c->getViewFrustum()->Planes[Frustum::VF_FAR_PLANE].D, farD);

    c->onRegisterSceneNode();
    EXPECT_NEAR(c->getViewFrustum()->Planes[Frustum::VF_FAR_PLANE].D, -100.0f, 1e-3f);
}

TEST_F(CameraTest, BoundTargetAndRotationFollowEachOther)
{
    scene::ICameraSceneNode* c = camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    c->bindTargetAndRotation(true);

    c->setTarget(core::vector3df(0, 0, 10));
    expectVectorNear(c->getRotation(), core::vector3df(0, 0, 0));

    c->setRotation(core::vector3df(0, 90, 0));
    expectVectorNear(c->getTarget(), core::vector3df(1, 0, 0));
    EXPECT_EQ(c->getRotation(), core::vector3df(0, 90, 0));
}

TEST_F(CameraTest, EventsReachOnlyEnabledReceivingAnimatorsWhileInputIsOn)
{
    scene::ICameraSceneNode* c = camera(core::vector3df(), core::vector3df(0, 0, 1));
    CProbeAnimator* deaf = new CProbeAnimator();
    deaf->ReceivesEvents = false;
    CProbeAnimator* listening = new CProbeAnimator();
    listening->Consumes = true;
    c->addAnimator(deaf);
    c->addAnimator(listening);
    SEvent event = {};

    EXPECT_TRUE(c->OnEvent(event));
    EXPECT_EQ(deaf->Events, 0);
    EXPECT_EQ(listening->Events, 1);

    c->setInputReceiverEnabled(false);
    EXPECT_FALSE(c->OnEvent(event));
    EXPECT_EQ(listening->Events, 1);
    deaf->drop();
    listening->drop();
}

TEST(ViewFrustumTest, DefaultHasTheUnitBoxAndIdentityMatrices)
{
    Frustum frustum;
    EXPECT_EQ(frustum.getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    for (const core::matrix4& m : frustum.Matrices)
        EXPECT_TRUE(m.getIdentityFlag());
}

TEST(ViewFrustumTest, IdentityMatrixGivesTheUnitClipVolume)
{
    Frustum frustum;
    frustum.setFrom(core::matrix4());

    const core::vector3df insidePoints[] = {{0, 0, 0.5f}, {0.9f, -0.9f, 0.1f}};
    const core::vector3df outsidePoints[] = {{1.5f, 0, 0.5f}, {0, -1.5f, 0.5f}, {0, 0, 1.5f}, {0, 0, -0.5f}};
    for (const core::vector3df& p : insidePoints)
        for (const core::plane3df& plane : frustum.Planes)
            EXPECT_LT(signedDistance(plane, p), 0.0f);
    for (const core::vector3df& p : outsidePoints) {
        bool outsideOne = false;
        for (const core::plane3df& plane : frustum.Planes)
            outsideOne = outsideOne || signedDistance(plane, p) > 0.0f;
        EXPECT_TRUE(outsideOne) << p.X << " " << p.Y << " " << p.Z;
    }
    expectVectorNear(frustum.getFarLeftUp(), core::vector3df(-1, 1, 1));
    expectVectorNear(frustum.getFarRightDown(), core::vector3df(1, -1, 1));
    EXPECT_EQ(frustum.getBoundingBox(), core::aabbox3df(-1, -1, 0, 1, 1, 1));
}

TEST(ViewFrustumTest, BuiltFromAMatrixHasThePlanesAndBoxOfSetFrom)
{
    core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(1.2566371f, 4.0f / 3.0f, 1.0f, 3000.0f);
    Frustum expected;
    expected.setFrom(projection);

    const Frustum built(projection);

    for (int i = 0; i < Frustum::VF_PLANE_COUNT; ++i) {
        EXPECT_EQ(built.Planes[i].Normal, expected.Planes[i].Normal) << i;
        EXPECT_EQ(built.Planes[i].D, expected.Planes[i].D) << i;
    }
    EXPECT_EQ(built.getBoundingBox(), expected.getBoundingBox());
    EXPECT_NEAR(built.Planes[Frustum::VF_FAR_PLANE].D, -3000.0f, 0.25f);
}

TEST(ViewFrustumTest, TranslationMovesPositionAndBoxAndKeepsTheNormals)
{
    Frustum frustum;
    frustum.setFrom(core::matrix4());
    const Frustum before = frustum;
    core::matrix4 move;
    move.setTranslation(core::vector3df(10, 20, 30));

    frustum.transform(move);

    EXPECT_EQ(frustum.CameraPosition, core::vector3df(10, 20, 30));
    expectVectorNear(frustum.getBoundingBox().MinEdge, before.getBoundingBox().MinEdge + core::vector3df(10, 20, 30));
    expectVectorNear(frustum.getBoundingBox().MaxEdge, before.getBoundingBox().MaxEdge + core::vector3df(10, 20, 30));
    for (int i = 0; i < Frustum::VF_PLANE_COUNT; ++i)
        expectVectorNear(frustum.Planes[i].Normal, before.Planes[i].Normal);
}

} // namespace
