// Lets the mouse orbit a camera around a pivot: the left button rotates, the right button
// moves the pivot in the view plane, the middle button (or left and right together) zooms.
#ifndef TARN_SCENE_I_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H
#define TARN_SCENE_I_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H

#include "engine/scene/nodes/ISceneNodeAnimator.h"

namespace tarn {
namespace scene {

class ISceneNodeAnimatorCameraMaya : public ISceneNodeAnimator
{
public:
    // Speeds are per full-window cursor travel.
    virtual f32 getMoveSpeed() const = 0;
    virtual void setMoveSpeed(f32 moveSpeed) = 0;
    virtual f32 getRotateSpeed() const = 0;
    virtual void setRotateSpeed(f32 rotateSpeed) = 0;
    virtual f32 getZoomSpeed() const = 0;
    virtual void setZoomSpeed(f32 zoomSpeed) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H
