// Rigid bodies falling under gravity against a static world of triangles. The caller
// drives it: set the world's selector, add bodies, call step once a frame, read the
// bodies' positions.
#ifndef TARN_PHYSICS_I_PHYSICS_SIMULATION_H
#define TARN_PHYSICS_I_PHYSICS_SIMULATION_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/vector3d.h"
#include "player/physics/IBody.h"
#include "player/physics/SPhysicsBodyParameters.h"

namespace tarn {

class TarnwickDevice;

namespace scene {
class ITriangleSelector;
} // namespace scene

namespace physics {

class IPhysicsSimulation : public virtual IReferenceCounted
{
public:
    // Grabs the selector (null allowed), drops the old one and rebuilds the world mesh
    // from the new one.
    virtual void setWorldCollisionSelector(scene::ITriangleSelector* selector) = 0;
    virtual scene::ITriangleSelector* getWorldCollisionSelector() = 0;

    // Rebuilds the world mesh when a new selector asked for it; otherwise does nothing.
    // The four values are not used.
    virtual void buildWorldCollisionMesh(f32, f32, f32, f32) = 0;

    // Advances the simulation by the device time that passed since the last step.
    virtual void step() = 0;

    // The new body belongs to the simulation; the caller gets no reference.
    virtual IBody* addBody(SPhysicsBodyParameters parameters) = 0;
    virtual s32 getBodyCount() = 0;

    // Does nothing.
    virtual void reservedOperation(s32) = 0;

    // Null for an index out of range.
    virtual IBody* getBody(s32 index) = 0;

    virtual s32 getUpdatesPerSecond() = 0;
    virtual void setUpdatesPerSecond(s32 updatesPerSecond) = 0;

    // Returns 0.
    virtual s32 reservedQuery() = 0;

    // Where the segment from start to end first meets the world mesh; false when it
    // misses or there is no world mesh.
    virtual bool getCollisionPointWithWorld(const core::vector3df& start, const core::vector3df& end,
                                            core::vector3df& outPoint) = 0;
};

// A simulation over ODE that takes its time from the device's timer and logs through the
// device's logger (the device may be null). The caller owns the result.
IPhysicsSimulation* createODEPhysicsSimulation(TarnwickDevice* device);

} // namespace physics
} // namespace tarn

#endif // TARN_PHYSICS_I_PHYSICS_SIMULATION_H
