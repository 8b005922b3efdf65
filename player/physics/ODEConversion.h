// ODE here is built in double precision; the engine works in float. Values cross at these
// helpers only.
#ifndef TARN_PHYSICS_ODE_CONVERSION_H
#define TARN_PHYSICS_ODE_CONVERSION_H

#include <ode/ode.h>

#include "engine/core/vector3d.h"

namespace tarn {
namespace physics {

inline core::vector3df toVector(const dReal* v)
{
    return core::vector3df(static_cast<f32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2]));
}

} // namespace physics
} // namespace tarn

#endif // TARN_PHYSICS_ODE_CONVERSION_H
