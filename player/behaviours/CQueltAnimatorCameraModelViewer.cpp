#include "player/behaviours/CQueltAnimatorCameraModelViewer.h"

#include <algorithm>
#include <cmath>

#include "engine/device/ICursorControl.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/behaviours/editorShapes.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"

namespace tarn {
namespace scene {

namespace {

const f32 DEFAULT_RADIUS = 100.f;
const f32 DEFAULT_SLIDING_SPEED = 500.f;
const f32 DEFAULT_MIN_ZOOM = 20.f;
const f32 DEFAULT_MAX_ZOOM = 100.f;
const f32 DEFAULT_ZOOM_SPEED = 1.6f;
const f32 DEFAULT_TARGET_ZOOM = 90.f;
// A drag is measured as if the window were 640 by 480 pixels.
const f32 DRAG_WIDTH = 640.f;
const f32 DRAG_HEIGHT = 480.f;
const f32 DRAG_DIVISOR = 50000.f;
const f32 SLIDE_DECAY = 0.9f;
const f32 ZOOM_APPROACH = 0.125f;
const f32 DEGREES_PER_RADIAN = 57.295776f;
const f32 RADIANS_PER_DEGREE = 0.017453292f;

enum E_VIEWER_FLAGS
{
    EF_LOOK_ONLY_WHEN_MOUSE_DOWN = 1,
    EF_SLIDE_AFTER_MOVEMENT_END = 2,
    EF_ALLOW_ZOOMING = 4
};

bool isZero(f32 value)
{
    return std::fabs(value) <= core::ROUNDING_ERROR;
}

} // namespace

CQueltAnimatorCameraModelViewer::CQueltAnimatorCameraModelViewer(ISceneManager* sceneManager,
                                                                 gui::ICursorControl* cursorControl, f32 rotateSpeed)
    : CursorControl(cursorControl), RotateSpeed(rotateSpeed), Radius(DEFAULT_RADIUS), LastAnimationTime(0),
      SlideAfterMovementEnd(true), SlidingSpeed(DEFAULT_SLIDING_SPEED), AllowZooming(false),
      MinZoom(DEFAULT_MIN_ZOOM), MaxZoom(DEFAULT_MAX_ZOOM), ZoomSpeed(DEFAULT_ZOOM_SPEED),
      TargetZoom(DEFAULT_TARGET_ZOOM), FirstUpdate(true), NoVerticalMovement(false), NeedsRecentre(true), SlideX(0.f),
      SlideY(0.f), SceneManager(sceneManager)
{
    Mouse.LookOnlyWhenMouseDown = true;
    if (CursorControl)
        CursorControl->grab();
}

CQueltAnimatorCameraModelViewer::~CQueltAnimatorCameraModelViewer()
{
    if (CursorControl)
        CursorControl->drop();
}

s32 CQueltAnimatorCameraModelViewer::getType() const
{
    return EBT_CAMERA_MODEL_VIEWER;
}

bool CQueltAnimatorCameraModelViewer::OnEvent(const SEvent& event)
{
    if (event.EventType != EVENT_MOUSE_INPUT)
        return false;
    if (event.MouseInput.Event != MOUSE_WHEEL)
        return Mouse.onMouseEvent(event.MouseInput, CursorControl);
    if (!AllowZooming)
        return false;
    TargetZoom = core::clamp(ZoomSpeed * event.MouseInput.Wheel + TargetZoom, MinZoom, MaxZoom);
    return true;
}

core::vector2df CQueltAnimatorCameraModelViewer::turningByMouse()
{
    const core::position2d<f32> drag = Mouse.takeDrag(CursorControl);
    if (Mouse.LookOnlyWhenMouseDown)
        return core::vector2df(drag.X * -DRAG_WIDTH * RotateSpeed / DRAG_DIVISOR,
                               drag.Y * -DRAG_HEIGHT * RotateSpeed / DRAG_DIVISOR);
    core::vector2df turning(0.f, 0.f);
    if (Mouse.CursorPos.X != Mouse.CenterCursor.X || Mouse.CursorPos.Y != Mouse.CenterCursor.Y)
        turning = core::vector2df((0.5f - Mouse.CursorPos.X) * RotateSpeed, (0.5f - Mouse.CursorPos.Y) * RotateSpeed);
    Mouse.centre(CursorControl);
    return turning;
}

void CQueltAnimatorCameraModelViewer::slide(f32& amount, f32& stored, f32 frameMs) const
{
    if (!isZero(amount)) {
        stored = amount * (SlidingSpeed / 1000.f);
        return;
    }
    amount = stored;
    stored *= SLIDE_DECAY;
    if (stored > 0.f)
        stored = std::max(0.f, stored - frameMs / SlidingSpeed);
    else if (stored < 0.f)
        stored = std::min(0.f, stored + frameMs / SlidingSpeed);
}

void CQueltAnimatorCameraModelViewer::zoom(ICameraSceneNode* camera)
{
    f32 fov = camera->getFOV() * DEGREES_PER_RADIAN;
    TargetZoom = core::clamp(TargetZoom, MinZoom, MaxZoom);
    const f32 step = std::max(ZoomSpeed, std::fabs(TargetZoom - fov) * ZOOM_APPROACH);
    if (fov < MaxZoom - step && fov < TargetZoom)
        fov = std::min(MaxZoom, fov + step);
    if (fov > MinZoom + step && fov > TargetZoom)
        fov = std::max(MinZoom, fov - step);
    camera->setFOV(fov * RADIANS_PER_DEGREE);
}

void CQueltAnimatorCameraModelViewer::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!hasTypeCode(node, ESNT_AUTHORED_CAMERA))
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);
    const bool inactive = SceneManager && SceneManager->getActiveCamera() != camera;

    if (FirstUpdate) {
        camera->updateAbsolutePosition();
        LastAnimationTime = timeMs;
        FirstUpdate = false;
    }
    if (inactive) {
        NeedsRecentre = true;
    } else {
        if (NeedsRecentre && CursorControl && !Mouse.LookOnlyWhenMouseDown)
            Mouse.centre(CursorControl);
        NeedsRecentre = false;
    }
    const f32 frameMs = static_cast<f32>(timeMs - LastAnimationTime);
    LastAnimationTime = timeMs;

    core::vector3df pos = camera->getPosition();
    const core::vector3df target = camera->getTarget();
    const core::vector3df dir = target - camera->getAbsolutePosition();

    core::vector2df turning(0.f, 0.f);
    if (CursorControl && !inactive)
        turning = turningByMouse();
    if (SlideAfterMovementEnd && !isZero(SlidingSpeed)) {
        slide(turning.X, SlideX, frameMs);
        slide(turning.Y, SlideY, frameMs);
    }

    core::vector3df side = dir.crossProduct(camera->getUpVector());
    side.Y = 0.f;
    side.normalize();
    if (!isZero(turning.X))
        pos += side * frameMs * turning.X;
    if (!NoVerticalMovement && !isZero(turning.Y)) {
        core::vector3df up = camera->getUpVector();
        const core::vector3df candidate = pos + up.normalize() * frameMs * turning.Y;
        // The camera cannot pass over the top or the bottom of the target.
        const f32 nearest = Radius / 10.f;
        if (pos.getDistanceTo(target) > nearest
            && core::vector3df(candidate.X, target.Y, candidate.Z).getDistanceTo(target) > nearest)
            pos = candidate;
    }
    if (AllowZooming)
        zoom(camera);

    core::vector3df away = pos - target;
    camera->setPosition(target + away.normalize() * Radius);
}

ISceneNodeAnimator* CQueltAnimatorCameraModelViewer::createClone(ISceneNode* /*node*/, ISceneManager* newManager)
{
    CQueltAnimatorCameraModelViewer* clone =
        new CQueltAnimatorCameraModelViewer(newManager, CursorControl, RotateSpeed);
    clone->Radius = Radius;
    clone->NoVerticalMovement = NoVerticalMovement;
    clone->Mouse.LookOnlyWhenMouseDown = Mouse.LookOnlyWhenMouseDown;
    clone->SlideAfterMovementEnd = SlideAfterMovementEnd;
    clone->SlidingSpeed = SlidingSpeed;
    clone->AllowZooming = AllowZooming;
    clone->MinZoom = MinZoom;
    clone->MaxZoom = MaxZoom;
    clone->ZoomSpeed = ZoomSpeed;
    return clone;
}

void CQueltAnimatorCameraModelViewer::serializeAttributes(io::IAttributes* out,
                                                          io::SAttributeExchangeOptions* /*options*/) const
{
    out->addFloat("RotateSpeed", RotateSpeed);
    out->addFloat("Radius", Radius);
    out->addBool("VerticalMovementAllowed", !NoVerticalMovement);
    out->addBool("LookOnlyWhenMouseDown", Mouse.LookOnlyWhenMouseDown);
    out->addBool("SlideAfterMovementEnd", SlideAfterMovementEnd);
    if (SlideAfterMovementEnd)
        out->addFloat("SlidingSpeed", SlidingSpeed);
    out->addBool("AllowZooming", AllowZooming);
    if (AllowZooming) {
        out->addFloat("MinZoom", MinZoom);
        out->addFloat("MaxZoom", MaxZoom);
        out->addFloat("ZoomSpeed", ZoomSpeed);
    }
}

namespace {

void readFloatIfPresent(io::IAttributes* in, const char* name, f32& value)
{
    if (in->existsAttribute(name))
        value = in->getAttributeAsFloat(name);
}

} // namespace

void CQueltAnimatorCameraModelViewer::deserializeAttributes(io::IAttributes* in,
                                                            io::SAttributeExchangeOptions* /*options*/)
{
    RotateSpeed = in->getAttributeAsFloat("RotateSpeed");
    Radius = in->getAttributeAsFloat("Radius");
    NoVerticalMovement = !in->getAttributeAsBool("VerticalMovementAllowed");
    Mouse.LookOnlyWhenMouseDown = in->getAttributeAsBool("LookOnlyWhenMouseDown");
    SlideAfterMovementEnd = in->getAttributeAsBool("SlideAfterMovementEnd");
    AllowZooming = in->getAttributeAsBool("AllowZooming");
    if (SlideAfterMovementEnd)
        readFloatIfPresent(in, "SlidingSpeed", SlidingSpeed);
    if (AllowZooming) {
        readFloatIfPresent(in, "MinZoom", MinZoom);
        readFloatIfPresent(in, "MaxZoom", MaxZoom);
        readFloatIfPresent(in, "ZoomSpeed", ZoomSpeed);
    }
}

void CQueltAnimatorCameraModelViewer::serialize(CQueltSerializer* writer)
{
    writer->writeF32(Radius);
    writer->writeF32(RotateSpeed);
    writer->writeBool(NoVerticalMovement);
    s32 flags = 0;
    if (Mouse.LookOnlyWhenMouseDown)
        flags |= EF_LOOK_ONLY_WHEN_MOUSE_DOWN;
    if (SlideAfterMovementEnd)
        flags |= EF_SLIDE_AFTER_MOVEMENT_END;
    if (AllowZooming)
        flags |= EF_ALLOW_ZOOMING;
    writer->writeS32(flags);
    if (SlideAfterMovementEnd)
        writer->writeF32(SlidingSpeed);
    if (AllowZooming) {
        writer->writeF32(MinZoom);
        writer->writeF32(MaxZoom);
        writer->writeF32(ZoomSpeed);
    }
}

void CQueltAnimatorCameraModelViewer::deserialize(CQueltDeserializer* reader)
{
    Radius = reader->readF32();
    RotateSpeed = reader->readF32();
    NoVerticalMovement = reader->readBool();
    const s32 flags = reader->readS32();
    Mouse.LookOnlyWhenMouseDown = (flags & EF_LOOK_ONLY_WHEN_MOUSE_DOWN) != 0;
    SlideAfterMovementEnd = (flags & EF_SLIDE_AFTER_MOVEMENT_END) != 0;
    AllowZooming = (flags & EF_ALLOW_ZOOMING) != 0;
    if (SlideAfterMovementEnd)
        SlidingSpeed = reader->readF32();
    if (AllowZooming) {
        MinZoom = reader->readF32();
        MaxZoom = reader->readF32();
        ZoomSpeed = reader->readF32();
    }
}

void CQueltAnimatorCameraModelViewer::drawInEditor(video::IVideoDriver* driver, ISceneNode* node,
                                                   video::SColor colour)
{
    if (hasTypeCode(node, ESNT_AUTHORED_CAMERA))
        drawEditorEllipses(driver, static_cast<ICameraSceneNode*>(node)->getTarget(),
                           core::vector3df(Radius, Radius, Radius), colour);
}

} // namespace scene
} // namespace tarn
