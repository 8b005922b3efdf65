// Physics bodies over ODE. The mass shapes are deliberately not the collision shapes (the
// sphere's mass uses the full size as radius, cylinders and capsules take their mass along
// x, and the cylinder's radius is sqrt(2 x z)): published documents are tuned to them.
#include "player/physics/CODEBody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ILogger.h"
#include "engine/device/TarnwickDevice.h"
#include "player/physics/CODEPhysicsSimulation.h"
#include "player/physics/ODEConversion.h"

namespace tarn {
namespace physics {

namespace {

const f64 DegreesToRadians = 3.14159265358979323846 / 180.0;
const f64 RadiansToDegrees = 57.2958;

// Damping of a character's horizontal speed per step.
const dReal CharacterHorizontalDamping = 0.9090909;
const f32 MovementForce = 350000.0f;
// ODE's capsule lies along its local z axis; this stands it up along y.
const core::vector3df UprightRotation(-90.0f, 0.0f, 0.0f);
// ODE's mass shapes take their axis as 1 (x), 2 (y) or 3 (z).
const int MassAlongX = 1;

// ODE aborts on negative or non-finite sizes (a mirrored node's box is negative) and on
// non-finite angles, so those are made usable first.
f32 usableLength(f32 length)
{
    return std::isfinite(length) ? std::fabs(length) : 0.0f;
}

core::vector3df usableSize(const core::vector3df& size)
{
    return core::vector3df(usableLength(size.X), usableLength(size.Y), usableLength(size.Z));
}

core::vector3df usableRotation(const core::vector3df& rotation)
{
    return core::vector3df(std::isfinite(rotation.X) ? rotation.X : 0.0f, std::isfinite(rotation.Y) ? rotation.Y : 0.0f,
                           std::isfinite(rotation.Z) ? rotation.Z : 0.0f);
}

// Euler angles in degrees to ODE's quaternion order (W, X, Y, Z).
void toQuaternion(const core::vector3df& rotation, dQuaternion q)
{
    const f64 hx = rotation.X * DegreesToRadians * 0.5;
    const f64 hy = rotation.Y * DegreesToRadians * 0.5;
    const f64 hz = rotation.Z * DegreesToRadians * 0.5;
    const f64 cx = std::cos(hx), sx = std::sin(hx);
    const f64 cy = std::cos(hy), sy = std::sin(hy);
    const f64 cz = std::cos(hz), sz = std::sin(hz);
    q[0] = cx * cy * cz + sx * sy * sz;
    q[1] = sx * cy * cz - cx * sy * sz;
    q[2] = cx * sy * cz + sx * cy * sz;
    q[3] = cx * cy * sz - sx * sy * cz;
}

core::vector3df toEulerDegrees(const dQuaternion q)
{
    const f64 w = q[0], x = q[1], y = q[2], z = q[3];
    const f64 angleZ = std::atan2(2.0 * (x * y + z * w), w * w + x * x - y * y - z * z);
    const f64 angleX = std::atan2(2.0 * (y * z + x * w), w * w - x * x - y * y + z * z);
    // Rounding may carry the sine just past 1 near +-90 degrees.
    const f64 angleY = std::asin(std::clamp(-2.0 * (x * z - y * w), -1.0, 1.0));
    return core::vector3df(static_cast<f32>(angleX * RadiansToDegrees), static_cast<f32>(angleY * RadiansToDegrees),
                           static_cast<f32>(angleZ * RadiansToDegrees));
}

} // namespace

CODEBody::CODEBody(CODEPhysicsSimulation* simulation, const SPhysicsBodyParameters& parameters)
    : Simulation(simulation), Body(nullptr), Geometry(nullptr), Mass(parameters.Mass), Type(parameters.Type),
      LastPosition(parameters.Position), LastRotation(parameters.Rotation), LastContactFriction(0.0f)
{
    if (!Simulation)
        return;
    Body = dBodyCreate(Simulation->getODEWorld());
    dBodySetData(Body, this);
    dQuaternion orientation;
    toQuaternion(usableRotation(parameters.Rotation), orientation);
    dBodySetQuaternion(Body, orientation);
    dBodySetPosition(Body, parameters.Position.X, parameters.Position.Y, parameters.Position.Z);
    dMass mass;
    dMassSetZero(&mass);
    createShape(Type, usableSize(parameters.Size), mass);
    dGeomSetBody(Geometry, Body);
    // ODE also aborts on a mass of 0 or less (a zero mass or size): such a body keeps
    // ODE's own unit mass.
    if (dMassCheck(&mass))
        dBodySetMass(Body, &mass);
}

CODEBody::~CODEBody()
{
    destroyODEObjects();
}

void CODEBody::createShape(s32 type, const core::vector3df& size, dMass& mass)
{
    const dSpaceID space = Simulation->getODESpace();
    switch (type) {
    case EPBT_SPHERE:
        Geometry = dCreateSphere(space, size.X / 2);
        dMassSetSphere(&mass, Mass, size.X);
        break;
    case EPBT_CYLINDER: {
        const dReal radius = std::sqrt(2.0 * size.X * size.Z);
        Geometry = dCreateCylinder(space, radius, size.Y);
        dMassSetCylinder(&mass, Mass, MassAlongX, radius, size.Y);
        break;
    }
    case EPBT_CAPSULE:
        Geometry = dCreateCapsule(space, size.X / 2, size.Y);
        dMassSetCapsule(&mass, Mass, MassAlongX, size.X / 2, size.Y);
        break;
    case EPBT_CHARACTER:
        Geometry = dCreateCapsule(space, size.X / 2, size.Z);
        dMassSetCapsule(&mass, Mass, MassAlongX, size.X / 2, size.Z);
        break;
    case EPBT_BOX:
        Geometry = dCreateBox(space, size.X, size.Y, size.Z);
        dMassSetBox(&mass, Mass, size.X, size.Y, size.Z);
        break;
    default:
        logUnknownType(type);
        createShape(EPBT_BOX, size, mass);
        break;
    }
}

void CODEBody::logUnknownType(s32 type) const
{
    TarnwickDevice* device = Simulation->getDevice();
    if (!device)
        return;
    const std::string text = "Warning: Creating a box physics body for unknown type " + std::to_string(type);
    device->getLogger()->log(text.c_str(), LOG_INFORMATION);
}

core::vector3df CODEBody::getPosition()
{
    if (Geometry)
        LastPosition = toVector(dGeomGetPosition(Geometry));
    return LastPosition;
}

core::vector3df CODEBody::getRotation()
{
    if (Geometry) {
        dQuaternion orientation;
        dGeomGetQuaternion(Geometry, orientation);
        LastRotation = toEulerDegrees(orientation);
    }
    return LastRotation;
}

void CODEBody::applyMovementForce(core::vector3df direction, core::vector3df, f32 speed)
{
    if (!Body)
        return;
    dBodySetForce(Body, 0, 0, 0);
    if (speed == 0.0f)
        return;
    const core::vector3df force = direction.normalize() * MovementForce;
    // Applied at the centre, so the push turns nothing.
    const dReal* centre = dGeomGetPosition(Geometry);
    dBodyAddForceAtPos(Body, force.X, force.Y, force.Z, centre[0], centre[1], centre[2]);
}

void CODEBody::preStep()
{
    if (Type != EPBT_CHARACTER || !Body)
        return;
    dBodySetAngularVel(Body, 0, 0, 0);
    const dReal* velocity = dBodyGetLinearVel(Body);
    dBodySetLinearVel(Body, velocity[0] * CharacterHorizontalDamping, velocity[1],
                      velocity[2] * CharacterHorizontalDamping);
    dQuaternion upright;
    toQuaternion(UprightRotation, upright);
    dBodySetQuaternion(Body, upright);
}

void CODEBody::destroyODEObjects()
{
    if (!Body)
        return;
    getPosition();
    getRotation();
    dGeomDestroy(Geometry);
    dBodyDestroy(Body);
    Geometry = nullptr;
    Body = nullptr;
}

} // namespace physics
} // namespace tarn
