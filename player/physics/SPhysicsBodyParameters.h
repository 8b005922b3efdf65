// What a new physics body is made of: its shape, where it starts, its size and its mass.
#ifndef TARN_PHYSICS_S_PHYSICS_BODY_PARAMETERS_H
#define TARN_PHYSICS_S_PHYSICS_BODY_PARAMETERS_H

#include "engine/core/vector3d.h"

namespace tarn {
namespace physics {

enum E_PHYSICS_BODY_TYPE
{
    EPBT_SPHERE = 0,
    EPBT_BOX = 1,
    EPBT_CYLINDER = 2,
    EPBT_CAPSULE = 3,
    // An upright capsule with its own friction and damping rules.
    EPBT_CHARACTER = 4
};

struct SPhysicsBodyParameters
{
    // An E_PHYSICS_BODY_TYPE; any other value makes a box.
    s32 Type = EPBT_SPHERE;
    core::vector3df Position;
    // Euler angles in degrees.
    core::vector3df Rotation;
    core::vector3df Size = core::vector3df(1, 1, 1);
    // Used as the density of the body's mass shape.
    f32 Mass = 1.0f;
};

} // namespace physics
} // namespace tarn

#endif // TARN_PHYSICS_S_PHYSICS_BODY_PARAMETERS_H
