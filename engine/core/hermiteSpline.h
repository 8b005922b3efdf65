// One section of a cubic Hermite spline through a row of points, its tangents the tightness
// times the difference of the neighbouring points (the Catmull-Rom spline at 0.5).
#ifndef TARN_CORE_HERMITE_SPLINE_H
#define TARN_CORE_HERMITE_SPLINE_H

#include "engine/core/vector3d.h"

namespace tarn {
namespace core {

// The point at u (0 to 1) of the section from p1 to p2; p0 comes before p1 and p3 after p2.
inline vector3df hermiteSplinePoint(const vector3df& p0, const vector3df& p1, const vector3df& p2,
                                    const vector3df& p3, f32 u, f32 tightness)
{
    const f32 u2 = u * u;
    const f32 u3 = u2 * u;
    const f32 h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const f32 h2 = -2.0f * u3 + 3.0f * u2;
    const f32 h3 = u3 - 2.0f * u2 + u;
    const f32 h4 = u3 - u2;
    const vector3df t1 = (p2 - p0) * tightness;
    const vector3df t2 = (p3 - p1) * tightness;
    return p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4;
}

} // namespace core
} // namespace tarn

#endif // TARN_CORE_HERMITE_SPLINE_H
