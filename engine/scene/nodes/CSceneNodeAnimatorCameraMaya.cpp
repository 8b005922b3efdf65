#include "engine/scene/nodes/CSceneNodeAnimatorCameraMaya.h"

#include "engine/device/ICursorControl.h"
#include "engine/scene/nodes/ICameraSceneNode.h"

namespace tarn {
namespace scene {

namespace {

const f32 MinimalZoom = 0.1f;

} // namespace

CSceneNodeAnimatorCameraMaya::CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                           f32 zoomSpeed, f32 translateSpeed)
    : MouseKeys{}, CursorControl(cursorControl), Zooming(false), Rotating(false), Translating(false),
      ZoomSpeed(zoomSpeed), RotateSpeed(rotateSpeed), TranslateSpeed(translateSpeed), ZoomStartX(0),
      CurrentZoom(70.0f), RotX(0), RotY(0), OldCamera(nullptr), MousePos(0.5f, 0.5f)
{
    if (CursorControl) {
        CursorControl->grab();
        MousePos = CursorControl->getRelativePosition();
    }
}

CSceneNodeAnimatorCameraMaya::~CSceneNodeAnimatorCameraMaya()
{
    if (CursorControl)
        CursorControl->drop();
}

bool CSceneNodeAnimatorCameraMaya::OnEvent(const SEvent& event)
{
    if (event.EventType != EVENT_MOUSE_INPUT)
        return false;

    switch (event.MouseInput.Event) {
    case MOUSE_LEFT_PRESSED:
        MouseKeys[LEFT] = true;
        return true;
    case MOUSE_RIGHT_PRESSED:
        MouseKeys[RIGHT] = true;
        return true;
    case MOUSE_MIDDLE_PRESSED:
        MouseKeys[MIDDLE] = true;
        return true;
    case MOUSE_LEFT_RELEASED:
        MouseKeys[LEFT] = false;
        return true;
    case MOUSE_RIGHT_RELEASED:
        MouseKeys[RIGHT] = false;
        return true;
    case MOUSE_MIDDLE_RELEASED:
        MouseKeys[MIDDLE] = false;
        return true;
    case MOUSE_MOVED:
        if (CursorControl)
            MousePos = CursorControl->getRelativePosition();
        return true;
    default:
        return false;
    }
}

f32 CSceneNodeAnimatorCameraMaya::zoomFor(f32 zoomBefore) const
{
    return zoomBefore + (ZoomStartX - MousePos.X) * ZoomSpeed;
}

void CSceneNodeAnimatorCameraMaya::updateZoom(f32& zoom)
{
    if ((MouseKeys[LEFT] && MouseKeys[RIGHT]) || MouseKeys[MIDDLE]) {
        if (!Zooming) {
            ZoomStartX = MousePos.X;
            Zooming = true;
        } else {
            zoom = zoomFor(CurrentZoom);
            if (zoom < MinimalZoom)
                zoom = MinimalZoom;
        }
    } else if (Zooming) {
        // A drag that would end behind the pivot is undone.
        const f32 committed = zoomFor(CurrentZoom);
        if (committed >= 0)
            CurrentZoom = committed;
        zoom = CurrentZoom;
        Zooming = false;
    }
}

core::vector3df CSceneNodeAnimatorCameraMaya::updatePivot(const ICameraSceneNode* camera,
                                                          const core::vector3df& target)
{
    const core::vector3df& up = camera->getUpVector();
    core::vector3df sideways = (Pos - target).crossProduct(up);
    sideways.normalize();

    const SViewFrustum* frustum = camera->getViewFrustum();
    core::vector3df upwards = (frustum->getFarLeftDown() - frustum->getFarRightDown())
                                  .crossProduct(up.Y > 0 ? Pos - target : target - Pos);
    upwards.normalize();

    const core::vector3df dragged = sideways * (TranslateStart.X - MousePos.X) * TranslateSpeed
        + upwards * (TranslateStart.Y - MousePos.Y) * TranslateSpeed;

    if (MouseKeys[RIGHT] && !Zooming) {
        if (!Translating) {
            TranslateStart = MousePos;
            Translating = true;
            return OldTarget;
        }
        return OldTarget + dragged;
    }
    if (Translating) {
        OldTarget += dragged;
        Translating = false;
    }
    return OldTarget;
}

void CSceneNodeAnimatorCameraMaya::updateRotation(f32& rotX, f32& rotY)
{
    const f32 draggedX = (RotateStart.X - MousePos.X) * RotateSpeed;
    const f32 draggedY = (RotateStart.Y - MousePos.Y) * RotateSpeed;

    if (MouseKeys[LEFT] && !Zooming) {
        if (!Rotating) {
            RotateStart = MousePos;
            Rotating = true;
        } else {
            rotX += draggedX;
            rotY += draggedY;
        }
    } else if (Rotating && !MouseKeys[LEFT]) {
        // A zoom while the left button is held pauses the drag; only the release commits it.
        RotX += draggedX;
        RotY += draggedY;
        rotX = RotX;
        rotY = RotY;
        Rotating = false;
    }
}

void CSceneNodeAnimatorCameraMaya::animateNode(ISceneNode* node, u32 /*timeMs*/)
{
    if (!node || node->getType() != ESNT_CAMERA)
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

    // A camera met for the first time orbits around what it looks at.
    if (node != OldCamera) {
        OldTarget = camera->getTarget();
        OldCamera = node;
    }

    f32 rotX = RotX;
    f32 rotY = RotY;
    f32 zoom = CurrentZoom;
    updateZoom(zoom);
    const core::vector3df target = updatePivot(camera, camera->getTarget());
    updateRotation(rotX, rotY);

    Pos.set(zoom + target.X, target.Y, target.Z);
    Pos.rotateXYByDegrees(rotY, target);
    Pos.rotateXZByDegrees(-rotX, target);

    core::vector3df up(0, 1, 0);
    up.rotateXYByDegrees(-rotY);
    up.rotateXZByDegrees(180 - rotX);

    camera->setPosition(Pos);
    camera->setTarget(target);
    camera->setUpVector(up);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraMaya::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CSceneNodeAnimatorCameraMaya(CursorControl, RotateSpeed, ZoomSpeed, TranslateSpeed);
}

} // namespace scene
} // namespace tarn
