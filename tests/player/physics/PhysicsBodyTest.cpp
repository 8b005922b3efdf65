#include "tests/player/physics/physicsTestSupport.h"

#include <cmath>
#include <limits>

#include "player/physics/CODEBody.h"

using namespace tarn;
using namespace physicstest;

namespace {

typedef PhysicsFixture PhysicsBody;

physics::CODEBody* odeBody(physics::IBody* body)
{
    return static_cast<physics::CODEBody*>(body);
}

TEST_F(PhysicsBody, ShapesAndMassesAsODEHoldsThem)
{
    physics::SPhysicsBodyParameters parameters;
    parameters.Size = core::vector3df(2, 2, 2);
    physics::CODEBody* sphere = odeBody(Simulation->addBody(parameters));
    dMass mass;
    dBodyGetMass(sphere->getODEBody(), &mass);
    // Collides with radius 1 but weighs as a sphere of radius 2 and density 1.
    EXPECT_NEAR(mass.mass, 4.0 / 3.0 * M_PI * 8.0, 1e-3);
    EXPECT_NEAR(mass.mass, 33.51, 0.01);
    EXPECT_DOUBLE_EQ(dGeomSphereGetRadius(sphere->getODEGeometry()), 1.0);

    dReal radius = 0, length = 0;
    dGeomID cylinder = odeBody(addBody(physics::EPBT_CYLINDER, {}, core::vector3df(1, 4, 1)))->getODEGeometry();
    ASSERT_EQ(dGeomGetClass(cylinder), dCylinderClass);
    dGeomCylinderGetParams(cylinder, &radius, &length);
    EXPECT_NEAR(radius, std::sqrt(2.0), 1e-6);
    EXPECT_DOUBLE_EQ(length, 4.0);

    dGeomID character = odeBody(addBody(physics::EPBT_CHARACTER, {}, core::vector3df(2, 3, 5)))->getODEGeometry();
    ASSERT_EQ(dGeomGetClass(character), dCapsuleClass);
    dGeomCapsuleGetParams(character, &radius, &length);
    EXPECT_DOUBLE_EQ(radius, 1.0);
    EXPECT_DOUBLE_EQ(length, 5.0);

    dGeomID capsule = odeBody(addBody(physics::EPBT_CAPSULE, {}, core::vector3df(1, 3, 1)))->getODEGeometry();
    dGeomCapsuleGetParams(capsule, &radius, &length);
    EXPECT_DOUBLE_EQ(radius, 0.5);
    EXPECT_DOUBLE_EQ(length, 3.0);
}

TEST_F(PhysicsBody, UnknownTypeWarnsAndMakesABox)
{
    physics::IBody* body = addBody(7, {}, core::vector3df(1, 2, 3));
    ASSERT_FALSE(Log.LogLines.empty());
    EXPECT_EQ(Log.LogLines.back(), "Warning: Creating a box physics body for unknown type 7");
    EXPECT_EQ(body->getType(), 7);
    dGeomID box = odeBody(body)->getODEGeometry();
    ASSERT_EQ(dGeomGetClass(box), dBoxClass);
    dVector3 sides;
    dGeomBoxGetLengths(box, sides);
    EXPECT_DOUBLE_EQ(sides[0], 1.0);
    EXPECT_DOUBLE_EQ(sides[1], 2.0);
    EXPECT_DOUBLE_EQ(sides[2], 3.0);
}

TEST_F(PhysicsBody, RotationSurvivesTheRoundTripThroughODE)
{
    const core::vector3df rotations[] = {
        core::vector3df(30, 45, 60),
        core::vector3df(-90, 0, 0),
        core::vector3df(10, -20, 170),
    };
    for (const core::vector3df& rotation : rotations) {
        const core::vector3df back = addBody(physics::EPBT_BOX, {}, core::vector3df(1, 1, 1), rotation)->getRotation();
        EXPECT_NEAR(back.X, rotation.X, 1e-3) << rotation.X << " " << rotation.Y << " " << rotation.Z;
        EXPECT_NEAR(back.Y, rotation.Y, 1e-3) << rotation.X << " " << rotation.Y << " " << rotation.Z;
        EXPECT_NEAR(back.Z, rotation.Z, 1e-3) << rotation.X << " " << rotation.Y << " " << rotation.Z;
    }
}

TEST_F(PhysicsBody, MovementForceHasFixedSizeAndSpeedZeroClearsIt)
{
    physics::IBody* body = addBody(physics::EPBT_SPHERE, core::vector3df(1, 2, 3), core::vector3df(1, 1, 1));
    const dReal* force = dBodyGetForce(odeBody(body)->getODEBody());

    body->applyMovementForce(core::vector3df(0, 0, 2), core::vector3df(5, 5, 5), 0.25f);
    EXPECT_DOUBLE_EQ(force[0], 0.0);
    EXPECT_DOUBLE_EQ(force[1], 0.0);
    EXPECT_DOUBLE_EQ(force[2], 350000.0);
    // At the centre: no torque.
    const dReal* torque = dBodyGetTorque(odeBody(body)->getODEBody());
    EXPECT_DOUBLE_EQ(torque[0], 0.0);
    EXPECT_DOUBLE_EQ(torque[1], 0.0);

    // Each call replaces the force rather than adding to it.
    body->applyMovementForce(core::vector3df(3, 0, 0), core::vector3df(), 100.0f);
    EXPECT_DOUBLE_EQ(force[0], 350000.0);
    EXPECT_DOUBLE_EQ(force[2], 0.0);

    body->applyMovementForce(core::vector3df(0, 0, 2), core::vector3df(), 0.0f);
    EXPECT_DOUBLE_EQ(force[0], 0.0);
    EXPECT_DOUBLE_EQ(force[2], 0.0);
}

TEST_F(PhysicsBody, CharacterStandsUprightWithoutSpinBeforeEveryStep)
{
    physics::CODEBody* character =
        odeBody(addBody(physics::EPBT_CHARACTER, core::vector3df(0, 50, 0), core::vector3df(2, 3, 5)));
    dBodySetAngularVel(character->getODEBody(), 1, 2, 3);
    dBodySetLinearVel(character->getODEBody(), 11, 0, -22);
    stepOnce();

    const core::vector3df rotation = character->getRotation();
    EXPECT_NEAR(rotation.X, -90.0f, 1e-3);
    EXPECT_NEAR(rotation.Y, 0.0f, 1e-3);
    EXPECT_NEAR(rotation.Z, 0.0f, 1e-3);
    const dReal* spin = dBodyGetAngularVel(character->getODEBody());
    EXPECT_NEAR(spin[0], 0.0, 1e-9);
    EXPECT_NEAR(spin[1], 0.0, 1e-9);
    // The horizontal speed lost 1/11; the vertical one only gained gravity.
    const dReal* velocity = dBodyGetLinearVel(character->getODEBody());
    EXPECT_NEAR(velocity[0], 10.0, 1e-4);
    EXPECT_NEAR(velocity[2], -20.0, 1e-4);
    EXPECT_NEAR(velocity[1], -1.05, 1e-6);
}

} // namespace

namespace {

// ODE aborts the program on such values; the body is made from usable ones instead.
TEST_F(PhysicsBody, UnusableParametersStillMakeABody)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();

    // A mirrored node's box has a negative size.
    physics::CODEBody* mirrored = odeBody(addBody(physics::EPBT_SPHERE, {}, core::vector3df(-2, -2, -2)));
    EXPECT_DOUBLE_EQ(dGeomSphereGetRadius(mirrored->getODEGeometry()), 1.0);

    physics::CODEBody* notANumber =
        odeBody(addBody(physics::EPBT_BOX, {}, core::vector3df(nan, 1, 1), core::vector3df(nan, 30, 0)));
    dVector3 sides;
    dGeomBoxGetLengths(notANumber->getODEGeometry(), sides);
    EXPECT_DOUBLE_EQ(sides[0], 0.0);
    EXPECT_NEAR(notANumber->getRotation().X, 0.0f, 1e-3);
    EXPECT_NEAR(notANumber->getRotation().Y, 30.0f, 1e-3);

    // Without mass, ODE's own unit mass stays.
    physics::SPhysicsBodyParameters weightless;
    weightless.Mass = 0.0f;
    dMass mass;
    dBodyGetMass(odeBody(Simulation->addBody(weightless))->getODEBody(), &mass);
    EXPECT_DOUBLE_EQ(mass.mass, 1.0);

    for (u32 step = 0; step < 3; ++step)
        stepOnce();
    EXPECT_EQ(Simulation->getStepCount(), 3u);
}

} // namespace
