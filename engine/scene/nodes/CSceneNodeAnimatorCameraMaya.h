// The engine's orbit camera animator. A drag changes the view live from where it began;
// releasing the button commits it into the orbit angles, the zoom or the pivot. Without a
// cursor control the cursor never moves, so drags have no effect.
#ifndef TARN_SCENE_C_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H
#define TARN_SCENE_C_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H

#include "engine/core/position2d.h"
#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCameraMaya.h"

namespace tarn {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

class ICameraSceneNode;

class CSceneNodeAnimatorCameraMaya : public ISceneNodeAnimatorCameraMaya
{
public:
    // The cursor control may be null; it is grabbed.
    CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, f32 rotateSpeed = -1500.0f,
                                 f32 zoomSpeed = 200.0f, f32 translateSpeed = 1500.0f);
    ~CSceneNodeAnimatorCameraMaya() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    bool isEventReceiverEnabled() const override { return true; }
    s32 getType() const override { return ESNAT_CAMERA_MAYA; }
    bool OnEvent(const SEvent& event) override;

    f32 getMoveSpeed() const override { return TranslateSpeed; }
    void setMoveSpeed(f32 moveSpeed) override { TranslateSpeed = moveSpeed; }
    f32 getRotateSpeed() const override { return RotateSpeed; }
    void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
    f32 getZoomSpeed() const override { return ZoomSpeed; }
    void setZoomSpeed(f32 zoomSpeed) override { ZoomSpeed = zoomSpeed; }

private:
    enum EMouseButton
    {
        LEFT = 0,
        MIDDLE,
        RIGHT,
        BUTTON_COUNT
    };

    f32 zoomFor(f32 zoomBefore) const;
    void updateZoom(f32& zoom);
    core::vector3df updatePivot(const ICameraSceneNode* camera, const core::vector3df& target);
    void updateRotation(f32& rotX, f32& rotY);

    bool MouseKeys[BUTTON_COUNT];
    gui::ICursorControl* CursorControl;
    core::vector3df Pos;
    bool Zooming;
    bool Rotating;
    bool Translating;
    f32 ZoomSpeed;
    f32 RotateSpeed;
    f32 TranslateSpeed;
    core::position2d<f32> RotateStart;
    f32 ZoomStartX;
    core::position2d<f32> TranslateStart;
    f32 CurrentZoom;
    f32 RotX;
    f32 RotY;
    core::vector3df OldTarget;
    // The camera the pivot was taken from; not grabbed, only compared.
    ISceneNode* OldCamera;
    core::position2d<f32> MousePos;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H
