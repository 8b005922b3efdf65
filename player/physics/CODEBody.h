// A physics body over ODE: one ODE body with one geometry (sphere, box, cylinder, capsule
// or upright character capsule). Only the simulation makes bodies, and it destroys their
// ODE objects when it ends; a body kept past that answers its last values.
#ifndef TARN_PHYSICS_C_ODE_BODY_H
#define TARN_PHYSICS_C_ODE_BODY_H

#include <ode/ode.h>

#include "player/physics/IBody.h"
#include "player/physics/SPhysicsBodyParameters.h"

namespace tarn {
namespace physics {

class CODEPhysicsSimulation;

class CODEBody : public IBody
{
public:
    // The simulation is not grabbed; it owns the body.
    CODEBody(CODEPhysicsSimulation* simulation, const SPhysicsBodyParameters& parameters);
    ~CODEBody() override;

    core::vector3df getPosition() override;
    core::vector3df getRotation() override;
    s32 getType() const override { return Type; }
    void applyMovementForce(core::vector3df direction, core::vector3df unused, f32 speed) override;

    // Called before every simulation step: a character stands upright, does not spin and
    // loses some of its horizontal speed.
    void preStep();

    // Keeps the position and rotation, then destroys the ODE geometry and body.
    void destroyODEObjects();

    // The friction given to the body's latest contact (infinite against the world).
    f32 getLastContactFriction() const { return LastContactFriction; }
    void setLastContactFriction(f32 friction) { LastContactFriction = friction; }

    // ODE's own objects, null once destroyed.
    dBodyID getODEBody() const { return Body; }
    dGeomID getODEGeometry() const { return Geometry; }

private:
    void createShape(s32 type, const core::vector3df& size, dMass& mass);
    void logUnknownType(s32 type) const;

    CODEPhysicsSimulation* Simulation;
    dBodyID Body;
    dGeomID Geometry;
    f32 Mass;
    s32 Type;
    core::vector3df LastPosition;
    core::vector3df LastRotation;
    f32 LastContactFriction;
};

} // namespace physics
} // namespace tarn

#endif // TARN_PHYSICS_C_ODE_BODY_H
