#include "engine/scene/nodes/SViewFrustum.h"

namespace tarn {
namespace scene {

void SViewFrustum::setFrom(const core::matrix4& m)
{
    Planes[VF_FAR_PLANE].Normal.set(m[3] - m[2], m[7] - m[6], m[11] - m[10]);
    Planes[VF_FAR_PLANE].D = m[15] - m[14];
    Planes[VF_NEAR_PLANE].Normal.set(m[2], m[6], m[10]);
    Planes[VF_NEAR_PLANE].D = m[14];
    Planes[VF_LEFT_PLANE].Normal.set(m[3] + m[0], m[7] + m[4], m[11] + m[8]);
    Planes[VF_LEFT_PLANE].D = m[15] + m[12];
    Planes[VF_RIGHT_PLANE].Normal.set(m[3] - m[0], m[7] - m[4], m[11] - m[8]);
    Planes[VF_RIGHT_PLANE].D = m[15] - m[12];
    Planes[VF_BOTTOM_PLANE].Normal.set(m[3] + m[1], m[7] + m[5], m[11] + m[9]);
    Planes[VF_BOTTOM_PLANE].D = m[15] + m[13];
    Planes[VF_TOP_PLANE].Normal.set(m[3] - m[1], m[7] - m[5], m[11] - m[9]);
    Planes[VF_TOP_PLANE].D = m[15] - m[13];

    // Unit normals, turned to face out of the frustum.
    for (core::plane3df& plane : Planes) {
        const f32 scale = -1.0f / plane.Normal.getLength();
        plane.Normal *= scale;
        plane.D *= scale;
    }

    recalculateBoundingBox();
}

void SViewFrustum::transform(const core::matrix4& m)
{
    for (core::plane3df& plane : Planes)
        m.transformPlane(plane);
    m.transformVector(CameraPosition);
    recalculateBoundingBox();
}

void SViewFrustum::recalculateBoundingBox()
{
    BoundingBox.reset(CameraPosition);
    BoundingBox.addInternalPoint(getFarLeftUp());
    BoundingBox.addInternalPoint(getFarRightUp());
    BoundingBox.addInternalPoint(getFarLeftDown());
    BoundingBox.addInternalPoint(getFarRightDown());
}

core::vector3df SViewFrustum::farCorner(VFPLANES vertical, VFPLANES horizontal) const
{
    core::vector3df corner;
    Planes[VF_FAR_PLANE].getIntersectionWithPlanes(Planes[vertical], Planes[horizontal], corner);
    return corner;
}

} // namespace scene
} // namespace tarn
