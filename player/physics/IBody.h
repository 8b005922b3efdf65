// One rigid body of a physics simulation. The simulation that made it owns it; a caller
// that keeps a body past the simulation's end grabs it.
#ifndef TARN_PHYSICS_I_BODY_H
#define TARN_PHYSICS_I_BODY_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/vector3d.h"

namespace tarn {
namespace physics {

class IBody : public virtual IReferenceCounted
{
public:
    // Once the simulation is gone, both give the values the body had at its end.
    virtual core::vector3df getPosition() = 0;
    // Euler angles in degrees.
    virtual core::vector3df getRotation() = 0;

    // The type the body was made with, also when that was unknown and made a box.
    virtual s32 getType() const = 0;

    // Replaces the pushing force by one of fixed size along direction; speed 0 stops the
    // pushing. The second vector is not used.
    virtual void applyMovementForce(core::vector3df direction, core::vector3df unused, f32 speed) = 0;
};

} // namespace physics
} // namespace tarn

#endif // TARN_PHYSICS_I_BODY_H
