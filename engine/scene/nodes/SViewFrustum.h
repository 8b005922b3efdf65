// What a camera sees: its position, six outward-facing unit planes taken from the combined
// projection and view matrix, a box around the visible volume, and the camera's matrices.
#ifndef TARN_SCENE_S_VIEW_FRUSTUM_H
#define TARN_SCENE_S_VIEW_FRUSTUM_H

#include "engine/core/CMatrix4.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/plane3d.h"

namespace tarn {
namespace scene {

struct SViewFrustum
{
    enum VFPLANES
    {
        VF_FAR_PLANE = 0,
        VF_NEAR_PLANE,
        VF_LEFT_PLANE,
        VF_RIGHT_PLANE,
        VF_BOTTOM_PLANE,
        VF_TOP_PLANE,
        VF_PLANE_COUNT
    };

    // Indices 1 and 5 are unused.
    enum E_TRANSFORMATION_STATE_FRUSTUM
    {
        ETS_VIEW = 0,
        ETS_PROJECTION = 2,
        ETS_VIEW_PROJECTION = 3,
        ETS_VIEW_MODEL_INVERSE = 4,
        ETS_COUNT_FRUSTUM = 6
    };

    SViewFrustum() {}
    // The planes and the box from m (the projection multiplied by the view), with the
    // camera position at the origin.
    explicit SViewFrustum(const core::matrix4& m) { setFrom(m); }

    // The planes from m (the projection multiplied by the view), then the box. The camera
    // position is set by the caller first.
    void setFrom(const core::matrix4& m);

    // Transforms the planes and the camera position, then rebuilds the box; the matrices
    // stay.
    void transform(const core::matrix4& m);

    // The box around the camera position and the four far corners.
    void recalculateBoundingBox();

    const core::aabbox3df& getBoundingBox() const { return BoundingBox; }

    // Intersections of the far plane with two side planes; (0,0,0) when they do not meet.
    core::vector3df getFarLeftUp() const { return farCorner(VF_TOP_PLANE, VF_LEFT_PLANE); }
    core::vector3df getFarRightUp() const { return farCorner(VF_TOP_PLANE, VF_RIGHT_PLANE); }
    core::vector3df getFarLeftDown() const { return farCorner(VF_BOTTOM_PLANE, VF_LEFT_PLANE); }
    core::vector3df getFarRightDown() const { return farCorner(VF_BOTTOM_PLANE, VF_RIGHT_PLANE); }

    core::matrix4& getTransform(E_TRANSFORMATION_STATE_FRUSTUM state) { return Matrices[state]; }
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE_FRUSTUM state) const { return Matrices[state]; }

    core::vector3df CameraPosition;
    core::plane3df Planes[VF_PLANE_COUNT];
    core::aabbox3df BoundingBox;
    core::matrix4 Matrices[ETS_COUNT_FRUSTUM];

private:
    core::vector3df farCorner(VFPLANES vertical, VFPLANES horizontal) const;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_S_VIEW_FRUSTUM_H
