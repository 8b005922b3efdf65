#include "player/behaviours/CQueltAnimatorCollisionResponse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/behaviours/editorShapes.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"

namespace tarn {
namespace scene {

namespace {

// A frame after a long pause counts as this long.
const u32 MAX_FRAME_MS = 150;
// The pull stops growing after this many seconds of falling.
const f32 MAX_FALL_SECONDS = 5.f;
// A jump pushes for jump speed times this many milliseconds.
const f32 JUMP_MS_PER_SPEED = 100.f;
const f32 SLIDING_PER_FORCE = 0.0001f;
const f32 COLLISION_DEGREES_PER_RADIAN = 57.295776f;
const s32 FLAG_ENABLE_INCLINATION = 1;

bool sameTriangle(const core::triangle3df& a, const core::triangle3df& b)
{
    return a.pointA.equals(b.pointA) && a.pointB.equals(b.pointB) && a.pointC.equals(b.pointC);
}

} // namespace

CQueltAnimatorCollisionResponse::CQueltAnimatorCollisionResponse(ISceneManager* sceneManager,
                                                                 ITriangleSelector* world, ISceneNode* node,
                                                                 const core::vector3df& size,
                                                                 const core::vector3df& gravity,
                                                                 const core::vector3df& relativePosition,
                                                                 f32 slidingSpeed)
    : CCollisionResponseBase(sceneManager, world, size, gravity, relativePosition, slidingSpeed),
      EnableInclination(false), FallStartTime(0), JumpTime(0.f)
{
    setNode(node);
}

bool CQueltAnimatorCollisionResponse::isCameraNode(ISceneNode* node) const
{
    return hasTypeCode(node, ESNT_AUTHORED_CAMERA);
}

s32 CQueltAnimatorCollisionResponse::getType() const
{
    return EBT_COLLISION_RESPONSE;
}

void CQueltAnimatorCollisionResponse::restart()
{
    Object = nullptr;
    LastTime = getVirtualTime();
}

void CQueltAnimatorCollisionResponse::jump(f32 jumpSpeed)
{
    if (std::fabs(JumpTime) <= core::ROUNDING_ERROR)
        JumpTime = jumpSpeed * JUMP_MS_PER_SPEED;
}

core::vector3df CQueltAnimatorCollisionResponse::pullOfFrame(f32 frameMs, u32 timeMs)
{
    core::vector3df pull = Gravity * frameMs;
    if (Falling)
        pull *= std::min(MAX_FALL_SECONDS, static_cast<f32>(timeMs - FallStartTime) / 1000.f);
    else
        pull *= 0.001f;
    if (JumpTime > 0.f) {
        pull -= Gravity * frameMs * JumpTime * 0.001f;
        JumpTime = std::max(0.f, JumpTime - frameMs);
    }
    return pull;
}

void CQueltAnimatorCollisionResponse::collide(const core::vector3df& move, const core::vector3df& pull, u32 timeMs)
{
    ISceneCollisionManager* collision = SceneManager ? SceneManager->getSceneCollisionManager() : nullptr;
    if (!collision)
        return;
    SlidingSpeed = (pull + move).getLength() * SLIDING_PER_FORCE;
    World->setIgnoredSceneNode(Object);
    core::triangle3df ground = RefTriangle;
    bool falling = false;
    const core::vector3df centre = collision->getCollisionResultPosition(
        World, LastPosition - Translation, Radius, move, ground, falling, SlidingSpeed, pull);
    World->setIgnoredSceneNode(nullptr);

    if (falling && !Falling)
        FallStartTime = timeMs;
    Falling = falling;
    Object->setPosition(centre + Translation);
    if (EnableInclination && !Falling && !sameTriangle(ground, RefTriangle))
        incline(ground);
}

void CQueltAnimatorCollisionResponse::incline(const core::triangle3df& ground)
{
    const f32 yaw = Object->getRotation().Y;
    core::triangle3df turned = ground;
    const core::vector3df centroid = (ground.pointA + ground.pointB + ground.pointC) / 3.f;
    turned.pointA.rotateXZByDegrees(yaw, centroid);
    turned.pointB.rotateXZByDegrees(yaw, centroid);
    turned.pointC.rotateXZByDegrees(yaw, centroid);
    const core::vector3df normal = (turned.pointB - turned.pointA).crossProduct(turned.pointC - turned.pointA);
    Object->setRotation(core::vector3df(std::atan2(normal.Z, normal.Y) * COLLISION_DEGREES_PER_RADIAN, yaw,
                                        -std::atan2(normal.X, normal.Y) * COLLISION_DEGREES_PER_RADIAN));
}

bool CQueltAnimatorCollisionResponse::hasModelViewer() const
{
    return Object->getAnimatorOfType(EBT_CAMERA_MODEL_VIEWER) != nullptr;
}

void CQueltAnimatorCollisionResponse::animateNode(ISceneNode* node, u32 timeMs)
{
    if (node != Object) {
        setNode(node);
        return;
    }
    if (!World || !Object)
        return;

    const u32 elapsed = std::min(timeMs - LastTime, MAX_FRAME_MS);
    LastTime = timeMs;
    const f32 frameMs = static_cast<f32>(elapsed);

    const core::vector3df pos = Object->getPosition();
    const core::vector3df move = pos - LastPosition;
    ICameraSceneNode* camera = IsCamera ? static_cast<ICameraSceneNode*>(Object) : nullptr;
    const core::vector3df cameraOffset = camera ? camera->getTarget() - pos : core::vector3df();

    const core::vector3df pull = pullOfFrame(frameMs, timeMs);
    if (!(pull + move).equals(core::vector3df()))
        collide(move, pull, timeMs);

    if (camera && !hasModelViewer())
        camera->setTarget(camera->getPosition() + cameraOffset);
    LastPosition = Object->getPosition();
}

ISceneNodeAnimator* CQueltAnimatorCollisionResponse::createClone(ISceneNode* node, ISceneManager* newManager)
{
    CQueltAnimatorCollisionResponse* clone = new CQueltAnimatorCollisionResponse(
        newManager ? newManager : SceneManager, World, node, Radius, Gravity, Translation, SlidingSpeed);
    clone->EnableInclination = EnableInclination;
    return clone;
}

void CQueltAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out,
                                                          io::SAttributeExchangeOptions* /*options*/) const
{
    out->addVector3d("Size", Radius);
    out->addVector3d("Gravity", Gravity);
    out->addVector3d("RelativePosition", Translation);
    out->addBool("EnableInclination", EnableInclination);
}

void CQueltAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in,
                                                            io::SAttributeExchangeOptions* /*options*/)
{
    Radius = in->getAttributeAsVector3d("Size");
    Gravity = in->getAttributeAsVector3d("Gravity");
    Translation = in->getAttributeAsVector3d("RelativePosition");
    EnableInclination = in->getAttributeAsBool("EnableInclination");
}

void CQueltAnimatorCollisionResponse::serialize(CQueltSerializer* writer)
{
    writer->writeVector3df(Radius);
    writer->writeVector3df(Gravity);
    writer->writeVector3df(Translation);
    writer->writeS32(EnableInclination ? FLAG_ENABLE_INCLINATION : 0);
    writer->writeS32(0);
    writer->writeS32(0);
    writer->writeF32(SlidingSpeed);
}

void CQueltAnimatorCollisionResponse::deserialize(CQueltDeserializer* reader)
{
    reader->readVector3df(Radius);
    reader->readVector3df(Gravity);
    reader->readVector3df(Translation);
    EnableInclination = (reader->readS32() & FLAG_ENABLE_INCLINATION) != 0;
    reader->readS32();
    reader->readS32();
    SlidingSpeed = reader->readF32();
}

void CQueltAnimatorCollisionResponse::drawInEditor(video::IVideoDriver* driver, ISceneNode* node,
                                                   video::SColor colour)
{
    if (node)
        drawEditorEllipses(driver, node->getAbsolutePosition() - Translation, Radius, colour);
}

} // namespace scene
} // namespace tarn
